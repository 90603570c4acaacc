/*
 * Destroys the recorded stickman and barrel, each checked on its own, and falls back to its own
 * object when either is absent; with both present it stays.
 */
#include "game/objects/Jov_ParentExplosive.h"

#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void Jov_ParentExplosive::Explode() {
  rc::Engine& e = engine();
  if (objectrules::present(Stickman))
    e.destroy(*Stickman.get());
  else
    e.destroy(object());
  if (objectrules::present(Barrels)) {
    e.destroy(*Barrels.get());
    rc::Log::info("+++++++++++++++++++++++++++++");
  } else {
    e.destroy(object());
  }
}
