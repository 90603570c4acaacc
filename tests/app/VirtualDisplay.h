#pragma once
// Test helper: an Xvfb server for window tests, on a display number it picks itself (-displayfd: no race with
// other tests or servers), optionally with a window manager on it; both stopped with the object.
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/ChildProcess.h"

namespace rc::test {

// The screen's size and depth, and whether a window manager (Openbox) runs on it: without one nothing
// minimises, goes fullscreen, takes focus on request or has a frame; with one the window gets all of these as
// on a desktop.
struct VirtualDisplayOptions {
  std::string screen = "1400x900x24";
  bool windowManager = false;
};

class VirtualDisplay {
public:
  explicit VirtualDisplay(const std::filesystem::path& logFile, VirtualDisplayOptions options = {}) {
    using namespace std::chrono_literals;
    std::string xvfb = std::filesystem::exists("/usr/bin/Xvfb") ? "/usr/bin/Xvfb" : "Xvfb";
    server_ = std::make_unique<ChildProcess>(
        // -noreset: an X server with no client left resets itself, and refuses connections while it does; any
        // short-lived client before the game (a probe of the display, an xdotool search) would be such a last
        // client, and the game's window, opened a moment later, would meet a resetting server.
        std::vector<std::string>{xvfb, "-displayfd", "1", "-screen", "0", options.screen, "-nolisten", "tcp",
                                 "-noreset"},
        std::vector<std::string>{}, logFile.string());
    for (int i = 0; i < 1200 && server_->running() && name_.empty(); ++i) {  // 60 s: a last resort
      std::istringstream lines(server_->output());
      for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) name_ = ":" + line;
      if (name_.empty()) std::this_thread::sleep_for(50ms);
    }
    if (options.windowManager && !name_.empty()) startWindowManager(logFile);
  }
  ~VirtualDisplay() {
    if (manager_) {
      manager_->signal(SIGTERM);
      manager_->wait(std::chrono::seconds(5));
    }
    server_->signal(SIGTERM);
    server_->wait(std::chrono::seconds(5));
  }
  // Empty when the server did not start; also when a window manager was asked for and did not start.
  const std::string& name() const { return name_; }
  std::string log() const { return server_->output() + (manager_ ? manager_->output() : std::string()); }

private:
  // Openbox, with its own home beside the log; ready once it runs its start-up command, which it does after
  // it has taken the screen over.
  void startWindowManager(const std::filesystem::path& logFile) {
    using namespace std::chrono_literals;
    const std::filesystem::path home = logFile.parent_path() / "wm-home";
    std::filesystem::create_directories(home);
    manager_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/openbox", "--sm-disable", "--startup", "echo ricochet-wm-ready"},
        std::vector<std::string>{"DISPLAY=" + name_, "HOME=" + home.string(), "XDG_CONFIG_HOME=" + home.string(),
                                 "XDG_CACHE_HOME=" + home.string()},
        (logFile.string() + ".wm"));
    bool ready = false;
    for (int i = 0; i < 600 && manager_->running() && !ready; ++i) {
      ready = manager_->output().find("ricochet-wm-ready") != std::string::npos;
      if (!ready) std::this_thread::sleep_for(50ms);
    }
    if (!ready) name_.clear();
  }

  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> manager_;
  std::string name_;
};

}  // namespace rc::test
