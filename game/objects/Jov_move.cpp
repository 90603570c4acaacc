/*
 * Spins its object; 90 degrees per second over 0.02 s turns 1.8.
 */
#include "game/objects/Jov_move.h"

#include "platform/core/Engine.h"

void Jov_move::update() { placement().rotate(RotationSpeed * engine().clock().deltaTime()); }
