#pragma once
// Soak: long random play, headless. Starts the game on a simulated host that implements every method and pays
// rewarded videos out a second later, then feeds it random input for as many frames as asked — presses, drags
// and releases anywhere, clicks on the centre of every kind of active widget, held letter keys (the ad
// shortcuts among them), and inbound host messages to every operation a type of the scene registered — and
// loads a random scene of the build list every 10-50 s of play on top of the loads the game makes itself.
// It counts frames, scene loads and the error entries of the log, catches whatever escapes a frame, and
// samples the resident memory at the start, after the warm-up (the first fifth of the frames, when the sprite
// and text caches have filled) and at the end.
//
// Main thread only; one Soak per process at a time (it listens to the process-wide log).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rc::app {

struct SoakReport {
  int64_t frames = 0;
  int sceneLoads = 0;
  std::map<std::string, int> loadsByScene;
  std::map<std::string, int64_t> framesByScene;  // frames played in each scene
  int64_t framesFrozen = 0;                      // frames with game time stopped (a pause panel open)
  int64_t errors = 0;                            // error entries of the log, and exceptions out of a frame
  int64_t warnings = 0;
  std::vector<std::string> firstErrors;  // the first few, with their frame
  std::vector<std::string> firstWarnings;
  int64_t presses = 0, drags = 0, clicks = 0, keys = 0, messages = 0, hostCalls = 0;
  std::set<std::string> widgetsClicked;  // object names
  std::set<std::string> widgetsSeen;     // every active widget there was to click, by object name
  long rssStartKb = 0, rssWarmKb = 0, rssEndKb = 0;
  // (end - warm) / warm, in percent.
  double memoryGrowthPercent() const {
    return rssWarmKb > 0 ? 100.0 * static_cast<double>(rssEndKb - rssWarmKb) / static_cast<double>(rssWarmKb) : 0;
  }
};

class Soak {
public:
  // `assetDir`: a folder with a project.json.
  Soak(std::string assetDir, uint64_t seed);
  // Plays `frames` frames from the project's first scene; `progress` (if set) is called every 100000 frames.
  SoakReport run(int64_t frames, void (*progress)(const SoakReport&) = nullptr);

  // Resident memory of this process in KiB (0 where /proc is missing).
  static long residentKb();

private:
  std::string assetDir_;
  uint64_t random_;
};

}  // namespace rc::app
