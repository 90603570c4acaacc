#pragma once
// The scenario runner behind `ricochet run`: plays a scenario (JSON) headless and writes its trace (JSON).
// The formats are documented in docs/scenario-runner.md and kept stable.
#include <string>

namespace rc::app {

struct ScenarioOutcome {
  int exitStatus = 0;   // 0: it ran (problems met on the way are in the trace's "errors"); 2: unusable scenario
  std::string trace;    // the trace JSON (empty when unusable)
  std::string message;  // why it is unusable
};

// `assetDir` empty: the assets folder found as for the other commands.
ScenarioOutcome runScenario(const std::string& scenarioJson, const std::string& source, const std::string& assetDir);

}  // namespace rc::app
