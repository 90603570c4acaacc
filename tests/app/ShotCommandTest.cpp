// `ricochet shot`: the real program draws a scene headless with the software renderer and writes a PNG; the
// pixels show the sprite, the Chinese text and the button where the scene puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/ChildProcess.h"
#include "tests/platform/ui/PngPixels.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

// 1280×720, orthographic size 5: 72 px per unit. The box (2×2 units at world (-4, 0)) covers x 280..424,
// y 288..432. The canvas has no scaler (1 px per unit): the text box is x 440..840, y 520..600; the button
// is x 100..340, y 100..180.
const char* kScene = R"({"objects":[
  {"name":"Cam","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5,"background":[0,0,0,1]}]},
  {"name":"Box","position":[-4,0,0],"components":[{"type":"SpriteRenderer","sprite":"$Box","size":[2,2]}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Title","components":[
      {"type":"LayoutRect","anchorMin":[0.5,0.5],"anchorMax":[0.5,0.5],"anchoredPosition":[0,200],"sizeDelta":[400,80]},
      {"type":"Text","text":"中文测试","fontSize":48,"color":[1,1,1,1],"alignment":"MiddleCenter"}]},
    {"name":"PlayButton","components":[
      {"type":"LayoutRect","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],"anchoredPosition":[100,100],"sizeDelta":[240,80]},
      {"type":"Image","sprite":"$ButtonGreen"},{"type":"Button"}]}]}]})";

class ShotCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ricochet-shot-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "assets" / "scenes");
    fs::create_directory_symlink(fs::path(RICOCHET_SOURCE_DIR) / "assets" / "sprites", dir_ / "assets" / "sprites");
    std::ofstream(dir_ / "assets" / "project.json")
        << R"({"scenes":[{"name":"ShotTest","file":"scenes/ShotTest.json"}],"referenceResolution":[1280,720]})";
    std::ofstream(dir_ / "assets" / "scenes" / "ShotTest.json") << kScene;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::optional<int> run(std::vector<std::string> args, std::string& output) {
    args.insert(args.begin(), {RICOCHET_PROGRAM, "shot", "--assets", (dir_ / "assets").string()});
    ChildProcess p(args, {}, (dir_ / "output.txt").string());
    EXPECT_TRUE(p.started()) << "the program starts: " << RICOCHET_PROGRAM;
    auto st = p.wait(std::chrono::seconds(60));
    output = p.output();
    return st;
  }
  fs::path dir_;
};

TEST_F(ShotCommandTest, PictureShowsTheSpriteTheChineseTextAndTheButton) {
  std::string out = (dir_ / "shot.png").string(), log;
  auto st = run({"--scene", "ShotTest", "--frames", "3", "--out", out}, log);
  ASSERT_TRUE(ChildProcess::exitedWith(st, 0)) << ChildProcess::describe(st) << "\n" << log;
  PngPixels png(out);
  ASSERT_TRUE(png.ok()) << "a readable PNG was written";
  EXPECT_EQ(png.width(), 1280) << "the default picture size";
  EXPECT_EQ(png.height(), 720) << "the default picture size";
  const SDL_Color black{0, 0, 0, 255};

  // The crate's light wood (#e0a463) away from its dark diagonal, and nothing of it outside its square.
  SDL_Color wood = png.at(388, 389);
  EXPECT_TRUE(wood.r > 190 && wood.g > 130 && wood.g < 195 && wood.b < 130)
      << "crate wood at its place, got (" << int(wood.r) << "," << int(wood.g) << "," << int(wood.b) << ")";
  EXPECT_TRUE(png.inked(290, 360, black)) << "the crate reaches its left edge";
  EXPECT_TRUE(png.inked(414, 360, black)) << "the crate reaches its right edge";
  EXPECT_FALSE(png.inked(276, 360, black)) << "nothing left of the crate";
  EXPECT_FALSE(png.inked(428, 360, black)) << "nothing right of the crate";

  // The Chinese text: white ink inside its box, none just outside it.
  int inside = 0, outside = 0;
  for (int y = 500; y < 620; ++y)
    for (int x = 420; x < 860; ++x) {
      bool in = x >= 440 && x < 840 && y >= 520 && y < 600;
      SDL_Color c = png.at(x, y);
      bool white = c.r > 200 && c.g > 200 && c.b > 200;
      (in ? inside : outside) += white ? 1 : 0;
    }
  EXPECT_GT(inside, 400) << "four 48 px Chinese characters leave plenty of white ink";
  EXPECT_EQ(outside, 0) << "centred text of four characters stays inside its 400×80 box";

  // The button: the green body (#38b000) of its sprite, filling its rectangle.
  SDL_Color body = png.at(120, 130), right = png.at(320, 130);
  EXPECT_TRUE(body.g > 140 && body.r < 90 && body.b < 40) << "green button body at its left";
  EXPECT_TRUE(right.g > 140 && right.r < 90 && right.b < 40) << "and at its right";
  EXPECT_FALSE(png.inked(96, 140, black)) << "nothing left of the button";
  EXPECT_FALSE(png.inked(344, 140, black)) << "nothing right of the button";
}

