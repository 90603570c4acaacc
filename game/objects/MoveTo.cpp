/*
 * Hands its object to the engine's tween service once, at start, and leaves all the movement to
 * it. The fields are passed on at that moment, so they must be set before start runs.
 */
#include "game/objects/MoveTo.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

void MoveTo::start() {
  rc::TweenSystem* tweens = engine().service<rc::TweenSystem>();
  if (!tweens) {
    rc::Log::error("MoveTo on '" + name() + "': the engine has no tween mover; the object stays where it is");
    return;
  }
  // With isLocal true, a MovePos of (2, 0, 0) lies two units along x from the parent's origin;
  // with false it is that point in the world.
  tweens->moveTo(object(), MovePos.x, MovePos.y, MovePos.z, isLocal, easetype, looptype, TimeToCompleteTween);
}

RC_REGISTRATION(MoveTo) {
  types.component<MoveTo>("MoveTo")
      .field("TimeToCompleteTween", &MoveTo::TimeToCompleteTween, "duration of one move, seconds of game time")
      .enumField("looptype", &MoveTo::looptype, rc::tweenLoopNames(),
                 "Once, Repeat (from the start) or PingPong (back and forth)")
      .enumField("easetype", &MoveTo::easetype, rc::easeNames(), "the easing curve, one of the 33")
      .field("isLocal", &MoveTo::isLocal, "true: MovePos is in the parent's local coordinates")
      .field("MovePos", &MoveTo::MovePos, "the target point")
      .required("MovePos");
}
