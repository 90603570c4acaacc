#pragma once
// Jov_LevelBullets: one entry of Jov_LevelData, the number of shots of one level. A new entry gives 10.
// `name` is the level's title that players see (the level grid, the HUD, the completion panel); empty for the
// scenes that are not levels, and a level without one is shown by its number alone.
#include <string>

#include "platform/core/TypeRegistry.h"

struct Jov_LevelBullets {
  int BulletesForLevel = 10;
  std::string name;  // the title players see
  int par = 0;       // the fewest shots that win (the solver's best); 0: unknown (stars count budget − 1)
  std::string hint;  // one line on the level's new idea, shown while it is played; empty: none
};

// Read and written as {"BulletesForLevel": n, "name": "..."} inside the asset's list; a missing field keeps
// the default.
template <>
struct rc::FieldTraits<Jov_LevelBullets> {
  static rc::FieldCodec make();
};
