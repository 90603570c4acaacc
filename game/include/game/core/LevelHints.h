#pragma once
// LevelHints: the data asset of the hints a stuck player can buy (assets/resources/Hints.json, written by
// scripts/make-hints from the solver's committed wins): for each level that has one, the aim point of its
// win's first shot. {"type": "LevelHints", "hints": [{"level": "Level1", "aim": [x, y, 0]}, ...]}.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

struct LevelHint {
  std::string level;      // the level's scene name
  rc::Vec3 aim{0, 0, 0};  // world units: where the finger lifts for the first shot of the level's win
};

template <>
struct rc::FieldTraits<LevelHint> {
  static rc::FieldCodec make();
};

class LevelHints {
public:
  std::vector<LevelHint> hints;

  // The hint of that level, or null when it has none.
  const LevelHint* find(const std::string& level) const;
};
