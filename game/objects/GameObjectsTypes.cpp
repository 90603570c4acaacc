/*
 * Runs the registrations of the characters, hazards, explosives and shot switch against the given
 * registry. A component's RC_REGISTRATION block is run by its line here, so a new type in this
 * group needs one too.
 */
#include "game/objects/GameObjectsTypes.h"

#include "platform/core/TypeRegistry.h"

void registerGameObjectsTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(EnemyCharacter);
  RC_RUN_REGISTRATION(KillerObj);
  RC_RUN_REGISTRATION(Jov_CharacteMove);
  RC_RUN_REGISTRATION(Jov_StickManObstacle);
  RC_RUN_REGISTRATION(Jov_Cutter);
  RC_RUN_REGISTRATION(newexplosion);
  RC_RUN_REGISTRATION(Expbutt);
  RC_RUN_REGISTRATION(Jov_Explosive);
  RC_RUN_REGISTRATION(ExplodeNearScript);
  RC_RUN_REGISTRATION(Jov_ParentExplosive);
  RC_RUN_REGISTRATION(Jov_inputExplosive);
  RC_RUN_REGISTRATION(Jov_ParentBomb);
  RC_RUN_REGISTRATION(Jov_Bomb);
  RC_RUN_REGISTRATION(Jov_Bomber);
  RC_RUN_REGISTRATION(ShotSwitch);
}