TEST_F(ShotCommandTest, TheShippedDemoSceneDraws) {
  std::string out = (dir_ / "demo.png").string(), log;
  std::vector<std::string> args = {RICOCHET_PROGRAM, "shot", "--scene",  "Demo",
                                   "--width",        "640",  "--height", "360",
                                   "--out",          out,    "--assets", std::string(RICOCHET_SOURCE_DIR) + "/assets"};
  ChildProcess p(args, {}, (dir_ / "output.txt").string());
  auto st = p.wait(std::chrono::seconds(60));
  ASSERT_TRUE(ChildProcess::exitedWith(st, 0)) << ChildProcess::describe(st) << "\n" << p.output();
  PngPixels png(out);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 640) << "--width sets the picture size";
  // The demo's panel (cream, #fdf6e3) sits at the right, its green button near the panel's bottom.
  SDL_Color panel = png.at(612, 200);
  EXPECT_TRUE(panel.r > 230 && panel.g > 225 && panel.b > 200) << "the settings panel at the right";
  EXPECT_TRUE(png.at(330, 20).r < 160) << "the ground at the bottom is dark earth, not sky";
}

TEST_F(ShotCommandTest, APictureNeverTouchesThePlayersSettings) {
  // A won level saves its stars: a picture of one must not put them into the player's store.
  const fs::path home = dir_ / "home", data = dir_ / "data";
  std::vector<std::string> args = {RICOCHET_PROGRAM, "shot",
                                   "--scene",        "Level1",
                                   "--frames",       "30",
                                   "--out",          (dir_ / "level.png").string(),
                                   "--assets",       std::string(RICOCHET_SOURCE_DIR) + "/assets"};
  ChildProcess p(args, {"HOME=" + home.string(), "XDG_DATA_HOME=" + data.string()}, (dir_ / "output.txt").string());
  auto st = p.wait(std::chrono::seconds(60));
  ASSERT_TRUE(ChildProcess::exitedWith(st, 0)) << ChildProcess::describe(st) << "\n" << p.output();
  EXPECT_FALSE(fs::exists(data)) << "nothing made in the player's data folder";
  EXPECT_FALSE(fs::exists(home)) << "nor under the home folder";
}

TEST_F(ShotCommandTest, BadRequestsFailWithAMessage) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {"a scene not in the list", {"--scene", "Nowhere", "--out", (dir_ / "x.png").string()}, "Nowhere"},
      {"an output that cannot be written",
       {"--scene", "ShotTest", "--out", (dir_ / "no" / "such" / "dir.png").string()},
       "cannot make a temporary file beside it"},
      {"no --out", {"--scene", "ShotTest"}, "--out"},
      {"a device that is full",
       {"--scene", "ShotTest", "--out", "/dev/full"},
       "cannot write '/dev/full': write: No space left on device"},
  };
  for (const Case& c : cases) {
    std::string log;
    auto st = run(c.args, log);
    ASSERT_TRUE(st) << c.what << ": the program ends";
    EXPECT_FALSE(ChildProcess::exitedWith(st, 0)) << c.what << ": a failure is not reported as success";
    EXPECT_TRUE(WIFEXITED(*st)) << c.what << ": it exits, it does not crash: " << ChildProcess::describe(st);
    EXPECT_NE(log.find(c.message), std::string::npos) << c.what << ": the message names the problem:\n" << log;
  }
}

// A sprite that does not draw is a warning naming it, or with --strict a failure that writes no picture.
TEST_F(ShotCommandTest, AMissingSpriteIsAWarningOrWithStrictAFailure) {
  std::ofstream(dir_ / "assets" / "scenes" / "ShotTest.json") << R"({"objects":[
    {"name":"Cam","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]},
    {"name":"Ghost","components":[{"type":"SpriteRenderer","sprite":"$NoSuchSprite","size":[2,2]}]}]})";
  const std::string out = (dir_ / "ghost.png").string();
  std::string log;
  auto st = run({"--scene", "ShotTest", "--out", out}, log);
  EXPECT_TRUE(ChildProcess::exitedWith(st, 0)) << ChildProcess::describe(st) << "\n" << log;
  EXPECT_NE(log.find("ricochet shot: warning: sprite: 'NoSuchSprite'"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(out));

  fs::remove(out);
  st = run({"--scene", "ShotTest", "--out", out, "--strict"}, log);
  EXPECT_TRUE(ChildProcess::exitedWith(st, 1)) << ChildProcess::describe(st) << "\n" << log;
  EXPECT_NE(log.find("ricochet shot: sprite: 'NoSuchSprite'"), std::string::npos) << log;
  EXPECT_NE(log.find("no picture written"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(out));

  // A scene whose sprites all draw passes --strict.
  std::ofstream(dir_ / "assets" / "scenes" / "ShotTest.json") << kScene;
  st = run({"--scene", "ShotTest", "--out", out, "--strict"}, log);
  EXPECT_TRUE(ChildProcess::exitedWith(st, 0)) << ChildProcess::describe(st) << "\n" << log;
  EXPECT_EQ(log, "") << "nothing to say";
}

}  // namespace
}  // namespace rc::test
