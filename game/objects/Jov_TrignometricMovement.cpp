/*
 * Swings the object along a sine wave about the world position stored at start. Each update
 * computes the place afresh from level time, so a move made by other code is overwritten in the
 * next frame.
 */
#include "game/objects/Jov_TrignometricMovement.h"

#include "game/objects/Oscillation.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Jov_TrignometricMovement::start() { startPosition = placement().position(); }

// A frequency of 2 on an axis gives one full swing in 2π / 2, about 3.14 s.
void Jov_TrignometricMovement::update() {
  Moveposition = oscillation::wave(oscillation::Wave::Sine, startPosition, Distance, MovementFrequency,
                                   engine().clock().timeSinceLevelLoad());
  placement().setPosition(Moveposition);
}

RC_REGISTRATION(Jov_TrignometricMovement) {
  types.component<Jov_TrignometricMovement>("Jov_TrignometricMovement")
      .field("Distance", &Jov_TrignometricMovement::Distance, "amplitude per axis, world units")
      .field("MovementFrequency", &Jov_TrignometricMovement::MovementFrequency,
             "radians per second of level time, per axis")
      .field("Moveposition", &Jov_TrignometricMovement::Moveposition,
             "written every frame: the value given to the world position")
      .field("startPosition", &Jov_TrignometricMovement::startPosition,
             "written at start: the world position when the component starts");
}
