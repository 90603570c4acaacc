/*
 * Recomputes the position from the one captured at start, so offsets don't add up from frame to
 * frame.
 */
#include "game/objects/Jov_Tan.h"

#include "game/objects/Oscillation.h"
#include "platform/core/Engine.h"

void Jov_Tan::start() { startPosition = placement().position(); }

void Jov_Tan::update() {
  Moveposition = oscillation::wave(oscillation::Wave::Tangent, startPosition, Distance, MovementFrequency,
                                   engine().clock().timeSinceLevelLoad());
  placement().setPosition(Moveposition);
}
