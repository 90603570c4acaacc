#pragma once
// Test helper: an Xvfb server for window tests, on a display number it picks itself (-displayfd: no race with
// other tests or servers); stopped with the object.
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/ChildProcess.h"

namespace rc::test {

class VirtualDisplay {
public:
  explicit VirtualDisplay(const std::filesystem::path& logFile) {
    using namespace std::chrono_literals;
    std::string xvfb = std::filesystem::exists("/usr/bin/Xvfb") ? "/usr/bin/Xvfb" : "Xvfb";
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{xvfb, "-displayfd", "1", "-screen", "0", "1400x900x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, logFile.string());
    for (int i = 0; i < 200 && server_->running() && name_.empty(); ++i) {
      std::istringstream lines(server_->output());
      for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) name_ = ":" + line;
      if (name_.empty()) std::this_thread::sleep_for(50ms);
    }
  }
  ~VirtualDisplay() {
    server_->signal(SIGTERM);
    server_->wait(std::chrono::seconds(5));
  }
  const std::string& name() const { return name_; }
  std::string log() const { return server_->output(); }

private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

}  // namespace rc::test
