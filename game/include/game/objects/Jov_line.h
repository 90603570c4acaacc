#pragma once
// Jov_line: every frame, the line (the PolylineDrawer on its object, found at start) runs from this object's
// world position to the fixed world point `farEnd` (world units; (10, 0, 0) unless the scene sets it, so a
// level can pin its rope where the player sees it). Without a drawer it logs an error once and does nothing.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rc {
class PolylineDrawer;
}

class Jov_line : public rc::Component {
public:
  static constexpr rc::Vec3 kFarEnd{10, 0, 0};

  rc::Vec3 farEnd = kFarEnd;

  void start() override;
  void update() override;

private:
  rc::Ref<rc::PolylineDrawer> line_;
};
