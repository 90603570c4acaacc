#include "game/core/LevelSettle.h"

#include "game/core/BulletScript.h"
#include "game/core/Settling.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

bool LevelSettle::atRest(const rc::Engine& engine) {
  // Asked every frame while a level waits to settle: visited in place, no lists built.
  if (engine.findObjectOfType<BulletScript>()) return false;
  bool busy = false;
  engine.forEachObjectOfType<Settling>([&](const Settling* s) {
    if (!busy && s->stillActing()) busy = true;
  });
  if (busy) return false;
  const rc::PhysicsWorld* physics = engine.service<rc::PhysicsWorld>();
  if (!physics) return true;
  physics->forEachAwakeDynamicBody([&](const rc::Body& body) {
    if (busy) return;
    rc::Vec2 v = body.velocity();
    // The speed first: the walker's look-up is the dearer test, and only a moving body needs it.
    if (v.x * v.x + v.y * v.y <= kRestSpeed * kRestSpeed) return;
    bool forever = false;
    body.object().forEachComponent<Settling>([&](const Settling* s) { forever = forever || s->movesForever(); });
    if (!forever) busy = true;
  });
  return !busy;
}
