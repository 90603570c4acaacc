#pragma once
// A headless level for the gameplay core's tests: its own asset folder (the project's templates, sprites and
// sounds, plus test templates and a level data asset of the test's choosing), scenes Launch, MainMenu, Level1,
// Level2 at build indices 0..3, and a simulated host that implements every method and records the calls.
//
// Screen 1280 × 720 with the main camera at (0, 0, -10), orthographic size 5: 72 pixels per world unit, so
// the world point (x, y) is the screen point (640 + 72x, 360 + 72y).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/Jov_GameEvents.h"
#include "platform/core/Engine.h"
#include "platform/host/HostService.h"
#include "platform/host/SimulatedHost.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace rc::test {

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Counts the raises of both outcome events, each with the frame it came in.
struct OutcomeLog {
  std::vector<uint64_t> completes, overs;
  Engine* engine = nullptr;
  explicit OutcomeLog(Engine& e) : engine(&e) {
    Jov_GameEvents::OnGameComplete.connect(
        this, [this](const void*, const void*) { completes.push_back(engine->frameCount()); });
    Jov_GameEvents::OnGameOver.connect(this,
                                       [this](const void*, const void*) { overs.push_back(engine->frameCount()); });
  }
  ~OutcomeLog() {
    Jov_GameEvents::OnGameComplete.disconnect(this);
    Jov_GameEvents::OnGameOver.disconnect(this);
  }
  OutcomeLog(const OutcomeLog&) = delete;
  OutcomeLog& operator=(const OutcomeLog&) = delete;
};

class CoreFixture : public ::testing::Test {
public:
  // The standard manager line of a test level; `extra` goes into the GameManager component.
  static std::string manager(const std::string& extra = "") {
    return R"({"name":"GameManager","position":[3,4,0],"components":[{"type":"GameManager",
      "SoundTemplate":"@SoundHolder","InGameUITemplate":"@InGameUI","levelData":"$LevelData","bullet":"@Laser",
      "BoxDestroyEffecrt":"@BoxDestroyEffect","BloodEffect":"@BloodEffect")" +
           (extra.empty() ? "" : "," + extra) + "}]}";
  }
  static constexpr const char* kCamera =
      R"({"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]})";
  // A counted enemy that nothing can kill.
  static std::string enemy(const std::string& name = "Dummy", float x = 6, float y = 3) {
    return R"({"name":")" + name + R"(","tag":"Enemy","position":[)" + std::to_string(x) + "," + std::to_string(y) +
           R"(,0]})";
  }
  // The gun at (-6, 0) aiming at the origin's right; the shoot area over the whole view.
  static std::string gun(float cooldown = 0) {
    return R"({"template":"Gun","position":[-6,0,0],"fields":{"PlayerControl.timeBetweenBirdSpawn":)" +
           std::to_string(cooldown) + R"(}},{"template":"ShootArea"})";
  }

  // Writes a scene (its objects' JSON, comma separated) as Level1 (or another of the four names).
  void scene(const std::string& objects, const std::string& name = "Level1") {
    writeFile(dir / "scenes" / (name + ".json"), R"({"objects":[)" + objects + "]}");
  }
  // Level data: shots per build index (0 Launch, 1 MainMenu, 2 Level1, 3 Level2); raw JSON list items.
  void levelData(const std::string& items) {
    writeFile(dir / "resources/LevelData.json", R"({"type":"Jov_LevelData","bulletsc":[)" + items + "]}");
  }
  void shots(int level1, int level2 = 3) {
    levelData(R"({"BulletesForLevel":10},{"BulletesForLevel":10},{"BulletesForLevel":)" + std::to_string(level1) +
              R"(},{"BulletesForLevel":)" + std::to_string(level2) + "}");
  }
  // A template of the test's own, by file name.
  void templateFile(const std::string& name, const std::string& json) {
    writeFile(dir / "templates" / (name + ".json"), json);
  }

  // Builds the world (after the files are written) and loads `name` the way the game does.
  void start(const std::string& name = "Level1") {
    TestWorldOptions o;
    o.assetDir = dir.string();
    world = std::make_unique<TestWorld>(o);
    auto owned = std::make_unique<SimulatedHost>(
        SimulatedHostConfig::parse(R"({"methods":"all"})", "test host").value());
    host = owned.get();
    (*world)->service<HostService>()->setHost(std::move(owned));
    beforeLoad();
    ASSERT_TRUE((*world)->loadSceneNow(name)) << "scene " << name << " loads";
  }
  // Called by start() once the world exists, before the scene loads: where a test registers its own types.
  virtual void beforeLoad() {}

  Engine& e() { return world->engine(); }
  void step(int n = 1) { world->step(n); }
  GameManager* gm() { return e().findObjectOfType<GameManager>(); }
  static Vec2 screenOf(Vec2 world) { return {640 + 72 * world.x, 360 + 72 * world.y}; }
  int hostCalls(const std::string& method) const { return static_cast<int>(host->callsOf(method).size()); }
  // Objects of the loaded scenes with that exact name (active or not).
  int countNamed(const std::string& name) {
    int n = 0;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
      if (o.pendingDestroy()) return;
      if (o.name() == name) ++n;
      for (auto& c : o.children()) walk(*c);
    };
    for (SceneObject* r : e().roots()) walk(*r);
    return n;
  }
  // A real click on the centre of the active widget of that name, through the UI routing.
  void click(const std::string& objectName) {
    SceneObject* o = e().find(objectName);
    ASSERT_NE(o, nullptr) << objectName << " is an active object";
    auto at = UiSystem::widgetCenter(*o);
    ASSERT_TRUE(at.has_value()) << objectName << " is a widget under an active canvas";
    world->tap(*at);
  }

  CoreFixture() {
    static int n = 0;
    dir = std::filesystem::temp_directory_path() /
          ("ricochet-core-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(dir / "templates");
    const std::filesystem::path real = std::filesystem::path(TestWorld::sourceDir()) / "assets";
    for (const char* sub : {"sprites", "sounds"}) std::filesystem::create_directory_symlink(real / sub, dir / sub);
    for (auto& t : std::filesystem::directory_iterator(real / "templates"))
      std::filesystem::create_symlink(t.path(), dir / "templates" / t.path().filename());
    // The real project's layers and collision matrix, with a scene list of our own.
    std::ifstream in(real / "project.json");
    std::string project((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto from = project.find("\"layers\"");
    writeFile(
        dir / "project.json",
        R"({"scenes":[{"name":"Launch","file":"scenes/Launch.json"},{"name":"MainMenu","file":"scenes/MainMenu.json"},
                 {"name":"Level1","file":"scenes/Level1.json"},{"name":"Level2","file":"scenes/Level2.json"}],)" +
            project.substr(from));
    scene(R"({"name":"LaunchMarker"})", "Launch");
    scene(R"({"name":"MenuMarker"})", "MainMenu");
    scene(std::string(kCamera) + "," + manager() + "," + enemy(), "Level2");
    shots(3);
  }
  ~CoreFixture() override {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::filesystem::path dir;
  std::unique_ptr<TestWorld> world;
  SimulatedHost* host = nullptr;
};

}  // namespace rc::test
