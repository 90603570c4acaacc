#pragma once
// The pair rules of a game's physics world (the project's layer matrix, each collider's layer and its
// ground-only flag), for a bare Box2D copy of that world to meet the same pairs.
#include "bench/PhysicsBareBox2D.h"
#include "platform/core/Engine.h"
#include "platform/core/Project.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <box2d/box2d.h>

namespace bench {

inline rc::bench::PairRules pairRulesOf(rc::Engine& engine) {
  rc::bench::PairRules rules;
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b)
      if (engine.project().collides(a, b)) rules.collisionMask[a] |= 1u << b;
  rules.of = [](const b2Fixture& f, int& layer, bool& groundOnly) {
    // The game's fixtures carry their collider.
    const auto* c = reinterpret_cast<const rc::Collider*>(const_cast<b2Fixture&>(f).GetUserData().pointer);
    if (!c) return false;
    layer = c->object().layer();
    groundOnly = c->groundOnly();
    return true;
  };
  return rules;
}

}  // namespace bench
