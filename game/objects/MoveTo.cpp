/*
 * Passes its fields to the engine's tween service once at start, or logs an error and leaves the
 * object unmoved.
 */
#include "game/objects/MoveTo.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void MoveTo::start() {
  rc::TweenSystem* tweens = engine().service<rc::TweenSystem>();
  if (!tweens) {
    rc::Log::error("MoveTo on '" + name() + "': the engine has no tween mover; the object stays where it is");
    return;
  }
  tweens->moveTo(object(), MovePos.x, MovePos.y, MovePos.z, isLocal, easetype, looptype, TimeToCompleteTween);
}
