#pragma once
// Jov_InputController: two class-wide input values read by the cannon variants. Nothing in the game writes
// them, so they stay 0 and the origin unless a scene's own code sets them. Main thread only.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Jov_InputController : public rc::Component {
public:
  static float Vertical;
  static rc::Vec3 PointerPos;
};
