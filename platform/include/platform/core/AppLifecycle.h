#pragma once
// AppLifecycle: whether the app is in front of the player. The program's event loop says when the app leaves
// (a phone's call, home button or lock screen; a desktop window minimised, hidden or losing focus) and when it
// comes back; the engine's frame acts on it (EngineFrame.cpp, steps 0 and 1):
//   - while the app is away, and on its first frame back, the frame counts no time: game time and real time
//     hold, whatever the wall clock did meanwhile, so nothing moves, no wait comes due and the first frame back
//     does not jump;
//   - on the first frame after it left: the pointer's press is dropped without a release (its release may
//     never come), every service hears appSuspended (the audio holds every sound and the music, the settings
//     store writes what it holds), then game code hears `suspended` (a level opens its pause panel);
//   - while away, a press is dropped at each frame (a click that only brings a desktop window forward);
//   - on the first frame back: a press that is held or that arrived with the return is the app's return, not a
//     touch of the game: it is dropped with its release; services hear appResumed (sounds go on as they were),
//     then game code hears `resumed`.
// A leave and a return between the same two frames are both delivered, in that order, in the next frame.
//
// Owned by the Engine (Engine::lifecycle()). Feeding: between frames, main thread. Reading: any time.
#include "platform/core/Signal.h"

namespace rc {

class AppLifecycle {
public:
  // Why the app may be away; each is set and cleared by its own pair of events. The app is away while any is.
  enum class Reason { Background, Minimised, Unfocused };

  // --- feeding (the program's event loop, tests) ---
  void leave(Reason why);
  void comeBack(Reason why);

  // --- reading ---
  // Away as fed so far (the frame acts on it at its next start).
  bool away() const { return reasons_ != 0; }
  // The frame about to run counts no time: the app is away, or left since the last frame, or comes back now.
  bool holdsTime() const { return away() || awayLatched_ || leftSinceLatch_; }

  // Game code's notices, raised by the frame (step 1) after the services heard theirs.
  Signal<> suspended;
  Signal<> resumed;

  // Called by the engine at step 1 of a frame: what changed since the last frame.
  struct Change {
    bool left = false;
    bool cameBack = false;
  };
  Change latch();

private:
  static unsigned bit(Reason why) { return 1u << static_cast<unsigned>(why); }
  unsigned reasons_ = 0;
  bool awayLatched_ = false;     // away as of the last frame's latch
  bool leftSinceLatch_ = false;  // went away at some point since the last latch (even if back already)
};

}  // namespace rc
