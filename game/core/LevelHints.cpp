#include "game/core/LevelHints.h"

rc::FieldCodec rc::FieldTraits<LevelHint>::make() {
  return rc::RecordCodec<LevelHint>("LevelHint").field("level", &LevelHint::level).field("aim", &LevelHint::aim).build();
}

const LevelHint* LevelHints::find(const std::string& level) const {
  for (const LevelHint& h : hints)
    if (h.level == level) return &h;
  return nullptr;
}
