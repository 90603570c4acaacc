/*
 * Ties each member to its key in the data; changing a key here leaves existing entries at the
 * default.
 */
#include "game/core/Jov_LevelBullets.h"

rc::FieldCodec rc::FieldTraits<Jov_LevelBullets>::make() {
  return rc::RecordCodec<Jov_LevelBullets>("Jov_LevelBullets")
      .field("BulletesForLevel", &Jov_LevelBullets::BulletesForLevel)
      .field("name", &Jov_LevelBullets::name)
      .field("par", &Jov_LevelBullets::par)
      .field("hint", &Jov_LevelBullets::hint)
      .build();
}
