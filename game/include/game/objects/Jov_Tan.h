#pragma once
// Jov_Tan: the tangent of the level time on the world position. Every frame, per axis, Moveposition =
// startPosition + tan(T × MovementFrequency) × Distance, with T the level time (Oscillation.h); then the world
// position becomes Moveposition. The object runs out towards infinity as T × frequency nears an odd multiple of
// π/2 and comes back from the other side, period π / frequency. A zero frequency leaves that axis at its base.
//
// Kept finite: an infinite or not-a-number position would stop the physics world, so each axis's offset
// tan(...) × Distance is held to ±1000 world units (oscillation::kMaxTanOffset, far outside the ~18 × 10 view).
// Near a pole the object waits out there until the tangent is back within reach. Units: Distance in world
// units, MovementFrequency in radians per second of level time. Put it on a kinematic body (or none).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Jov_Tan : public rc::Component {
public:
  rc::Vec3 Distance{0, 0, 0};           // amplitude per axis, world units
  rc::Vec3 MovementFrequency{0, 0, 0};  // radians per second of level time, per axis
  rc::Vec3 Moveposition{0, 0, 0};       // written every frame: the value given to the world position
  rc::Vec3 startPosition{0, 0, 0};      // written at start: the world position when the component starts

  void start() override;
  void update() override;
};
