#pragma once
// Jov_GameEvents: the two static events by which a level ends. Raisers pass an empty sender and empty
// arguments (nullptr, nullptr); listeners use neither. The events are level-triggered: the gun raises the
// matching one on every frame while its condition holds, so every listener must accept repeats.
//
// Static, so a listener stays connected across levels until it disconnects itself (connect(owner, fn) /
// disconnect(owner)). One pair per thread: each thread runs at most one engine (the solver steps several
// worlds side by side, one per thread), and its levels hear only their own events. Main thread of that engine.
#include "platform/core/Signal.h"

class Jov_GameEvents {
public:
  // Handler arguments: (sender object, event arguments), both always null.
  using Event = rc::Signal<const void*, const void*>;

  static thread_local Event OnGameComplete;  // the level is won
  static thread_local Event OnGameOver;      // the level is lost
};
