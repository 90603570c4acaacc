// The phone's asset unpacking, on the desktop: a package folder with its list plays the APK (SDL reads both
// the same way). The list is outside data, so a hostile one must stop the unpack without writing elsewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AssetUnpacker.h"
#include "app/ProgramSetup.h"
#include "platform/core/Engine.h"
#include "tests/support/TestWorld.h"

namespace rc::app {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class AssetUnpackerTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("ricochet-unpack-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    package_ = root_ / "package";
    target_ = root_ / "storage" / "assets";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_, package_, target_;
};

TEST_F(AssetUnpackerTest, CopiesTheListedFilesThenOnlyWhatChanged) {
  writeFile(package_ / "project.json", "{}");
  writeFile(package_ / "scenes" / "A.json", "a1");
  writeFile(package_ / "scenes" / "B.json", "b1");
  writeFile(package_ / kAssetListName, "project.json\t2\th0\nscenes/A.json\t2\tha\nscenes/B.json\t2\thb\n");

  Result<UnpackCounts> first = unpackAssets(package_.string(), target_.string());
  ASSERT_TRUE(first) << first.error().text();
  EXPECT_EQ(first->copied, 3);
  EXPECT_EQ(readFile(target_ / "scenes" / "B.json"), "b1");

  Result<UnpackCounts> again = unpackAssets(package_.string(), target_.string());
  ASSERT_TRUE(again) << again.error().text();
  EXPECT_EQ(again->copied, 0) << "an unchanged package costs no copy";
  EXPECT_EQ(again->unchanged, 3);

  // An update changes one file's line: only that file is copied.
  writeFile(package_ / "scenes" / "A.json", "a2");
  writeFile(package_ / kAssetListName, "project.json\t2\th0\nscenes/A.json\t2\tha2\nscenes/B.json\t2\thb\n");
  Result<UnpackCounts> update = unpackAssets(package_.string(), target_.string());
  ASSERT_TRUE(update) << update.error().text();
  EXPECT_EQ(update->copied, 1);
  EXPECT_EQ(readFile(target_ / "scenes" / "A.json"), "a2");

  // A file deleted from storage (the player cleared the app's data) is copied again.
  fs::remove(target_ / "scenes" / "B.json");
  Result<UnpackCounts> repaired = unpackAssets(package_.string(), target_.string());
  ASSERT_TRUE(repaired) << repaired.error().text();
  EXPECT_EQ(repaired->copied, 1);
  EXPECT_EQ(readFile(target_ / "scenes" / "B.json"), "b1");
}

TEST_F(AssetUnpackerTest, AHostileOrBrokenListStopsTheUnpackNamingTheLine) {
  writeFile(root_ / "outside.txt", "mine");
  writeFile(package_ / "ok.json", "{}");
  struct Case {
    const char* list;
    const char* error;
  };
  const Case cases[] = {
      {"ok.json\t2\th\n../outside.txt\t1\th\n", "line 2: '../outside.txt' is not a plain relative path"},
      {"/etc/passwd\t1\th\n", "line 1: '/etc/passwd' is not a plain relative path"},
      {"a//b.json\t1\th\n", "line 1: 'a//b.json' is not a plain relative path"},
      {"a\\b.json\t1\th\n", "line 1: 'a\\b.json' is not a plain relative path"},
      {"ok.json\n", "line 1: expected path, size and hash"},
      {"ok.json\t2\th\nmissing.json\t1\th\n", "the package lists missing.json but it does not open"},
  };
  for (const Case& c : cases) {
    writeFile(package_ / kAssetListName, c.list);
    Result<UnpackCounts> r = unpackAssets(package_.string(), target_.string());
    ASSERT_FALSE(r) << c.list;
    EXPECT_NE(r.error().text().find(c.error), std::string::npos) << "list " << c.list << " gave: " << r.error().text();
  }
  EXPECT_EQ(readFile(root_ / "outside.txt"), "mine") << "nothing outside the target is touched";
  EXPECT_FALSE(fs::exists(target_ / kAssetListName)) << "a failed unpack leaves no list that claims success";

  fs::remove(package_ / kAssetListName);
  Result<UnpackCounts> none = unpackAssets(package_.string(), target_.string());
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().text().find("the package has no asset-list.txt"), std::string::npos) << none.error().text();
}

// The shipped assets, listed as the Android build lists them and unpacked, make a game that loads its levels.
TEST_F(AssetUnpackerTest, TheShippedAssetsUnpackIntoAPlayableFolder) {
  fs::path assets = fs::path(test::TestWorld::sourceDir()) / "assets";
  std::string list;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file()) continue;
    list += fs::relative(entry.path(), assets).generic_string() + "\t" + std::to_string(entry.file_size()) + "\tx\n";
    ++files;
  }
  // The package: the real assets folder's entries (linked) and the list beside them, as in the APK.
  fs::create_directories(package_);
  for (const auto& entry : fs::directory_iterator(assets))
    fs::create_symlink(entry.path(), package_ / entry.path().filename());
  writeFile(package_ / kAssetListName, list);

  Result<UnpackCounts> r = unpackAssets(package_.string(), target_.string());
  ASSERT_TRUE(r) << r.error().text();
  EXPECT_EQ(r->copied, files);

  PlatformOptions options;
  options.settingsPath = (root_ / "settings.db").string();
  auto engine = makeEngine(target_.string(), true, {1280, 720}, options);
  EXPECT_TRUE(engine->loadSceneNow("Level1"));
  engine->frame(1.0f / 60);
  EXPECT_EQ(engine->activeSceneName(), "Level1");
}

}  // namespace
}  // namespace rc::app
