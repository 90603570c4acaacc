#pragma once
// Jov_TrignometricScale: a sine swing of the local scale. Every frame, per axis, FinalScale = StartRotation + f(T ×
// ScaleFrequency) × ScaleLimit, with T the level time (Oscillation.h); then the local scale becomes FinalScale. A
// zero frequency leaves that axis at its base. Units: ScaleLimit in scale units, ScaleFrequency in radians per
// second of level time. Put a moving obstacle on a kinematic body (or none).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Jov_TrignometricScale : public rc::Component {
public:
  rc::Vec3 ScaleLimit{0, 0, 0};      // amplitude per axis, scale units
  rc::Vec3 ScaleFrequency{0, 0, 0};  // radians per second of level time, per axis
  rc::Vec3 FinalScale{0, 0, 0};      // written every frame: the value given to the local scale
  rc::Vec3 StartRotation{0, 0, 0};   // written at start: the local scale when the component starts
                                     // (a scale, whatever the name says)

  void start() override;
  void update() override;
};
