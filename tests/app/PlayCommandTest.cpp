// `ricochet play` in a real window under Xvfb (started here on a display of its own): the game runs, and the
// program exits with status 0 when the window is closed the way a window manager closes it (WM_DELETE_WINDOW),
// on SIGTERM and on SIGINT.
#include <gtest/gtest.h>

// Before Xlib, whose None and Status macros clash with the engine's names.
#include "tests/app/SceneWidgets.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/app/ChildProcess.h"
#include "tests/app/StateFile.h"
#include "tests/app/VirtualDisplay.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Just enough of Xlib, loaded at run time, to find the game's window and ask it to close.
class WindowCloser {
public:
  WindowCloser() {
    lib_ = dlopen("libX11.so.6", RTLD_NOW);
    if (!lib_) return;
    open_ = reinterpret_cast<decltype(open_)>(dlsym(lib_, "XOpenDisplay"));
    close_ = reinterpret_cast<decltype(close_)>(dlsym(lib_, "XCloseDisplay"));
    intern_ = reinterpret_cast<decltype(intern_)>(dlsym(lib_, "XInternAtom"));
    tree_ = reinterpret_cast<decltype(tree_)>(dlsym(lib_, "XQueryTree"));
    fetch_ = reinterpret_cast<decltype(fetch_)>(dlsym(lib_, "XFetchName"));
    free_ = reinterpret_cast<decltype(free_)>(dlsym(lib_, "XFree"));
    send_ = reinterpret_cast<decltype(send_)>(dlsym(lib_, "XSendEvent"));
    flush_ = reinterpret_cast<decltype(flush_)>(dlsym(lib_, "XFlush"));
  }
  ~WindowCloser() {
    if (lib_) dlclose(lib_);
  }
  bool loaded() const { return open_ && close_ && intern_ && tree_ && fetch_ && free_ && send_ && flush_; }

  // Sends WM_DELETE_WINDOW to the top-level window titled `title`. False if there is no such window.
  bool close(const std::string& display, const std::string& title) {
    Display* d = open_(display.c_str());
    if (!d) return false;
    Window found = 0;
    std::function<void(Window)> search = [&](Window w) {
      char* name = nullptr;
      if (fetch_(d, w, &name) && name) {
        if (title == name) found = w;
        free_(name);
      }
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (found || !tree_(d, w, &root, &parent, &children, &count)) return;
      for (unsigned i = 0; i < count && !found; ++i) search(children[i]);
      if (children) free_(children);
    };
    search(DefaultRootWindow(d));
    if (found) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = found;
      e.xclient.message_type = intern_(d, "WM_PROTOCOLS", False);
      e.xclient.format = 32;
      e.xclient.data.l[0] = static_cast<long>(intern_(d, "WM_DELETE_WINDOW", False));
      e.xclient.data.l[1] = CurrentTime;
      send_(d, found, False, NoEventMask, &e);
      flush_(d);
    }
    close_(d);
    return found != 0;
  }

private:
  void* lib_ = nullptr;
  Display* (*open_)(const char*) = nullptr;
  int (*close_)(Display*) = nullptr;
  Atom (*intern_)(Display*, const char*, Bool) = nullptr;
  Status (*tree_)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
  Status (*fetch_)(Display*, Window, char**) = nullptr;
  int (*free_)(void*) = nullptr;
  Status (*send_)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*flush_)(Display*) = nullptr;
};

class PlayCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(dir_);
    display_ = std::make_unique<VirtualDisplay>(dir_ / "xvfb.txt");
    ASSERT_FALSE(display_->name().empty()) << "Xvfb starts on a free display (it is one of the project's packages):\n"
                                           << display_->log();
  }
  void TearDown() override {
    display_.reset();
    fs::remove_all(dir_);
  }
  std::unique_ptr<ChildProcess> startGame() {
    fs::remove(state_.path());  // a game before this one left its lines
    auto p = std::make_unique<ChildProcess>(
        std::vector<std::string>{RICOCHET_PROGRAM, "play", "--scene", "Demo", "--assets",
                                 std::string(RICOCHET_SOURCE_DIR) + "/assets", "--state-out", state_.path().string()},
        std::vector<std::string>{"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy",
                                 "XDG_STATE_HOME=" + (dir_ / "state").string(), leakOptions()},
        (dir_ / "game.txt").string());
    EXPECT_TRUE(p->started()) << RICOCHET_PROGRAM;
    return p;
  }
  // A sanitizer build checks the windowed program for leaks too: the program itself names the one library leak
  // it ignores (app/LeakSuppressions.cpp), so a leak of ours fails these tests.
  static std::string leakOptions() {
    const char* given = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (given ? given : "");
  }
  // Sixty frames of the game have run: it is playing, whatever the machine's load.
  bool playing(ChildProcess& game) {
    return state_.waitFor(game, [](const nlohmann::json& l) { return l["frame"] >= 60; });
  }
  fs::path dir_ = fs::temp_directory_path() / ("ricochet-play-" + std::to_string(::getpid()));
  StateFile state_{dir_ / "state.jsonl"};
  std::unique_ptr<VirtualDisplay> display_;
};

