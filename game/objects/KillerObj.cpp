/*
 * A trigger zone that kills enemies. When a part named Enemy enters, the EnemyCharacter on its
 * parent is told to die, and a copy of the GameManager's blood effect is placed at the part.
 */
#include "game/objects/KillerObj.h"

#include "game/core/GameManager.h"
#include "game/objects/EnemyCharacter.h"
#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

void KillerObj::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& part = other.object();
  if (!objectrules::nameHas(part, "Enemy")) return;
  rc::SceneObject* root = part.parent();
  EnemyCharacter* enemy = root ? root->getComponent<EnemyCharacter>() : nullptr;
  // Read before Dead runs, so the blood lands where the part entered even if Dead moves it.
  rc::Vec3 at = part.placement().position();
  if (enemy) enemy->Dead(at.xy(), rc::Quat::identity(), part);
  // The zone leaves its own mark on every entry, dead stickman or not.
  if (GameManager* gm = engine().findObjectOfType<GameManager>())
    if (rc::SceneObject* blood = gm->BloodEffect.get()) engine().copy(*blood, at, rc::Quat::identity(), &part);
}

RC_REGISTRATION(KillerObj) { types.component<KillerObj>("KillerObj"); }
