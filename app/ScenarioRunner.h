#pragma once
// The scenario runner behind `ricochet run`: plays a scenario (JSON) headless and writes its trace (JSON).
// The formats are documented in docs/scenario-runner.md and kept stable. A recording made by
// `ricochet play --record` is a scenario too (with a version, per-frame times and the final state), and
// `ricochet replay` plays one in a window through the same ScenarioPlayback.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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

// A parsed scenario, fed into an engine frame by frame. Made by parse(); used by the runner and by the
// window replay. Main thread.
class ScenarioPlayback {
public:
  // Parses `text`; null with `error` set (naming `source` and the line where it can) when it is unusable.
  static std::unique_ptr<ScenarioPlayback> parse(const std::string& text, const std::string& source, std::string& error);
  ~ScenarioPlayback();

  // Seeds the engine's random source, installs the scenario's simulated host and puts its settings into the
  // engine's (fresh) settings store. Before the first scene loads.
  void prepare(Engine& engine);
  // The scene to start in, or "" with `error` set when the build list has no such scene.
  std::string startScene(Engine& engine, std::string& error) const;
  // The scene's name when the scenario names one, "" when it gives a build index.
  std::string sceneName() const;
  int frames() const;
  // Seconds the given frame (1-based) advances: the recorded time for recordings, else the fixed dt.
  float frameTime(int frame) const;
  // Gives the engine the input of `frame` (1-based), just before that frame runs. Problems go to `errors`.
  void beforeFrame(Engine& engine, int frame, std::vector<std::string>& errors);
  // Problems with events that were never given (after the last frame).
  void finish(std::vector<std::string>& errors) const;

  struct Data;

private:
  friend ScenarioOutcome runScenario(const std::string&, const std::string&, const std::string&, const RunOptions&);
  explicit ScenarioPlayback(std::unique_ptr<Data> data);
  std::unique_ptr<Data> d_;
};

// Every body of the loaded scenes as [path, x, y, degrees], in scene order: what a replay must reproduce.
// The path is the object's name with its parents' ("Ragdoll/Torso"). JSON text (an array).
std::string bodySnapshot(Engine& engine);
// Every call the game made of the simulated host, as the trace's "host" lists them: a replay makes the same
// calls at the same frames. JSON text (an array; empty when the host is not the simulated one).
std::string hostCallSnapshot(Engine& engine);

}  // namespace rc::app
