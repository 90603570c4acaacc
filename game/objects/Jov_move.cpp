/*
 * Turns its object at a steady rate, scaled by frame time: 90 over 0.5 s gives 45 degrees.
 */
#include "game/objects/Jov_move.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Jov_move::update() { placement().rotate(RotationSpeed * engine().clock().deltaTime()); }

RC_REGISTRATION(Jov_move) {
  types.component<Jov_move>("Jov_move")
      .field("RotationSpeed", &Jov_move::RotationSpeed, "degrees per second about the own x, y and z axes");
}
