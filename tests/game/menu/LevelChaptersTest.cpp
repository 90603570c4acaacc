// The chapters asset read through the engine's loader: a good file gives each level its chapter, and a file that
// would page the grid wrongly (a gap, an overlap, a chapter without a name or ending before it starts) is
// refused with an error naming the file and the chapter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/menu/LevelChapters.h"
#include "platform/core/Asset.h"
#include "tests/support/TestWorld.h"

namespace {

struct Chapters : ::testing::Test {
  // Loads `chapters` (the JSON list) as resources/Chapters.json of a folder of the test's own.
  std::shared_ptr<const LevelChapters> load(const std::string& chapters) {
    rc::test::TestWorldOptions o;
    o.loadProject = false;
    o.services = false;
    scratch = std::make_unique<rc::test::TestWorld>(o);
    const std::filesystem::path dir = scratch->tempDir() / "assets";
    std::filesystem::create_directories(dir / "resources");
    std::ofstream(dir / "resources" / "Chapters.json")
        << R"({"type": "LevelChapters", "chapters": )" << chapters << "}";
    o.assetDir = dir.string();
    world = std::make_unique<rc::test::TestWorld>(o);
    return std::static_pointer_cast<const LevelChapters>(
        rc::loadAssetData(world->engine(), "Chapters", typeid(LevelChapters)));
  }
  std::unique_ptr<rc::test::TestWorld> scratch, world;
};

TEST_F(Chapters, EachLevelHasTheChapterThatHoldsIt) {
  auto c = load(R"([{"name": "晴空", "first": 1, "last": 3, "sky": [0.5, 0.8, 0.9, 1]},
                    {"name": "黄昏", "first": 4, "last": 9, "tile": [0.9, 0.5, 0.2, 1]}])");
  ASSERT_EQ(c->chapters.size(), 2u);
  const struct { int level, chapter; } cases[] = {{1, 0}, {3, 0}, {4, 1}, {9, 1}, {10, -1}, {0, -1}};
  for (const auto& k : cases) {
    EXPECT_EQ(c->indexOf(k.level), k.chapter) << "level " << k.level;
    EXPECT_EQ(c->of(k.level), k.chapter < 0 ? nullptr : &c->chapters[static_cast<size_t>(k.chapter)]);
  }
  EXPECT_FLOAT_EQ(c->chapters[0].sky.g, 0.8f);
  EXPECT_FLOAT_EQ(c->chapters[1].tile.r, 0.9f);
}

TEST_F(Chapters, AFileThatWouldPageTheGridWronglyIsRefusedNamingTheChapter) {
  const struct {
    const char* how;
    const char* chapters;
    const char* says;
  } cases[] = {
      {"a gap between chapters", R"([{"name": "A", "first": 1, "last": 20}, {"name": "B", "first": 22, "last": 40}])",
       "chapter 2 (B): \"first\" is 22, but must be 21"},
      {"an overlap", R"([{"name": "A", "first": 1, "last": 20}, {"name": "B", "first": 20, "last": 40}])",
       "chapter 2 (B): \"first\" is 20, but must be 21"},
      {"not from level 1", R"([{"name": "A", "first": 2, "last": 20}])",
       "chapter 1 (A): \"first\" is 2, but must be 1"},
      {"ends before it starts", R"([{"name": "A", "first": 1, "last": 0}])", "chapter 1 (A): \"last\" (0) is before"},
      {"no name", R"([{"first": 1, "last": 20}])", "chapter 1: \"name\" is missing or empty"},
      {"an unknown field", R"([{"name": "A", "first": 1, "last": 20, "colour": [1, 0, 0]}])", "unknown field 'colour'"},
      {"not a list", R"({"name": "A"})", "chapters"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.how);
    try {
      load(k.chapters);
      ADD_FAILURE() << "the file was taken";
    } catch (const rc::LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("Chapters.json"), std::string::npos) << what;
      EXPECT_NE(what.find(k.says), std::string::npos) << what;
    }
  }
}

}  // namespace
