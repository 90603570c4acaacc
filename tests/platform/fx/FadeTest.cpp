// The fade transition through the real engine: one at a time, a single load, the cover's timing, and the cover
// drawn over the screen through the screenshot renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/fx/Fade.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"
#include "tests/platform/ui/PngPixels.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// A tiny asset folder with two scenes in the build list.
struct SceneFolder {
  SceneFolder() {
    // The process id keeps parallel test processes apart, and the counter keeps folders apart
    // within one process.
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("ricochet-fade-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Has to come before the writes, since an ofstream creates a missing file but not a missing
    // folder. Creating "scenes" makes its parent as well.
    std::filesystem::create_directories(dir / "scenes");
    write("project.json", R"({"scenes":[{"name":"Menu","file":"scenes/Menu.json"},
                                        {"name":"Level1","file":"scenes/Level1.json"}]})");
    write("scenes/Menu.json", R"({"objects":[{"name":"MenuThing"}]})");
    write("scenes/Level1.json", R"({"objects":[{"name":"LevelThing"}]})");
  }
  ~SceneFolder() {
    // With an error code passed in, a failed removal is not thrown as a filesystem error, which
    // would end the process if it left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // engine reads the folder.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::filesystem::path dir;
};

struct FadeTransition : ::testing::Test {
  // Static because it runs while the fixture's members are still being initialised. With frames of
  // 0.1 s, step(n) advances unscaled game time by n/10 s.
  static TestWorldOptions opts(const SceneFolder& folder) {
    TestWorldOptions o = TestWorldOptions::bare();
    o.assetDir = folder.dir.string();
    o.frameTime = 0.1f;
    return o;
  }
  void SetUp() override {
    RenderAssets assets;
    assets.assetDir = folder.dir.string();
    graphics = &w->addService(std::make_unique<Graphics>(makeSurfaceRenderer(64, 36, assets)));
    fade = &w->addService(std::make_unique<Fade>(w.engine()));
    ASSERT_TRUE(w->loadSceneNow("Menu")) << "the first scene loads";
    // Connected after Menu has loaded, so that first load is not recorded and the list holds just
    // what the fades cause.
    w->sceneLoaded.connect(this, [this](const std::string& name, int) { loads.push_back(name); });
  }
  // Renders the current frame to a PNG and returns its centre pixel: (32, 18) in the 64 by 36
  // surface. If the file can't be read back, the expectation fails and a zeroed colour is
  // returned.
  SDL_Color pixelNow() {
    std::string png = (w.tempDir() / "frame.png").string();
    EXPECT_TRUE(graphics->renderer().savePng(png)) << "the screenshot renderer writes its frame";
    PngPixels pixels(png);
    EXPECT_TRUE(pixels.ok()) << "the frame reads back";
    return pixels.ok() ? pixels.at(32, 18) : SDL_Color{};
  }

  // Must stay declared before the world: the world's options read its path, and since members are
  // destroyed in reverse order, the world is gone before the folder is deleted.
  SceneFolder folder;
  TestWorld w{opts(folder)};
  // These two pointers are borrowed; the services were handed over to the engine in SetUp.
  Graphics* graphics = nullptr;
  Fade* fade = nullptr;
  std::vector<std::string> loads;
};

// Speed 2 at 0.1 s a frame changes the cover by 0.2 per step: 0.8 after four steps, 1.0 after the
// fifth, back to 0.8 on the sixth and 0 after the tenth. The refused requests name Menu, so one
// wrongly accepted would show up in the list of loads.
TEST_F(FadeTransition, CoversLoadsOnceUncoversAndIgnoresRequestsWhileRunning) {
  ASSERT_TRUE(fade->start("Level1", {1, 0, 0, 1}, 2)) << "an idle fade takes the request";  // 0.5 s each way
  EXPECT_FALSE(fade->start("Menu", Color::black(), 10)) << "a second request while covering is ignored";
  w.step(4);
  EXPECT_EQ(fade->phase(), Fade::Phase::Covering) << "still covering after 0.4 s";
  EXPECT_NEAR(fade->coverAlpha(), 0.8f, 1e-4f) << "the cover rises at `speed` per second of game time";
  EXPECT_EQ(w->activeSceneName(), "Menu") << "nothing loads while covering";

  w.step();
  EXPECT_EQ(fade->coverAlpha(), 1.0f) << "fully covered after 1/speed s";
  EXPECT_EQ(w->activeSceneName(), "Level1") << "the scene loaded at the end of the frame that covered the screen";
  SDL_Color c = pixelNow();
  // The limits leave a little room for rounding in the 8-bit colour channels.
  EXPECT_TRUE(c.r > 240 && c.g < 15 && c.b < 15) << "the whole frame is the cover colour when covered";
  EXPECT_FALSE(fade->start("Menu")) << "a request while the new scene sits under the cover is ignored";

  w.step();
  EXPECT_EQ(fade->phase(), Fade::Phase::Uncovering) << "uncovering after the load";
  EXPECT_NEAR(fade->coverAlpha(), 0.8f, 1e-4f) << "the cover survived the load and falls at the same rate";
  EXPECT_FALSE(fade->start("Menu")) << "a request while uncovering is ignored";
  w.step(4);
  EXPECT_FALSE(fade->running()) << "idle again after the same time";
  EXPECT_EQ(fade->coverAlpha(), 0.0f) << "nothing covers the screen";
  c = pixelNow();
  EXPECT_FALSE(c.r > 240 && c.g < 15 && c.b < 15) << "the cover is gone from the frame";

  // Runs one more second while idle, so a load that had merely been queued by an ignored request
  // would still be noticed.
  w.step(10);
  EXPECT_EQ(loads, (std::vector<std::string>{"Level1"})) << "exactly one load, of the requested scene";
  EXPECT_EQ(fade->loadsRequested(), 1) << "the ignored requests loaded nothing";
  EXPECT_TRUE(fade->start("Menu")) << "a finished fade takes a new request";
}

// At speed 1, three frames bring the cover to 0.3. The 20 frozen frames would have finished
// covering and loaded Level1 if the fade ran on real time.
TEST_F(FadeTransition, FrozenGameTimeHoldsTheCover) {
  ASSERT_TRUE(fade->start("Level1", Color::black(), 1));
  w.step(3);
  w->clock().setTimeScale(0);
  w.step(20);
  EXPECT_NEAR(fade->coverAlpha(), 0.3f, 1e-4f) << "the fade runs on game time";
  EXPECT_EQ(w->activeSceneName(), "Menu") << "and does not load while frozen";
}

TEST_F(FadeTransition, BadRequestsAreRefusedWithAReasonAndLeaveTheScreenClear) {
  EXPECT_FALSE(fade->start("NoSuchLevel")) << "a scene outside the build list";
  EXPECT_TRUE(w.log().contains("NoSuchLevel")) << "the log names the scene";
  EXPECT_FALSE(fade->start("Level1", Color::black(), 0)) << "a zero speed would never finish";
  EXPECT_FALSE(fade->start("Level1", Color::black(), -1)) << "a negative speed";
  EXPECT_FALSE(fade->running()) << "no transition started";
  w.step(20);
  EXPECT_EQ(w->activeSceneName(), "Menu") << "nothing loaded";
  // Also shows that the three refusals left the fade idle, as a running one would turn this
  // request down.
  EXPECT_TRUE(Fade::request(w.engine(), "Level1")) << "the engine-wide helper reaches the service";
}

}  // namespace
}  // namespace rc::test
