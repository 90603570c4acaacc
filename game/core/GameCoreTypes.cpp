/*
 * Registers the core game's components and data types on one registry, along with the base types
 * that link them to the level objects. The fields, messages and execution order come from each
 * type's own RC_REGISTRATION block, which the matching line here runs. A new core type therefore
 * needs both its block and a line in this list.
 */
#include "game/core/GameCoreTypes.h"

#include "platform/core/TypeRegistry.h"

void registerGameCoreTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(Jov_LevelData);
  RC_RUN_REGISTRATION(LevelHints);
  RC_RUN_REGISTRATION(GameManager);
  RC_RUN_REGISTRATION(SoundController);
  RC_RUN_REGISTRATION(AimHint);
  RC_RUN_REGISTRATION(Jov_HUD);
  RC_RUN_REGISTRATION(HintGhost);
  RC_RUN_REGISTRATION(AimContact);
  RC_RUN_REGISTRATION(PlayerControl);
  RC_RUN_REGISTRATION(Jov_DetectButton);
  RC_RUN_REGISTRATION(Jov_JoyStick);
  RC_RUN_REGISTRATION(Jov_InputController);
  RC_RUN_REGISTRATION(Jov_Inputsc);
  RC_RUN_REGISTRATION(BulletScript);
  RC_RUN_REGISTRATION(ShotTrail);
  RC_RUN_REGISTRATION(Jov_ReboundScript);
  RC_RUN_REGISTRATION(Butt);
  RC_RUN_REGISTRATION(Jov_InGameUI);
  RC_RUN_REGISTRATION(Jov_GameOver);
  RC_RUN_REGISTRATION(Jov_LevelComplete);
  RC_RUN_REGISTRATION(EndingSummary);
  // The bases through which game/core asks the level objects of game/objects.
  RC_RUN_REGISTRATION(Settling);
  RC_RUN_REGISTRATION(ShotVictim);
  RC_RUN_REGISTRATION(ShotFuse);
  RC_RUN_REGISTRATION(SwipeCutter);
}
