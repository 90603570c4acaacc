/*
 * Sets the angles afresh from those captured at start and the level time, so a turn made by other
 * code is overwritten next frame.
 */
#include "game/objects/Jov_TrignometricRotation.h"

#include "game/objects/Oscillation.h"
#include "platform/core/Engine.h"

void Jov_TrignometricRotation::start() { StartRotation = placement().localEulerAngles(); }

void Jov_TrignometricRotation::update() {
  FinalRotation = oscillation::wave(oscillation::Wave::Sine, StartRotation, AngleLimit, RotationFrequency,
                                    engine().clock().timeSinceLevelLoad());
  placement().setLocalEulerAngles(FinalRotation);
}
