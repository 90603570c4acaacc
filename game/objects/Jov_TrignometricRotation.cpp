/*
 * Rocks the object on a sine wave about the local Euler angles stored at start. Working in local
 * angles lets the swing ride on top of its parent's rotation.
 */
#include "game/objects/Jov_TrignometricRotation.h"

#include "game/objects/Oscillation.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Jov_TrignometricRotation::start() { StartRotation = placement().localEulerAngles(); }

// Computed from the stored angles each frame, so nothing accumulates. With a start angle of 10 and
// a limit of 30 on an axis, the angle runs between -20 and 40 degrees.
void Jov_TrignometricRotation::update() {
  FinalRotation = oscillation::wave(oscillation::Wave::Sine, StartRotation, AngleLimit, RotationFrequency,
                                    engine().clock().timeSinceLevelLoad());
  placement().setLocalEulerAngles(FinalRotation);
}

RC_REGISTRATION(Jov_TrignometricRotation) {
  types.component<Jov_TrignometricRotation>("Jov_TrignometricRotation")
      .field("AngleLimit", &Jov_TrignometricRotation::AngleLimit, "amplitude per axis, degrees")
      .field("RotationFrequency", &Jov_TrignometricRotation::RotationFrequency,
             "radians per second of level time, per axis")
      .field("FinalRotation", &Jov_TrignometricRotation::FinalRotation,
             "written every frame: the value given to the local Euler angles")
      .field("StartRotation", &Jov_TrignometricRotation::StartRotation,
             "written at start: the local Euler angles when the component starts");
}
