#pragma once
// Jov_TrignometricMovement: a sine swing of the world position. Every frame, per axis, Moveposition = startPosition
// + f(T × MovementFrequency) × Distance, with T the level time (Oscillation.h); then the world position becomes
// Moveposition. A zero frequency leaves that axis at its base. Units: Distance in world units, MovementFrequency in
// radians per second of level time. Put a moving obstacle on a kinematic body (or none).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Jov_TrignometricMovement : public rc::Component {
public:
  rc::Vec3 Distance{0, 0, 0};           // amplitude per axis, world units
  rc::Vec3 MovementFrequency{0, 0, 0};  // radians per second of level time, per axis
  rc::Vec3 Moveposition{0, 0, 0};       // written every frame: the value given to the world position
  rc::Vec3 startPosition{0, 0, 0};      // written at start: the world position when the component starts

  void start() override;
  void update() override;
};
