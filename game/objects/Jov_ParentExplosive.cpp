/*
 * Explode treats the stickman and the barrel separately: each is destroyed if present, and where
 * one is absent the explosive destroys itself instead. With a stickman but no barrel, for example,
 * both the stickman and the explosive go.
 */
#include "game/objects/Jov_ParentExplosive.h"

#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

void Jov_ParentExplosive::Explode() {
  rc::Engine& e = engine();
  if (objectrules::present(Stickman)) e.destroy(*Stickman.get());
  else e.destroy(object());
  if (objectrules::present(Barrels)) {
    e.destroy(*Barrels.get());
    rc::Log::info("+++++++++++++++++++++++++++++");
  } else {
    e.destroy(object());
  }
}

RC_REGISTRATION(Jov_ParentExplosive) {
  types.component<Jov_ParentExplosive>("Jov_ParentExplosive")
      .field("Stickman", &Jov_ParentExplosive::Stickman, "last \"Stickman\" object that entered the zone")
      .field("Barrels", &Jov_ParentExplosive::Barrels, "last \"Explosive\" object that entered the zone")
      .message("Explode", &Jov_ParentExplosive::Explode);
}
