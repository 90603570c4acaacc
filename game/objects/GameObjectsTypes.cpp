/*
 * Registers the level-object components under the names that scenes use for them, in a single
 * call. Each entry ties field names to member pointers and, for some types, adds messages, which
 * are methods that can be called by name. The compiler checks that a member exists but not that
 * its string is spelt as the scenes spell it, so renaming a string here breaks data that still
 * uses the old one. A new component needs its header included above and an entry below.
 */
#include "game/objects/GameObjectsTypes.h"

#include "game/core/GameManager.h"
#include "game/core/SoundController.h"
#include "game/objects/EnemyCharacter.h"
#include "game/objects/ExplodeNearScript.h"
#include "game/objects/Expbutt.h"
#include "game/objects/Jov_Bomb.h"
#include "game/objects/Jov_Bomber.h"
#include "game/objects/Jov_CharacteMove.h"
#include "game/objects/Jov_Cutter.h"
#include "game/objects/Jov_Explosive.h"
#include "game/objects/Jov_ParentBomb.h"
#include "game/objects/Jov_ParentExplosive.h"
#include "game/objects/Jov_StickManObstacle.h"
#include "game/objects/Jov_inputExplosive.h"
#include "game/objects/KillerObj.h"
#include "game/objects/ShotSwitch.h"
#include "game/objects/newexplosion.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Animator.h"

void registerGameObjectsTypes(rc::TypeRegistry& types) {
  // SetMoveble takes no arguments and can be a message, whereas Dead needs a position, a rotation
  // and the object hit, and is left out. Because `dead` is a field and start() does not clear it,
  // a stickman loaded with it set stays dead and is not counted down again.
  types.component<EnemyCharacter>("EnemyCharacter")
      .field("gmmanager", &EnemyCharacter::gmmanager)
      .field("bodypart", &EnemyCharacter::bodypart)
      .field("dead", &EnemyCharacter::dead)
      .message("SetMoveble", &EnemyCharacter::SetMoveble);
  // Registered by name alone, with no fields to set and no messages to call.
  types.component<KillerObj>("KillerObj");
  types.component<Jov_CharacteMove>("Jov_CharacteMove")
      .field("RaycastDirection", &Jov_CharacteMove::RaycastDirection)
      .field("Range", &Jov_CharacteMove::Range)
      .field("IsRight", &Jov_CharacteMove::IsRight)
      .field("move", &Jov_CharacteMove::move)
      .field("MoveSpeed", &Jov_CharacteMove::MoveSpeed)
      .field("Thisanimator", &Jov_CharacteMove::Thisanimator)
      .field("GroundCheck2", &Jov_CharacteMove::GroundCheck2)
      .field("head", &Jov_CharacteMove::head)
      .field("walkableCharacter", &Jov_CharacteMove::walkableCharacter);
  types.component<Jov_StickManObstacle>("Jov_StickManObstacle")
      .field("ParticleEffect", &Jov_StickManObstacle::ParticleEffect)
      .field("thisthrow", &Jov_StickManObstacle::thisthrow)
      .field("soundcontrol", &Jov_StickManObstacle::soundcontrol);
  types.component<Jov_Cutter>("Jov_Cutter")
      .field("Charge", &Jov_Cutter::Charge)
      .field("forcedirection", &Jov_Cutter::forcedirection)
      .field("force", &Jov_Cutter::force)
      .field("bloodeffect", &Jov_Cutter::bloodeffect)
      .field("soundcontrol", &Jov_Cutter::soundcontrol)
      .field("gameManager", &Jov_Cutter::gameManager);

  types.component<newexplosion>("newexplosion")
      .field("explosinefect", &newexplosion::explosinefect)
      .field("circleColliders", &newexplosion::circleColliders)
      .message("Explode", &newexplosion::Explode);
  // Expbutt::start() assigns `explosion` from a search by type, so a value given to this field
  // beforehand is replaced. Its message ends in the same newexplosion::Explode that is registered
  // just above.
  types.component<Expbutt>("Expbutt").field("explosion", &Expbutt::explosion).message("Explode", &Expbutt::Explode);
  // ExplodeNearScript polls CheckExplosion every frame, so setting this field to true on an object
  // that carries both components sets off the neighbours at the next update, even though Explode
  // was not called.
  types.component<Jov_Explosive>("Jov_Explosive")
      .field("Explosioneffect", &Jov_Explosive::Explosioneffect)
      .field("stickmans", &Jov_Explosive::stickmans)
      .field("BloodEffect", &Jov_Explosive::BloodEffect)
      .field("Balls", &Jov_Explosive::Balls)
      .field("CheckExplosion", &Jov_Explosive::CheckExplosion)
      .message("Explode", &Jov_Explosive::Explode);
  // The private spread_ is not registered, so code that works through the fields cannot tell
  // whether the chain has fired. If it starts again from false, the CheckExplosion test in
  // spread() still passes over neighbours that have exploded.
  types.component<ExplodeNearScript>("ExplodeNearScript").field("tins", &ExplodeNearScript::tins);
  types.component<Jov_ParentExplosive>("Jov_ParentExplosive")
      .field("Stickman", &Jov_ParentExplosive::Stickman)
      .field("Barrels", &Jov_ParentExplosive::Barrels)
      .message("Explode", &Jov_ParentExplosive::Explode);
  types.component<Jov_inputExplosive>("Jov_inputExplosive").field("parents", &Jov_inputExplosive::parents);
  // Explode and Ignite are separate messages, so a binding has to name the one it wants.
  types.component<Jov_ParentBomb>("Jov_ParentBomb")
      .field("ExplosionEffect", &Jov_ParentBomb::ExplosionEffect)
      .field("StickMan", &Jov_ParentBomb::StickMan)
      .field("starttime", &Jov_ParentBomb::starttime)
      .field("TimeToExplode", &Jov_ParentBomb::TimeToExplode)
      .field("explode", &Jov_ParentBomb::explode)
      .message("Explode", &Jov_ParentBomb::Explode)
      .message("Ignite", &Jov_ParentBomb::Ignite);
  types.component<Jov_Bomb>("Jov_Bomb").field("parents", &Jov_Bomb::parents);
  types.component<Jov_Bomber>("Jov_Bomber")
      .field("Bombs", &Jov_Bomber::Bombs)
      .field("spawnPt", &Jov_Bomber::spawnPt)
      .field("shoot", &Jov_Bomber::shoot)
      .message("Drop", &Jov_Bomber::Drop);
  types.component<ShotSwitch>("ShotSwitch")
      .field("target", &ShotSwitch::target)
      .field("method", &ShotSwitch::method)
      .field("once", &ShotSwitch::once)
      .field("hits", &ShotSwitch::hits)
      .message("Hit", &ShotSwitch::Hit);
}
