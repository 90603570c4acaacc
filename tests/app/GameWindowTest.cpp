// The desktop window as players expect it: on a 1280×720 screen with a window manager (under Xvfb, with
// Openbox) the whole window, frame included, fits the screen and the game keeps its shape; `--fullscreen`
// fills the screen and F11 switches; minimised and restored, the game's time holds. The size and pointer
// rules themselves are checked headless, the high-density case included (no virtual display has one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/GameWindow.h"
#include "platform/host/HostConsole.h"
#include "tests/app/ChildProcess.h"
#include "tests/app/VirtualDisplay.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::GameWindow;

TEST(GameWindowFit, TheGameKeepsItsShapeAndTheConsoleItsHeightInsideTheUsableArea) {
  struct Case {
    const char* what;
    Rect usable;
    int strip;
    GameWindow::Frame frame;
    Vec2 size;
  };
  const Case cases[] = {
      {"a large display: the game's own size, the console below", {0, 0, 1920, 1080}, 96, {0, 0, 0, 0}, {1280, 816}},
      {"a 1280×720 display: smaller, the console whole", {0, 0, 1280, 720}, 96, {0, 0, 0, 0}, {1109, 720}},
      {"the window manager's frame counts", {0, 0, 1280, 720}, 96, {1, 1, 20, 5}, {1064, 695}},
      {"a panel's share of the display does not count", {0, 32, 1280, 688}, 28, {0, 0, 0, 0}, {1173, 688}},
      {"a display in portrait: the width decides", {0, 0, 800, 1280}, 28, {0, 0, 0, 0}, {800, 478}},
      {"a display smaller than the console still gets a window", {0, 0, 320, 90}, 96, {0, 0, 0, 0}, {1, 97}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec2 size = GameWindow::fit(c.usable, c.strip, c.frame);
    EXPECT_EQ(size.x, c.size.x);
    EXPECT_EQ(size.y, c.size.y);
  }
}

TEST(GameWindowFit, PointerPositionsAreMappedFromWindowUnitsToTheDrawablesPixels) {
  struct Case {
    const char* what;
    Vec2 window, output, at, expected;
  };
  const Case cases[] = {
      {"one pixel per unit", {1280, 816}, {1280, 816}, {100, 50}, {100, 50}},
      {"a high-density display: two pixels per unit", {640, 408}, {1280, 816}, {100, 50}, {200, 100}},
      {"the far corner stays the far corner", {640, 408}, {1280, 816}, {640, 408}, {1280, 816}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec2 out = GameWindow::toOutput(c.window, c.output, c.at);
    EXPECT_EQ(out.x, c.expected.x);
    EXPECT_EQ(out.y, c.expected.y);
  }
}

// Where the window is on the screen, as the X server and the window manager say.
struct Placement {
  int x = 0, y = 0, w = 0, h = 0;                // the client area
  int left = 0, right = 0, top = 0, bottom = 0;  // the manager's frame around it
  bool framed = false;                           // the manager has said how big its frame is
  std::string text;
};

class GameWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ricochet-window-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    display_ = std::make_unique<VirtualDisplay>(dir_ / "xvfb.txt", VirtualDisplayOptions{"1280x720x24", true});
    ASSERT_FALSE(display_->name().empty()) << "Xvfb and Openbox start (both are the project's packages):\n"
                                           << display_->log();
  }
  void TearDown() override {
    game_.reset();
    display_.reset();
    fs::remove_all(dir_);
  }

  void startGame(std::vector<std::string> extra) {
    std::vector<std::string> argv{RICOCHET_PROGRAM, "-v",     "play",  // -v: the game's log on its output
                                  "--scene",        "Level1", "--assets", std::string(RICOCHET_SOURCE_DIR) + "/assets"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    const char* asan = std::getenv("ASAN_OPTIONS");
    game_ = std::make_unique<ChildProcess>(
        argv,
        std::vector<std::string>{
            "DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy", "RICOCHET_START_TIMES=1",
            "XDG_DATA_HOME=" + (dir_ / "data").string(),
            std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0"},
        (dir_ / "game.txt").string());
    ASSERT_TRUE(game_->started());
    ASSERT_TRUE(run("xdotool search --sync --name '^Ricochet$' | head -1", window_)) << game_->output();
    window_.erase(window_.find_last_not_of(" \n") + 1);
    ASSERT_TRUE(waitFor([&] { return has("ricochet start: first-present"); })) << game_->output();
  }

  // A shell command on the display; its output in `out`. True when it exits 0 within 20 s.
  bool run(const std::string& command, std::string& out) {
    const fs::path file = dir_ / "cmd.txt";
    ChildProcess p({"/bin/sh", "-c", command}, {"DISPLAY=" + display_->name()}, file.string());
    const bool ok = ChildProcess::exitedWith(p.wait(20s), 0);
    out = p.output();
    return ok;
  }
  bool xdo(const std::string& args) {
    std::string out;
    return run("xdotool " + args, out);
  }
  bool has(const std::string& line) { return game_->output().find(line) != std::string::npos; }
  // Polls a state for up to a minute (a loaded machine is slow; the state is what is waited for).
  template <class F>
  bool waitFor(F&& state) {
    for (int i = 0; i < 1200; ++i) {
      if (state()) return true;
      if (!game_->running()) return false;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  Placement placement() {
    Placement p;
    std::string info, extents;
    run("xwininfo -id " + window_, info);
    run("xprop -id " + window_ + " _NET_FRAME_EXTENTS", extents);
    auto field = [&](const char* name) {
      std::smatch m;
      return std::regex_search(info, m, std::regex(std::string(name) + R"(:\s+(-?\d+))")) ? std::stoi(m[1]) : -1;
    };
    p.x = field("Absolute upper-left X");
    p.y = field("Absolute upper-left Y");
    p.w = field("Width");
    p.h = field("Height");
    std::smatch m;
    if (std::regex_search(extents, m, std::regex(R"(= (\d+), (\d+), (\d+), (\d+))"))) {
      p.framed = true;
      p.left = std::stoi(m[1]), p.right = std::stoi(m[2]), p.top = std::stoi(m[3]), p.bottom = std::stoi(m[4]);
    }
    p.text = std::to_string(p.w) + "x" + std::to_string(p.h) + " at " + std::to_string(p.x) + "," +
             std::to_string(p.y) + ", frame " + std::to_string(p.left) + "," + std::to_string(p.right) + "," +
             std::to_string(p.top) + "," + std::to_string(p.bottom);
    return p;
  }
  static bool insideTheScreen(const Placement& p) {
    return p.framed && p.x - p.left >= 0 && p.y - p.top >= 0 && p.x + p.w + p.right <= 1280 &&
           p.y + p.h + p.bottom <= 720;
  }
  static bool fillsTheScreen(const Placement& p) { return p.x == 0 && p.y == 0 && p.w == 1280 && p.h == 720; }

  fs::path dir_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<ChildProcess> game_;
  std::string window_;
};

TEST_F(GameWindowTest, OnA1280x720ScreenTheWholeWindowFitsAndF11SwitchesToFullscreenAndBack) {
  startGame({});
  Placement fitted;
  ASSERT_TRUE(waitFor([&] { return insideTheScreen(fitted = placement()); }))
      << "the window and its frame inside the 1280×720 screen: " << fitted.text << "\n"
      << game_->output();
  // The console keeps its height below the game; the game above it keeps 16:9 (to a pixel of rounding).
  const int game = fitted.h - static_cast<int>(HostConsole::kOpenHeight);
  EXPECT_NEAR(fitted.w * 9, game * 16, 16) << fitted.text;
  EXPECT_GT(fitted.w, 1000) << "and is as large as the screen allows: " << fitted.text;

  ASSERT_TRUE(xdo("key --window " + window_ + " F11"));
  Placement full;
  EXPECT_TRUE(waitFor([&] { return fillsTheScreen(full = placement()); })) << full.text << "\n" << game_->output();
  ASSERT_TRUE(xdo("key --window " + window_ + " F11"));
  Placement back;
  EXPECT_TRUE(waitFor([&] {
    back = placement();
    return back.w == fitted.w && back.h == fitted.h && insideTheScreen(back);
  })) << "F11 again gives back the fitted window: "
      << back.text << " (was " << fitted.text << ")";
}

TEST_F(GameWindowTest, FullscreenFromTheStartFillsTheScreenAndF11LeavesItForTheFittedWindow) {
  startGame({"--fullscreen"});
  Placement full;
  ASSERT_TRUE(waitFor([&] { return fillsTheScreen(full = placement()); })) << full.text << "\n" << game_->output();
  ASSERT_TRUE(xdo("key --window " + window_ + " F11"));
  Placement windowed;
  EXPECT_TRUE(waitFor([&] {
    windowed = placement();
    return !fillsTheScreen(windowed) && insideTheScreen(windowed);
  })) << windowed.text
      << "\n"
      << game_->output();
}

// The real window's events reach the game: minimised, the game says it is away with its game time; restored,
// it is back at the same game time. (What holding means for a level is checked headless, tests/platform/core.)
TEST_F(GameWindowTest, MinimisedAndRestoredTheGameIsAwayAndBackAtTheSameGameTime) {
  startGame({});
  ASSERT_FALSE(has("app: away")) << "in front of the player at the start: " << game_->output();
  ASSERT_TRUE(xdo("windowminimize --sync " + window_));
  ASSERT_TRUE(waitFor([&] { return has("app: away; game time held at "); })) << game_->output();
  ASSERT_TRUE(xdo("windowactivate --sync " + window_));
  ASSERT_TRUE(waitFor([&] { return has("app: back; game time "); })) << game_->output();
  std::smatch away, back;
  const std::string out = game_->output();
  ASSERT_TRUE(std::regex_search(out, away, std::regex(R"(app: away; game time held at ([0-9.]+) s)")));
  ASSERT_TRUE(std::regex_search(out, back, std::regex(R"(app: back; game time ([0-9.]+) s)")));
  EXPECT_EQ(away[1], back[1]) << out;
  EXPECT_GT(std::stod(away[1]), 0) << "the level had run before it was minimised";
  EXPECT_TRUE(game_->running());
}

}  // namespace
}  // namespace rc::test
