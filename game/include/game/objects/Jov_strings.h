#pragma once
// Jov_strings: draws, once at start, the string of a body held by the hinge on its object: from this
// object's local position to the local position of the object carrying the hinge's connected body. The
// string is not moved afterwards: it shows the string as the level began, wherever the bodies go. Meant for
// objects at the root of the scene (local = world) and a world-space PolylineDrawer.
//
// Needs a HingeJoint with a connected body and a PolylineDrawer on its object: a scene that lacks the hinge or
// the drawer is refused at load; a hinge without a connected body at start logs an error and draws nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class HingeJoint;
class PolylineDrawer;
}  // namespace rc

class Jov_strings : public rc::Component {
public:
  rc::Ref<rc::HingeJoint> hinge;  // the joint that holds this object; found on the same object at start

  void start() override;

private:
  rc::Ref<rc::PolylineDrawer> line_;
};
