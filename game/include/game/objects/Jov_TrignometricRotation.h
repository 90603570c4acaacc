#pragma once
// Jov_TrignometricRotation: a sine swing of the local Euler angles. Every frame, per axis, FinalRotation =
// StartRotation + f(T × RotationFrequency) × AngleLimit, with T the level time (Oscillation.h); then the local Euler
// angles become FinalRotation. A zero frequency leaves that axis at its base. Units: AngleLimit in degrees,
// RotationFrequency in radians per second of level time. Put a moving obstacle on a kinematic body (or none).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Jov_TrignometricRotation : public rc::Component {
public:
  rc::Vec3 AngleLimit{0, 0, 0};         // amplitude per axis, degrees
  rc::Vec3 RotationFrequency{0, 0, 0};  // radians per second of level time, per axis
  rc::Vec3 FinalRotation{0, 0, 0};      // written every frame: the value given to the local Euler angles
  rc::Vec3 StartRotation{0, 0, 0};      // written at start: the local Euler angles when the component starts

  void start() override;
  void update() override;
};
