/*
 * Sets the position afresh from the start position and the level time, so a move made by other
 * code is overwritten next frame.
 */
#include "game/objects/Jov_TrignometricMovement.h"

#include "game/objects/Oscillation.h"
#include "platform/core/Engine.h"

void Jov_TrignometricMovement::start() { startPosition = placement().position(); }

void Jov_TrignometricMovement::update() {
  Moveposition = oscillation::wave(oscillation::Wave::Sine, startPosition, Distance, MovementFrequency,
                                   engine().clock().timeSinceLevelLoad());
  placement().setPosition(Moveposition);
}
