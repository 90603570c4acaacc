#pragma once
// LevelChapters: the data asset that groups the levels into chapters (assets/resources/Chapters.json,
// {"type": "LevelChapters", "chapters": [{"name": "...", "first": 1, "last": 20, "sky": [r, g, b], "tile": [r, g, b]},
// ...]}). Levels are counted as LevelList counts them (their place in the scene list, from 1). The chapters
// follow each other without gap or overlap from level 1 on; the loader refuses a file that breaks this, naming
// the chapter. A chapter may reach past the levels the scene list holds today; a level past the last chapter
// belongs to none.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

struct LevelChapter {
  std::string name;  // the title players see over the chapter's grid pages
  int first = 0;     // its first and last level, 1-based, inclusive
  int last = 0;
  rc::Color sky{0.56f, 0.8f, 0.94f, 1};  // the chapter's sky, the camera background of its levels
  rc::Color tile{0.23f, 0.53f, 1, 1};    // the tint of its level tiles on the grid

  bool holds(int level) const { return level >= first && level <= last; }
};

template <>
struct rc::FieldTraits<LevelChapter> {
  static rc::FieldCodec make();
};

// The list checks its chapters as a whole once read (see the top of this file).
template <>
struct rc::FieldTraits<std::vector<LevelChapter>> {
  static rc::FieldCodec make();
};

class LevelChapters {
public:
  std::vector<LevelChapter> chapters;

  // The chapter of the 1-based `level`, or null when no chapter holds it.
  const LevelChapter* of(int level) const;
  // The 0-based position of that chapter, or -1.
  int indexOf(int level) const;
};
