#pragma once
// LevelSettle: whether a level has come to rest, so that nothing still on its way can change the outcome.
//
// The level is at rest in a frame when no projectile is alive, no level object that declares it may still act
// (a Settling: a timed bomb's burning fuse, a bomb dropper's pending drop, a charging wire, a sliding rod more
// than kRestSpeed's worth of a second from its marker) says it does, and no awake dynamic body moves faster than
// kRestSpeed — bodies of objects whose Settling moves for ever excepted (a walking stickman never stops by
// itself). The gun waits for kSettleTime of rest before it calls an exhausted-shots loss
// (a barrel's blast or a falling clay ball lands its kills after the last shot is spent), and gives up waiting
// kSettleCap after the shots ran out (something that swings for ever must not hold the loss back for good).
// The solver uses the same rule to know when to take the next shot.
#include "platform/core/Engine.h"

class LevelSettle {
public:
  static constexpr float kRestSpeed = 0.1f;   // units per second
  static constexpr double kSettleTime = 0.3;  // seconds of game time at rest before the loss is called
  static constexpr double kSettleCap = 5;     // seconds of game time after the shots ran out, at most

  // True when nothing in the loaded scenes can still change the level's counts (see above).
  static bool atRest(const rc::Engine& engine);
};
