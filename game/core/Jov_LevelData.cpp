/*
 * Registers the asset type that holds the per-level shot settings as one list.
 */
#include "game/core/Jov_LevelData.h"

#include "platform/core/TypeRegistry.h"

RC_REGISTRATION(Jov_LevelData) {
  types.asset<Jov_LevelData>("Jov_LevelData")
      .field("bulletsc", &Jov_LevelData::bulletsc,
             "one entry per build index: the shots the level gives (BulletesForLevel), its par and name");
}
