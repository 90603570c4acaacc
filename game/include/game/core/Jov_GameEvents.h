#pragma once
// Jov_GameEvents: the two static events by which a level ends. Raisers pass an empty sender and empty
// arguments (nullptr, nullptr); listeners use neither. The events are level-triggered: the gun raises the
// matching one on every frame while its condition holds, so every listener must accept repeats.
//
// Static, so a listener stays connected across levels until it disconnects itself (connect(owner, fn) /
// disconnect(owner)). One pair per process: the engines of a process run one after
// another on its main thread (the solver runs its worlds in processes of their own). Main thread only.
#include "platform/core/Signal.h"

class Jov_GameEvents {
public:
  // Handler arguments: (sender object, event arguments), both always null.
  using Event = rc::Signal<const void*, const void*>;

  static Event OnGameComplete;  // the level is won
  static Event OnGameOver;      // the level is lost
};
