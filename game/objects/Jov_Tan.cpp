/*
 * Moves the object along a tangent wave about the place where it started. start stores that world
 * position, and each update works out the new one from it and the level time, not from the last
 * position, so rounding errors do not add up over the frames.
 */
#include "game/objects/Jov_Tan.h"

#include "game/objects/Oscillation.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Jov_Tan::start() { startPosition = placement().position(); }

void Jov_Tan::update() {
  Moveposition = oscillation::wave(oscillation::Wave::Tangent, startPosition, Distance, MovementFrequency,
                                   engine().clock().timeSinceLevelLoad());
  placement().setPosition(Moveposition);
}

RC_REGISTRATION(Jov_Tan) {
  types.component<Jov_Tan>("Jov_Tan")
      .field("Distance", &Jov_Tan::Distance, "amplitude per axis, world units")
      .field("MovementFrequency", &Jov_Tan::MovementFrequency, "radians per second of level time, per axis")
      .field("Moveposition", &Jov_Tan::Moveposition, "written every frame: the value given to the world position")
      .field("startPosition", &Jov_Tan::startPosition,
             "written at start: the world position when the component starts");
}
