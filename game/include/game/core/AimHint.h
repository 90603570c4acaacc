#pragma once
// AimHint: the first level's teacher. Moves its object (a hand sprite on a child, placed so that the fingertip
// is at the object's position)
// through the aiming gesture over and over: it presses at `From`, drags to `To` while the aim line would
// follow, and lifts there (fading) — until the player first touches the screen, after which it hides for good.
// Game time; the gesture takes `period` seconds and starts `delay` seconds into the level.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class AimHint : public rc::Component {
public:
  rc::Vec3 From{0, 0, 0};  // where the finger goes down, world units
  rc::Vec3 To{0, 0, 0};    // where it lifts: the aim point of the level's win
  float period = 2.2f;     // seconds per gesture
  float delay = 0.4f;      // seconds before the first

  void update() override;

private:
  bool done_ = false;
};
