// Error and Result: the place of a failure is kept part by part, each reader adds its own, and the text people
// read is the same line the readers used to build by hand. The loader tests at the end go through the real
// registry, scene loader and asset loader.
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "game/core/LevelHints.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Result.h"
#include "platform/core/SceneLoader.h"
#include "tests/support/TestWorld.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

TEST(Error, TextJoinsTheKnownPartsOutsideIn) {
  struct Case {
    Error error;
    const char* text;
  };
  const Case cases[] = {
      {Error("expected a number"), "expected a number"},
      {Error("expected a number").under("speed").under("Weapon"), "Weapon: speed: expected a number"},
      {Error("expected a number").under("item 2").under("Explosive.radius").inObject("Level/Barrel").inFile("a.json"),
       "a.json: object 'Level/Barrel': Explosive.radius: item 2: expected a number"},
      // The file's top level has no parent path yet, and still names the object.
      {Error("an object needs a \"name\"").inObject("").inFile("s.json"),
       "s.json: object '': an object needs a \"name\""},
      {Error("expected path, size and hash").inFile("assets.txt", 3),
       "assets.txt line 3: expected path, size and hash"},
      // A file named twice is one place; a second file wraps the first.
      {Error("bad").inFile("a.json").inFile("a.json"), "a.json: bad"},
      {Error("bad").under("Ammo.speed").inFile("ammo.json").under("Weapon.bullets").inObject("Gun").inFile("s.json"),
       "s.json: object 'Gun': Weapon.bullets: ammo.json: Ammo.speed: bad"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.text(), c.text);
}

TEST(Error, TheInnermostReaderKeepsThePlaceItKnew) {
  Error e = Error("dangling reference '#x'").under("target").inObject("Inner").inObject("Outer").inFile("s.json");
  EXPECT_EQ(e.object(), "Inner");
  EXPECT_EQ(e.file(), "s.json");
  EXPECT_EQ(e.cause(), nullptr);

  Error wrapped = Error(e).under("Spawner.prefab").inFile("t.json");
  ASSERT_NE(wrapped.cause(), nullptr);
  EXPECT_EQ(wrapped.file(), "t.json");
  EXPECT_EQ(wrapped.field(), "Spawner.prefab");
  EXPECT_EQ(wrapped.innermost().file(), "s.json");
  EXPECT_EQ(wrapped.innermost().field(), "target");
  EXPECT_EQ(wrapped.innermost().what(), "dangling reference '#x'");
}

TEST(Result, HoldsAValueOrAnError) {
  Result<std::unique_ptr<int>> good = std::make_unique<int>(7);
  ASSERT_TRUE(good);
  EXPECT_EQ(**good, 7);
  std::unique_ptr<int> taken = std::move(good).value();
  EXPECT_EQ(*taken, 7);

  Result<std::string> bad = Error("no such file").inFile("x.json");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().file(), "x.json");
  EXPECT_EQ(std::move(bad).valueOr("fallback"), "fallback");

  Result<void> done;
  EXPECT_TRUE(done);
  EXPECT_EQ(done.error().text(), "") << "a success has no error to tell, and asking does not throw";
  EXPECT_EQ(Result<int>(4).error().text(), "");
  Result<void> failed = Error("disk full");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().what(), "disk full");
}

TEST(Result, AskingAFailureForItsValueThrowsItsError) {
  Result<int> bad = Error("expected a number").under("speed");
  try {
    (void)bad.value();
    FAIL() << "value() of a failed result returned";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.error().field(), "speed");
    EXPECT_STREQ(e.what(), "speed: expected a number");
  }
  Result<void> failed = Error("disk full");
  EXPECT_THROW(failed.value(), LoadError);
}

TEST(Result, TryLoadTurnsAThrownLoadErrorIntoTheResult) {
  Result<int> read = tryLoad([]() -> int { throw LoadError(Error("bad").inFile("f.json")); });
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().text(), "f.json: bad");
  EXPECT_EQ(*tryLoad([] { return 3; }), 3);
  Result<int> broken = tryLoad([]() -> int { throw std::runtime_error("the folder went away"); });
  ASSERT_FALSE(broken) << "another exception on the way is the read's failure too";
  EXPECT_EQ(broken.error().text(), "the folder went away");
  Result<void> parsed = tryLoad([] { (void)parseJson("{", "broken.json"); });
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error().file(), "broken.json");
  EXPECT_NE(parsed.error().what().find("not valid JSON"), std::string::npos) << parsed.error().what();
}

// A bad value deep inside a scene file and one inside an asset file, each read by the real loaders: the error
// names the file, the object and the field apart, and its text is the line the log shows.
class LoaderErrors : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ricochet-errors-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "resources");
    put("project.json", R"({"scenes":[]})");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void put(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  fs::path dir_;
};

TEST_F(LoaderErrors, ASceneFieldNamesFileObjectAndField) {
  test::TestWorldOptions o;
  o.assetDir = dir_.string();
  test::TestWorld w(o);
  const std::string scene =
      R"({"objects":[{"name":"Level","children":[{"name":"Cam","components":[{"type":"Camera","orthographicSize":"big"}]}]}]})";
  Result<void> built = tryLoad([&] { (void)w->loader().buildScene(parseJson(scene, "lvl.json"), "L", 0, "lvl.json"); });
  ASSERT_FALSE(built);
  const Error& e = built.error();
  EXPECT_EQ(e.file(), "lvl.json");
  EXPECT_EQ(e.object(), "Level/Cam");
  EXPECT_EQ(e.field(), "Camera.orthographicSize");
  EXPECT_EQ(e.what(), "expected number, got string");
  EXPECT_EQ(e.text(), "lvl.json: object 'Level/Cam': Camera.orthographicSize: expected number, got string");
}

TEST_F(LoaderErrors, AnAssetFieldNamesFileAndField) {
  put("resources/Hints.json", R"({"type":"LevelHints","hints":[{"level":"Level3","aim":[1,"up",0]}]})");
  test::TestWorldOptions o;
  o.assetDir = dir_.string();
  test::TestWorld w(o);
  Result<void> loaded = tryLoad([&] { (void)w->loadAsset<LevelHints>("Hints"); });
  ASSERT_FALSE(loaded);
  const Error& e = loaded.error();
  EXPECT_EQ(e.file(), (dir_ / "resources/Hints.json").string());
  EXPECT_EQ(e.field(), "LevelHints.hints: item 0: aim");
  EXPECT_EQ(e.what(), "expected number, got string");
  EXPECT_EQ(e.text(), e.file() + ": LevelHints.hints: item 0: aim: expected number, got string");
}

}  // namespace
}  // namespace rc
