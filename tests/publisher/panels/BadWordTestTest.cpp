// The word filter: the list's three separators, its true/false table, the six and then three log lines, and
// the sound handling of empty entries, Windows line ends and a missing "BadWord" resource.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "publisher/panels/BadWordTest.h"
#include "tests/support/TestWorld.h"

namespace {

using V = std::vector<std::string>;

// A world whose resources folder holds the given "BadWord" text (or none).
struct Filter {
  // Needs a running test, because makeAssets takes the folder's name from it. Null for words means
  // no "BadWord" file at all, which differs from an empty one.
  explicit Filter(const std::string* words) : dir(makeAssets(words)), world(options(dir)) {
    // The empty scene holds no word-filter object, so the first static call in a test has to
    // create the service itself.
    world.load(R"({"objects":[]})");
  }
  // This body runs before the members are destroyed, so the folder goes while the world still
  // exists. Whatever a test wants from the folder must be read before its Filter leaves scope.
  ~Filter() { std::filesystem::remove_all(dir); }

  // Builds the smallest assets folder a world can start from here: a project without scenes, plus
  // the word file when there is one. Static because it runs while the members are still being
  // initialised.
  static std::string makeAssets(const std::string* words) {
    namespace fs = std::filesystem;
    // The process id and the test's name keep tests running in parallel out of each other's
    // folder. Two Filters alive in one test would share it.
    fs::path d = fs::temp_directory_path() / ("ricochet-badword-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(d / "resources");
    std::ofstream(d / "project.json") << R"({"scenes":[]})";
    // Binary mode writes the bytes as given, so "\r\n" and a bare "\n" reach the filter unchanged
    // on a platform that would translate line ends.
    if (words) std::ofstream(d / "resources" / "BadWord.txt", std::ios::binary) << *words;
    return d.string();
  }
  static rc::test::TestWorldOptions options(const std::string& assets) {
    rc::test::TestWorldOptions o;
    o.assetDir = assets;
    return o;
  }
  // Returns the whole log, so it matches its name only when the test has cleared the log first.
  V linesSinceClear() { return world.log().texts(); }

  // Must stay above world: members are initialised in declaration order, and the world's options
  // need the finished folder's path.
  std::string dir;
  rc::test::TestWorld world;
};

TEST(BadWordTest, TheListsSeparatorsAndItsTrueFalseTable) {
  const std::string words = "坏、bad,evil\nugly";
  Filter f(&words);
  struct Case {
    const char* text;
    bool have, is, isNot;
  };
  // Have looks for a listed word anywhere in the text, Is wants the whole text to equal one, and
  // IsNot is the opposite of Is. So "a bad day" gives true, false, true. "Bad" matches nothing
  // because case counts.
  const Case cases[] = {
      {"a bad day", true, false, true}, {"good", false, false, true}, {"bad", true, true, false},
      {"Bad", false, false, true},      {"坏", true, true, false},    {"so ugly", true, false, true},
      {"evil", true, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BadWordTest::HaveBadWord(c.text), c.have) << "HaveBadWord(" << c.text << ")";
    EXPECT_EQ(BadWordTest::IsBadWord(c.text), c.is) << "IsBadWord(" << c.text << ")";
    EXPECT_EQ(BadWordTest::IsNotBadWord(c.text), c.isNot) << "IsNotBadWord(" << c.text << ")";
  }
  // The words keep the order of the text, whichever of the three separators stood between them.
  EXPECT_EQ(BadWordTest::instance->BadWordList, (V{"坏", "bad", "evil", "ugly"}));
  EXPECT_EQ(BadWordTest::instance->object().name(), "BadWordTestManager");
  EXPECT_TRUE(f.world->isPersistent(BadWordTest::instance->object())) << "the service object survives loads";
}

TEST(BadWordTest, TheFirstTestLogsSixLinesAndLaterOnesThree) {
  const std::string words = "bad";
  Filter f(&words);
  // Cleared after the scene load, so the exact comparison below sees just the lines of the first
  // query.
  f.world.log().clear();
  BadWordTest::HaveBadWord("x");
  // Three stages log two lines each, "not there yet" and then "ready": the service object, the
  // word text, the split list. A later query finds all three done and logs one line for each.
  EXPECT_EQ(f.linesSinceClear(), (V{"敏感词检测器不存在，创建敏感词检测器", "敏感词检测器已就绪", "没有加载屏蔽词文件",
                                    "屏蔽词文件加载成功", "没有加载屏蔽词列表", "屏蔽词列表加载成功"}));
  f.world.log().clear();
  // A different query function on purpose: the service, text and list made by HaveBadWord are
  // shared with IsBadWord.
  BadWordTest::IsBadWord("x");
  EXPECT_EQ(f.linesSinceClear(), (V{"敏感词检测器已创建", "已加载屏蔽词文件", "已加载屏蔽词列表"}));
}

TEST(BadWordTest, EmptyEntriesAreSkippedAndWindowsLineEndsAreOneSeparator) {
  // Two separators in a row, a final line feed (every saved file has one) and carriage returns.
  const std::string words = "bad,,evil\r\nugly\r\n、mean \r\n";
  // Splitting gives "bad", "", "evil", "ugly", "", "mean " and "". The three empty pieces are
  // dropped and four words remain.
  Filter f(&words);
  EXPECT_FALSE(BadWordTest::HaveBadWord("a good day")) << "no empty word matching every text";
  EXPECT_FALSE(BadWordTest::IsBadWord("")) << "the empty text is no word";
  EXPECT_TRUE(BadWordTest::IsBadWord("evil")) << "the carriage return is not part of the word";
  EXPECT_TRUE(BadWordTest::IsBadWord("ugly"));
  EXPECT_TRUE(BadWordTest::IsBadWord("mean ")) << "no other trimming: the space stays";
  EXPECT_FALSE(BadWordTest::IsBadWord("mean"));
  EXPECT_EQ(BadWordTest::instance->BadWordList, (V{"bad", "evil", "ugly", "mean "}));
  // A carriage return is dropped only directly before a line feed. Here it stands between a and b,
  // so "a\rb" stays one word.
  EXPECT_EQ(BadWordTest::splitWords("a\rb\nc"), (V{"a\rb", "c"})) << "a lone carriage return stays in its word";
}

TEST(BadWordTest, AMissingResourceIsAClearErrorAndEveryTestAnswersFalse) {
  Filter f(nullptr);
  EXPECT_FALSE(BadWordTest::HaveBadWord("anything"));
  // With no list loaded even the empty text equals nothing, so a missing resource can't turn into
  // a match.
  EXPECT_FALSE(BadWordTest::IsBadWord(""));
  EXPECT_FALSE(BadWordTest::IsBadWord("anything"));
  EXPECT_TRUE(BadWordTest::IsNotBadWord("anything"));
  EXPECT_TRUE(f.world.log().contains("resource 'BadWord'")) << "the error names the resource";
  EXPECT_FALSE(f.world.log().contains("屏蔽词文件加载成功")) << "no success is claimed";
}

TEST(BadWordTest, TheShippedListBlocksPlainInsultsAndLetsOrdinaryTextThrough) {
  // A plain TestWorld instead of Filter, so the words come from the game's own assets and editing
  // that list can change this result.
  rc::test::TestWorld w;
  w.load(R"({"objects":[]})");
  EXPECT_TRUE(BadWordTest::HaveBadWord("你真是个傻逼"));
  EXPECT_TRUE(BadWordTest::HaveBadWord("what the fuck"));
  EXPECT_TRUE(BadWordTest::IsBadWord("shit"));
  // "classic" guards against too short an entry: matching is by substring, so a listed "ass" would
  // block it.
  for (const char* ok : {"玩家一号", "Player One", "", "好的", "classic"})
    EXPECT_FALSE(BadWordTest::HaveBadWord(ok)) << ok;
}

TEST(BadWordTest, AServiceObjectWithItsOwnTextSkipsTheResource) {
  const std::string words = "bad";
  Filter f(&words);
  // This second load brings a service object carrying its own text. The resource still says "bad",
  // so the answers below show which source was used.
  f.world.load(R"({"objects":[{"name":"BadWordTestManager","components":[
      {"type":"BadWordTest","badWordText":"rude、crude"}]}]})");
  f.world.log().clear();
  EXPECT_TRUE(BadWordTest::IsBadWord("crude"));
  // The object exists and its text counts as loaded, so these two stages log their "already" line.
  // Only the list still has to be split, which adds the remaining two.
  EXPECT_EQ(f.linesSinceClear(),
            (V{"敏感词检测器已创建", "已加载屏蔽词文件", "没有加载屏蔽词列表", "屏蔽词列表加载成功"}));
  EXPECT_FALSE(BadWordTest::IsBadWord("bad")) << "the scene's own list, not the resource";
}

}  // namespace
