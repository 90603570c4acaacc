/*
 * Passes an explosion on to the listed neighbours, with update() polling the flag of the explosive
 * on the same object.
 */
#include "game/objects/ExplodeNearScript.h"

#include "game/objects/Jov_Explosive.h"

void ExplodeNearScript::update() {
  auto* own = getComponent<Jov_Explosive>();
  if (own && own->CheckExplosion) spread();
}

void ExplodeNearScript::spread() {
  if (spread_) return;
  // Set before the loop, so a neighbour whose blast leads back here returns at once instead of
  // recursing.
  spread_ = true;
  for (const auto& tin : tins) {
    rc::SceneObject* o = tin.get();
    auto* neighbour = o ? o->getComponent<Jov_Explosive>() : nullptr;
    if (neighbour && !neighbour->CheckExplosion) neighbour->Explode();
  }
}
