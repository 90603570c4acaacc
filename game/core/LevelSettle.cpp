#include "game/core/LevelSettle.h"

#include "game/core/BulletScript.h"
#include "game/objects/Jov_Bomber.h"
#include "game/objects/Jov_CharacteMove.h"
#include "game/objects/Jov_ParentBomb.h"
#include "game/objects/RodMovementScript.h"
#include "game/objects/Rope.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

bool LevelSettle::atRest(const rc::Engine& engine) {
  // Asked every frame while a level waits to settle: visited in place, no lists built.
  if (engine.findObjectOfType<BulletScript>()) return false;
  bool busy = false;
  engine.forEachObjectOfType<Jov_ParentBomb>([&](const Jov_ParentBomb* bomb) {
    if (bomb->starttime && !bomb->explode) busy = true;
  });
  if (busy) return false;
  engine.forEachObjectOfType<Rope>([&](const Rope* wire) {
    if (wire->charging) busy = true;
  });
  if (busy) return false;
  engine.forEachObjectOfType<Jov_Bomber>([&](const Jov_Bomber* bomber) {
    if (bomber->shoot) busy = true;
  });
  if (busy) return false;
  // A rod or lift eases toward its marker by setting its position, not through its body's velocity.
  engine.forEachObjectOfType<RodMovementScript>([&](const RodMovementScript* rod) {
    if (rod->remaining() > kRestSpeed) busy = true;
  });
  if (busy) return false;
  const rc::PhysicsWorld* physics = engine.service<rc::PhysicsWorld>();
  if (!physics) return true;
  physics->forEachAwakeDynamicBody([&](const rc::Body& body) {
    if (busy) return;
    rc::Vec2 v = body.velocity();
    // The speed first: the walker's look-up is the dearer test, and only a moving body needs it.
    if (v.x * v.x + v.y * v.y <= kRestSpeed * kRestSpeed) return;
    if (!body.object().getComponent<Jov_CharacteMove>()) busy = true;
  });
  return !busy;
}
