/*
 * Reads, checks and searches the list of level chapters. The list codec reads each item through
 * the record codec, passes the result to checkChapters() and then replaces the target list. A list
 * loaded this way starts at level 1 and runs on without gaps or overlaps, so indexOf() can stop at
 * the first chapter that holds a level.
 */
#include "game/menu/LevelChapters.h"

#include "platform/core/TypeRegistry.h"

namespace {

// Builds the chapter's name for error messages, counted from 1: index 1 gives "chapter 2",
// followed by its own name in brackets if it has one.
std::string nameOf(size_t i, const LevelChapter& c) {
  return "chapter " + std::to_string(i + 1) + (c.name.empty() ? std::string() : " (" + c.name + ")");
}

// A list that leaves a level without a chapter, or gives one level two, would page the grid wrongly: refused.
void checkChapters(const std::vector<LevelChapter>& list) {
  // The one level at which the next chapter may start. After a chapter 1 to 10 it is 11, so a
  // first of 12 (a gap) or 10 (an overlap) is refused. An empty list passes.
  int expected = 1;
  for (size_t i = 0; i < list.size(); ++i) {
    const LevelChapter& c = list[i];
    const std::string what = nameOf(i, c);
    if (c.name.empty()) throw rc::LoadError(what + ": \"name\" is missing or empty");
    if (c.first != expected)
      throw rc::LoadError(what + ": \"first\" is " + std::to_string(c.first) + ", but must be " +
                          std::to_string(expected) +
                          (i == 0 ? " (the first level)" : " (the level after the chapter before)"));
    if (c.last < c.first)
      throw rc::LoadError(what + ": \"last\" (" + std::to_string(c.last) + ") is before \"first\" (" +
                          std::to_string(c.first) + ")");
    expected = c.last + 1;
  }
}

}  // namespace

rc::FieldCodec rc::FieldTraits<LevelChapter>::make() {
  return rc::RecordCodec<LevelChapter>("LevelChapter")
      .field("name", &LevelChapter::name)
      .field("first", &LevelChapter::first)
      .field("last", &LevelChapter::last)
      .field("sky", &LevelChapter::sky)
      .field("tile", &LevelChapter::tile)
      .build();
}

rc::FieldCodec rc::FieldTraits<std::vector<LevelChapter>>::make() {
  rc::FieldCodec c;
  const rc::FieldCodec& inner = rc::codecFor<LevelChapter>();
  c.typeName = "list of " + inner.typeName;
  c.read = [&inner](void* m, const rc::Value& v, rc::ReadContext& ctx) {
    if (!v.isArray()) rc::throwFieldType("array", v);
    auto& list = *static_cast<std::vector<LevelChapter>*>(m);
    // Filled apart from the target, so an error in an item or in the check leaves the old list as
    // it was.
    std::vector<LevelChapter> read(v.asArray().size());
    for (size_t i = 0; i < read.size(); ++i) {
      try {
        inner.read(&read[i], v.asArray()[i], ctx);
      } catch (const rc::LoadError& e) {
        // This index counts from 0, while the chapter numbers in checkChapters() count from 1.
        throw rc::LoadError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    checkChapters(read);
    list = std::move(read);
  };
  c.write = [&inner](const void* m, rc::WriteContext& ctx) {
    rc::Value out;
    auto& arr = out.array();
    for (const auto& e : *static_cast<const std::vector<LevelChapter>*>(m)) arr.push_back(inner.write(&e, ctx));
    return out;
  };
  c.copy = [](void* d, const void* s, const rc::RemapContext&) {
    *static_cast<std::vector<LevelChapter>*>(d) = *static_cast<const std::vector<LevelChapter>*>(s);
  };
  return c;
}

// The pointer leads into chapters, so it must not be kept across a change of the list. Null means
// that no chapter holds the level.
const LevelChapter* LevelChapters::of(int level) const {
  const int i = indexOf(level);
  return i < 0 ? nullptr : &chapters[static_cast<size_t>(i)];
}

int LevelChapters::indexOf(int level) const {
  for (size_t i = 0; i < chapters.size(); ++i)
    if (chapters[i].holds(level)) return static_cast<int>(i);
  return -1;
}

RC_REGISTRATION(LevelChapters) {
  types.asset<LevelChapters>("LevelChapters")
      .field("chapters", &LevelChapters::chapters,
             "the chapters in order: each one's name, first and last level (1-based, inclusive, following each "
             "other from level 1), its sky and its level tiles' tint");
}
