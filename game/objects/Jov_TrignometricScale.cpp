/*
 * Makes the object grow and shrink on a sine wave about the local scale stored at start, computed
 * afresh from level time in each update.
 */
#include "game/objects/Jov_TrignometricScale.h"

#include "game/objects/Oscillation.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Jov_TrignometricScale::start() { StartRotation = placement().localScale(); }

// With a start scale of 1 and a limit of 0.2 an axis runs between 0.8 and 1.2. A limit above the
// start scale takes it below zero, which mirrors the object.
void Jov_TrignometricScale::update() {
  FinalScale = oscillation::wave(oscillation::Wave::Sine, StartRotation, ScaleLimit, ScaleFrequency,
                                 engine().clock().timeSinceLevelLoad());
  placement().setLocalScale(FinalScale);
}

RC_REGISTRATION(Jov_TrignometricScale) {
  types.component<Jov_TrignometricScale>("Jov_TrignometricScale")
      .field("ScaleLimit", &Jov_TrignometricScale::ScaleLimit, "amplitude per axis, scale units")
      .field("ScaleFrequency", &Jov_TrignometricScale::ScaleFrequency, "radians per second of level time, per axis")
      .field("FinalScale", &Jov_TrignometricScale::FinalScale,
             "written every frame: the value given to the local scale")
      .field("StartRotation", &Jov_TrignometricScale::StartRotation,
             "written at start: the local scale when the component starts (a scale, whatever the name says)");
}
