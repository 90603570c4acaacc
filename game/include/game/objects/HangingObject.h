#pragma once
// HangingObject: draws the string of a body hung from its parent object. Every frame the string (the
// PolylineDrawer on the same object, found at start) runs from this object's world position to its parent's,
// so a swinging object keeps its string joined to what it hangs from. The hinge that holds it belongs to the
// level, not to this component.
//
// Needs a parent and a PolylineDrawer: a scene whose HangingObject lacks either is refused at load; one that
// loses its parent later (or was built in code without one) logs an error once and leaves the string alone.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class PolylineDrawer;
}

class HangingObject : public rc::Component {
public:
  rc::Ref<rc::PolylineDrawer> strings;  // the string; found on the same object at start

  void start() override;
  void update() override;

private:
  bool warned_ = false;
};
