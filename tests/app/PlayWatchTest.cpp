// `ricochet play --watch` in a real window under Xvfb: a save of the scene file reloads the scene in the same
// running program, a save that does not load leaves it playing, and it still ends cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/ChildProcess.h"
#include "tests/app/VirtualDisplay.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits for the program's output to hold `text` (a state, not a length of time: the limit only ends a hung
// run). False if the program ended or the limit passed first.
bool waitForOutput(ChildProcess& p, const std::string& text, size_t count = 1) {
  const auto end = std::chrono::steady_clock::now() + 120s;
  while (std::chrono::steady_clock::now() < end) {
    const std::string out = p.output();
    size_t seen = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++seen;
    if (seen >= count) return true;
    if (!p.running()) return false;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

TEST(PlayWatch, ASavedSceneFileIsReloadedInTheRunningWindow) {
  const fs::path shipped = fs::path(RICOCHET_SOURCE_DIR) / "assets";
  const fs::path dir = fs::temp_directory_path() / ("ricochet-play-watch-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "assets/scenes");
  for (const char* sub : {"templates", "sprites", "sounds", "resources"})
    fs::create_directory_symlink(shipped / sub, dir / "assets" / sub);
  fs::copy_file(shipped / "project.json", dir / "assets/project.json");
  fs::copy_file(shipped / "scenes/Level1.json", dir / "assets/scenes/Level1.json");
  VirtualDisplay display(dir / "xvfb.txt");
  ASSERT_FALSE(display.name().empty()) << display.log();

  ChildProcess game({RICOCHET_PROGRAM, "play", "--scene", "Level1", "--watch", "--assets", (dir / "assets").string()},
                    {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "HOME=" + dir.string(),
                     "XDG_DATA_HOME=" + (dir / "data").string(), "RICOCHET_START_TIMES=1"},
                    (dir / "game.txt").string());
  ASSERT_TRUE(waitForOutput(game, "ricochet start: first-present")) << game.output();

  const fs::path scene = dir / "assets/scenes/Level1.json";
  std::ifstream in(scene);
  std::stringstream text;
  text << in.rdbuf();
  std::string edited = text.str();
  edited.replace(edited.find("\"Pedestal\""), 10, "\"Plinth\"");
  std::ofstream(scene) << edited;
  EXPECT_TRUE(waitForOutput(game, "ricochet play: Level1 reloaded")) << game.output();

  std::ofstream(scene) << "{\"objects\": [";
  EXPECT_TRUE(waitForOutput(game, "ricochet play: Level1 not reloaded")) << game.output();
  std::ofstream(scene) << text.str();
  EXPECT_TRUE(waitForOutput(game, "ricochet play: Level1 reloaded", 2)) << game.output();

  ASSERT_TRUE(game.running()) << "one window all along:\n" << game.output();
  game.signal(SIGTERM);
  auto st = game.wait(30s);
  EXPECT_TRUE(ChildProcess::exitedWith(st, 0)) << ChildProcess::describe(st) << "\n" << game.output();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rc::test
