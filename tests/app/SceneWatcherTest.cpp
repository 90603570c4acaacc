// `play --watch`'s watcher, headless, on a small assets folder of its own: a touched scene, template or sprite
// the scene uses asks for a reload, an untouched or unused one does not, a name the edit adds is watched from
// then on, and the reload builds the scene from the files as they are now (templates read again too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/SceneWatcher.h"
#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"
#include "platform/render/SdlRenderer.h"
#include "tests/support/TestWorld.h"

namespace rc::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct SceneWatcherTest : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ricochet-watch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"scenes", "templates", "sprites"}) fs::create_directories(dir / sub);
    put("project.json", R"({"scenes": [{"name": "Watched", "file": "scenes/Watched.json"}]})");
    put("scenes/Watched.json", R"({"objects": [{"name": "Crate", "template": "Crate"}, {"name": "Plain"}]})");
    put("templates/Crate.json", R"({"name": "Crate", "components": [{"type": "SpriteRenderer", "sprite": "$Wood"}],
                                   "children": [{"name": "Lid"}]})");
    put("sprites/Wood.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    put("sprites/Unused.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
  }
  void TearDown() override { fs::remove_all(dir); }

  void put(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
  // A save that keeps the size: only the modification time tells it (moved on by a second, not waited for).
  void touch(const std::string& file) { fs::last_write_time(dir / file, fs::last_write_time(dir / file) + 1s); }

  fs::path dir;
};

TEST_F(SceneWatcherTest, AChangeToAFileTheSceneUsesAsksForOneReloadAndNothingElseDoes) {
  SceneWatcher w(dir.string());
  w.watch("scenes/Watched.json");
  std::vector<std::string> files = w.files();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files,
            (std::vector<std::string>{(dir / "scenes/Watched.json").string(), (dir / "sprites/Wood.svg").string(),
                                      (dir / "templates/Crate.json").string()}))
      << "the scene, the template it names, the sprite the template names; not the unused sprite";
  EXPECT_FALSE(w.changed()) << "untouched";

  for (const char* file : {"scenes/Watched.json", "templates/Crate.json", "sprites/Wood.svg"}) {
    SCOPED_TRACE(file);
    touch(file);
    EXPECT_TRUE(w.changed());
    EXPECT_EQ(w.lastChange(), (dir / file).string());
    EXPECT_FALSE(w.changed()) << "one change, one reload";
  }
  touch("sprites/Unused.svg");
  EXPECT_FALSE(w.changed()) << "a sprite the scene does not use";

  // An editor that saves a new file and renames it over the old one.
  put("scenes/Watched.json.tmp", R"({"objects": [{"name": "Crate", "template": "Crate"}, {"name": "Sign",
      "components": [{"type": "SpriteRenderer", "sprite": "$Unused"}]}]})");
  fs::rename(dir / "scenes/Watched.json.tmp", dir / "scenes/Watched.json");
  EXPECT_TRUE(w.changed());
  touch("sprites/Unused.svg");
  EXPECT_TRUE(w.changed()) << "the sprite the edit named is watched from then on";

  fs::remove(dir / "templates/Crate.json");
  EXPECT_TRUE(w.changed()) << "a file gone is a change too";
  EXPECT_FALSE(w.changed());
}

TEST_F(SceneWatcherTest, TheWindowsPollLooksAFewTimesASecondAndTheReloadReadsTheFilesAgain) {
  test::TestWorldOptions options;
  options.assetDir = dir.string();
  options.gameTypes = false;
  test::TestWorld world(options);
  Engine& engine = world.engine();
  ASSERT_TRUE(engine.loadSceneNow("Watched"));
  ASSERT_NE(engine.findIncludingInactive("Lid"), nullptr);

  Renderer& renderer = engine.service<Graphics>()->renderer();
  EXPECT_EQ(renderer.spriteSize("Wood").x, 10.0f);
  SceneWatcher w(dir.string());
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(w.poll(engine, t0)) << "follows the active scene; nothing changed yet";
  EXPECT_EQ(w.files().size(), 3u);
  put("templates/Crate.json", R"({"name": "Crate", "components": [{"type": "SpriteRenderer", "sprite": "$Wood"}],
                                 "children": [{"name": "Hinge"}]})");
  put("sprites/Wood.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"/>)");
  EXPECT_FALSE(w.poll(engine, t0 + SceneWatcher::kInterval / 2)) << "not looked at again so soon";
  ASSERT_TRUE(w.poll(engine, t0 + SceneWatcher::kInterval));

  SceneWatcher::reload(engine);
  EXPECT_EQ(engine.activeSceneName(), "Watched");
  EXPECT_NE(engine.findIncludingInactive("Hinge"), nullptr) << "the template read again";
  EXPECT_EQ(renderer.spriteSize("Wood").x, 20.0f) << "and the sprite";
  EXPECT_EQ(engine.findIncludingInactive("Lid"), nullptr);
  EXPECT_NE(engine.findIncludingInactive("Plain"), nullptr);

  // A scene file broken mid-edit leaves the scene on screen; the fixed file reloads.
  put("scenes/Watched.json", R"({"objects": [)");
  ASSERT_TRUE(w.poll(engine, t0 + 3 * SceneWatcher::kInterval));
  SceneWatcher::reload(engine);
  EXPECT_NE(engine.findIncludingInactive("Plain"), nullptr);
  put("scenes/Watched.json", R"({"objects": [{"name": "Fixed"}]})");
  ASSERT_TRUE(w.poll(engine, t0 + 4 * SceneWatcher::kInterval));
  SceneWatcher::reload(engine);
  EXPECT_NE(engine.findIncludingInactive("Fixed"), nullptr);
  EXPECT_EQ(engine.findIncludingInactive("Plain"), nullptr);
}

// The window's renderer drops its textures and its files' texts, so a saved sprite is drawn as saved.
TEST_F(SceneWatcherTest, TheSdlRendererReadsASavedSpriteAgain) {
  RenderAssets assets;
  assets.assetDir = dir.string();
  auto renderer = SdlRenderer::forSurface(64, 64, assets);
  ASSERT_NE(renderer, nullptr);
  renderer->beginFrame(Color{0, 0, 0, 1});
  SpriteDraw draw;
  draw.sprite = "Wood";
  draw.dest = {0, 0, 32, 32};
  renderer->drawSprite(draw);
  renderer->endFrame();
  EXPECT_EQ(renderer->spriteTextureCount(), 1u);
  put("sprites/Wood.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"/>)");
  EXPECT_EQ(renderer->spriteSize("Wood").x, 10.0f) << "read once, until told";
  renderer->rereadSprites();
  EXPECT_EQ(renderer->spriteTextureCount(), 0u);
  EXPECT_EQ(renderer->spriteSize("Wood").x, 40.0f);
}

}  // namespace
}  // namespace rc::app
