#pragma once
// StateReport: what the game in a window is showing, written as it runs for a test or a tool to wait on
// (`ricochet play --state-out FILE --state-watch NAME...`), so that a driver acts when the game has reached a
// state (a panel shown, a level loaded, a second of level time gone) instead of after a guessed wait.
//
// After each frame one JSON line is appended and flushed:
//   {"frame": 42, "scene": "Level1", "levelTime": 0.7, "values": {"#PausePanel.active": false, ...}}
// with the frame count, the active scene, the game time since that scene loaded (seconds) and each watched value
// (WatchedValue.h: null where its object is not there). A line is complete once its newline is written; a reader
// takes the last complete one.
//
// Main thread only; made before the session, fed by the window loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace rc {
class Engine;
}

namespace rc::app {

class StateReport {
public:
  // Opens `path` for writing, emptied; or says why it cannot.
  static Result<std::unique_ptr<StateReport>> open(const std::string& path, std::vector<std::string> watch);

  // After a frame: appends its line. A failed write is logged once and ends the report.
  void afterFrame(Engine& engine);

private:
  StateReport(const std::string& path, std::vector<std::string> watch, std::FILE* file);
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::string path_;
  std::vector<std::string> watch_;
  std::unique_ptr<std::FILE, Closer> file_;
  std::string line_;  // kept between frames: a frame's line reuses its storage
};

}  // namespace rc::app