TEST_F(PlayCommandTest, ClosingTheWindowEndsTheGameWithStatusZero) {
  WindowCloser closer;
  ASSERT_TRUE(closer.loaded()) << "libX11 is there (SDL's X11 back end needs it too)";
  auto game = startGame();
  bool closed = false;
  // Once it is playing, close its window.
  ASSERT_TRUE(playing(*game)) << "the game plays:\n" << game->output();
  for (int i = 0; i < 100 && !closed; ++i) {
    closed = closer.close(display_->name(), "Ricochet");
    if (!closed) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(closed) << "the game's window titled Ricochet was found";
  auto st = game->wait(15s);
  EXPECT_TRUE(ChildProcess::exitedWith(st, 0)) << "window closed: " << ChildProcess::describe(st) << "\n"
                                               << game->output();
  // Quiet without -v: the session's log went to the state folder, not to the terminal.
  std::ifstream logFile(dir_ / "state" / "ricochet" / "ricochet.log");
  std::stringstream log;
  log << logFile.rdbuf();
  EXPECT_NE(log.str().find("I "), std::string::npos) << "the session's log is kept:\n" << log.str();
  EXPECT_EQ(game->output().find("INFO:"), std::string::npos) << "no log on the terminal:\n" << game->output();
}

TEST_F(PlayCommandTest, SigtermAndSigintEndTheGameWithStatusZero) {
  for (int sig : {SIGTERM, SIGINT}) {
    auto game = startGame();
    ASSERT_TRUE(playing(*game)) << "the game runs until told to stop:\n" << game->output();
    game->signal(sig);
    auto st = game->wait(15s);
    EXPECT_TRUE(ChildProcess::exitedWith(st, 0)) << "signal " << sig << ": " << ChildProcess::describe(st) << "\n"
                                                 << game->output();
  }
}

// The menu's confirmed exit asks the host activity to close the app ("VeltExit"); the simulated host closes
// the window, so the desktop program really quits from its menu.
TEST_F(PlayCommandTest, TheMenusConfirmedExitQuitsTheProgram) {
  std::string assets = std::string(RICOCHET_SOURCE_DIR) + "/assets";
  WindowPoint exit = widgetCentre(assets, "MainMenu", "ExitButton"), yes = widgetCentre(assets, "MainMenu", "ExitYes");
  ChildProcess game({RICOCHET_PROGRAM, "play", "--scene", "MainMenu", "--assets", assets, "--state-out",
                     state_.path().string(), "--state-watch", "#ExitUi.active"},
                    {"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy", "HOME=" + dir_.string(),
                     "XDG_DATA_HOME=" + (dir_ / "data").string(), leakOptions()},
                    (dir_ / "game.txt").string());
  auto click = [&](WindowPoint p) {
    ChildProcess x({"/bin/sh", "-c",
                    "xdotool search --sync --name '^Ricochet$' mousemove --window %1 " + std::to_string(p.x) + " " +
                        std::to_string(p.y) + " click 1"},
                   {"DISPLAY=" + display_->name()}, (dir_ / "xdo.txt").string());
    return ChildProcess::exitedWith(x.wait(20s), 0);
  };
  ASSERT_TRUE(playing(game)) << game.output();
  ASSERT_TRUE(click(exit)) << game.output();
  ASSERT_TRUE(
      state_.waitFor(game, [](const nlohmann::json& l) { return StateFile::value(l, "#ExitUi.active") == true; }))
      << "the exit button only asks:\n"
      << game.output();
  ASSERT_TRUE(click(yes));
  auto st = game.wait(15s);
  EXPECT_TRUE(ChildProcess::exitedWith(st, 0)) << "confirmed exit: " << ChildProcess::describe(st) << "\n"
                                               << game.output();
}

}  // namespace
}  // namespace rc::test
