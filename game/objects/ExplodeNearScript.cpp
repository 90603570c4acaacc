/*
 * Watches the explosive on its own object each frame and, once that has gone off, sets off the
 * listed neighbours a single time.
 */
#include "game/objects/ExplodeNearScript.h"

#include "game/objects/Jov_Explosive.h"
#include "platform/core/TypeRegistry.h"

void ExplodeNearScript::update() {
  auto* own = getComponent<Jov_Explosive>();
  if (own && own->CheckExplosion) spread();
}

void ExplodeNearScript::spread() {
  if (spread_) return;
  spread_ = true;
  for (const auto& tin : tins) {
    rc::SceneObject* o = tin.get();
    auto* neighbour = o ? o->getComponent<Jov_Explosive>() : nullptr;
    // Skipping those already exploded keeps two neighbours that list each other from triggering
    // one another again.
    if (neighbour && !neighbour->CheckExplosion) neighbour->Explode();
  }
}

RC_REGISTRATION(ExplodeNearScript) {
  types.component<ExplodeNearScript>("ExplodeNearScript")
      .field("tins", &ExplodeNearScript::tins, "neighbouring zone explosives, each carrying Jov_Explosive");
}
