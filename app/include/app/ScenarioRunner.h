#pragma once
// The scenario runner behind `ricochet run`: plays a scenario (JSON) headless and writes its trace (JSON).
// The formats are documented in docs/scenario-runner.md and kept stable. A recording made by
// `ricochet play --record` is a scenario too (with a version, per-frame times and the final state), and
// `ricochet replay` plays one in a window through the same ScenarioPlayback.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/ScenarioPlayback.h"

namespace rc {
class Engine;
}

namespace rc::app {

// The newest scenario version this build reads (recordings carry theirs; plain scenarios may omit it).
inline constexpr int kScenarioVersion = 1;
// The largest scenario or recording file read (an hour's recording is a few megabytes).
inline constexpr size_t kMaxScenarioBytes = 64u << 20;

struct ScenarioOutcome {
  // 0: it ran (problems met on the way are in the trace's "errors"); 1: the scenario, the assets or the project
  // cannot be used; 2: the scenario names a scene the build list does not hold.
  int exitStatus = 0;
  std::string trace;    // the trace JSON (empty when unusable)
  std::string message;  // why it is unusable
};

struct RunOptions {
  // Adds "timing" to the trace: each frame's wall time and a summary (see docs/scenario-runner.md). The trace
  // is then no longer the same from run to run.
  bool timing = false;
};

// `assetDir` empty: the assets folder found as for the other commands.
ScenarioOutcome runScenario(const std::string& scenarioJson, const std::string& source, const std::string& assetDir,
                            const RunOptions& options = {});

}  // namespace rc::app
