/*
 * Describes how a hint is read and written, and looks hints up by scene name.
 */
#include "game/core/LevelHints.h"

#include "platform/core/TypeRegistry.h"

rc::FieldCodec rc::FieldTraits<LevelHint>::make() {
  return rc::RecordCodec<LevelHint>("LevelHint")
      .field("level", &LevelHint::level)
      .field("aim", &LevelHint::aim)
      .build();
}

// Returns the first match, or null when the level has no hint. The pointer leads into hints
// itself, so don't keep it across changes to the list.
const LevelHint* LevelHints::find(const std::string& level) const {
  for (const LevelHint& h : hints)
    if (h.level == level) return &h;
  return nullptr;
}

RC_REGISTRATION(LevelHints) {
  types.asset<LevelHints>("LevelHints")
      .field("hints", &LevelHints::hints,
             "one entry per level that has a hint: its scene name and the aim of its win's first shot "
             "(made by scripts/make-hints from the committed wins)");
}
