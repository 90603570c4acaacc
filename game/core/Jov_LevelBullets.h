#pragma once
// Jov_LevelBullets: one entry of Jov_LevelData, the number of shots of one level. A new entry gives 10.
#include "platform/core/TypeRegistry.h"

struct Jov_LevelBullets {
  int BulletesForLevel = 10;
};

// Read and written as {"BulletesForLevel": n} inside the asset's list; a missing field keeps the default.
template <>
struct rc::FieldTraits<Jov_LevelBullets> {
  static rc::FieldCodec make();
};
