/*
 * Kills a ragdoll stickman in one of two ways: Dead for a hit at a given point, SetMoveble for a
 * body part moving too fast, which update watches for. Both free the body parts to physics and
 * move them to the dead layer. They share the dead flag, which lets a stickman leave GameManager's
 * StickManCount only once.
 */
#include "game/objects/EnemyCharacter.h"

#include "game/core/GameManager.h"
#include "game/objects/HitFlash.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

void EnemyCharacter::start() { gmmanager = engine().findObjectOfType<GameManager>(); }

void EnemyCharacter::update() {
  // Flung sideways or dropped fast: the stickman dies limp. Rising never kills. (Once dead, nothing to do.)
  if (dead) return;
  for (const auto& part : bodypart) {
    rc::Body* body = part.get();
    if (!body) continue;
    rc::Vec2 v = body->velocity();
    // The limits are exclusive, and one part over them is enough. Further fast parts in the same
    // pass change nothing, as SetMoveble returns once dead is set.
    if (v.x > kDeadlySpeed || v.x < -kDeadlySpeed || v.y < -kDeadlySpeed) SetMoveble();
  }
}

void EnemyCharacter::Dead(rc::Vec2 pos, rc::Quat rot, rc::Placement& hitobj) { Dead(pos, rot, hitobj.object()); }

void EnemyCharacter::Dead(rc::Vec2 pos, rc::Quat rot, rc::SceneObject& hitobj) {
  if (dead) return;
  dead = true;
  GameManager* gm = gmmanager.get();
  if (!gm) gm = engine().findObjectOfType<GameManager>();  // killed before our own start ran
  if (gm) {
    if (rc::SceneObject* blood = gm->BloodEffect.get()) engine().copy(*blood, {pos.x, pos.y, 0}, rot, &hitobj);
    gm->StickManCount -= 1;
  }
  object().setParent(nullptr, true);
  HitFlash::flash(object());
  for (const auto& part : bodypart) {
    rc::Body* body = part.get();
    if (!body) continue;
    body->setKinematic(false);
    body->object().setLayer(kDeadLayer);
    // Trigger colliders only report overlaps; made solid, the limp parts can come to rest on
    // things.
    for (rc::Collider* c : body->object().getComponents<rc::Collider>()) c->setTrigger(false);
  }
}

// Unlike Dead, leaves no blood, keeps the parent and does not touch the colliders' trigger
// setting. It can also arrive as a message, so it needs its own check of dead.
void EnemyCharacter::SetMoveble() {
  if (dead) return;
  GameManager* gm = gmmanager.get();
  if (!gm) gm = engine().findObjectOfType<GameManager>();
  if (gm) gm->StickManCount -= 1;
  dead = true;
  HitFlash::flash(object());
  for (const auto& part : bodypart) {
    rc::Body* body = part.get();
    if (!body) continue;
    body->setKinematic(false);
    body->object().setLayer(kDeadLayer);
  }
}

RC_REGISTRATION(EnemyCharacter) {
  types.component<EnemyCharacter, ShotVictim>("EnemyCharacter")
      .field("gmmanager", &EnemyCharacter::gmmanager, "found by type at start")
      .field("bodypart", &EnemyCharacter::bodypart, "every body part of the ragdoll, set per scene")
      .field("dead", &EnemyCharacter::dead, "set once the stickman died by either path; never cleared")
      .message("SetMoveble", &EnemyCharacter::SetMoveble);
}
