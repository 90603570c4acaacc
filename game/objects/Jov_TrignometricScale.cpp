/*
 * Sets the scale afresh from the one captured at start and the level time, so repeated updates
 * don't compound the scaling.
 */
#include "game/objects/Jov_TrignometricScale.h"

#include "game/objects/Oscillation.h"
#include "platform/core/Engine.h"

void Jov_TrignometricScale::start() { StartRotation = placement().localScale(); }

void Jov_TrignometricScale::update() {
  FinalScale = oscillation::wave(oscillation::Wave::Sine, StartRotation, ScaleLimit, ScaleFrequency,
                                 engine().clock().timeSinceLevelLoad());
  placement().setLocalScale(FinalScale);
}
