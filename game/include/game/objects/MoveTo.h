#pragma once
// MoveTo: one eased move of its object to MovePos, handed to the engine's tween mover (platform/fx TweenSystem)
// when the component starts, with the target's x, y, z, isLocal, the curve, the loop mode and the duration in
// that order. The tween mover runs the move from then on; this component does nothing more.
//
// A scene file must state MovePos (the loader refuses a MoveTo without its target); the default (0, 0, 0) is
// for components built in code. An engine without a tween mover logs an error naming the object at start.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/fx/Easing.h"
#include "platform/fx/TweenSystem.h"

class MoveTo : public rc::Component {
public:
  float TimeToCompleteTween = 0;                 // duration of one move, seconds of game time
  rc::TweenLoop looptype = rc::TweenLoop::Once;  // Once, Repeat (from the start) or PingPong (back and forth)
  rc::Ease easetype = rc::Ease::QuadIn;          // one of the 33 curves, QuadIn (0) ... Punch (32)
  bool isLocal = false;                          // true: MovePos is in the parent's local coordinates
  rc::Vec3 MovePos{0, 0, 0};                     // the target point

  void start() override;
};
