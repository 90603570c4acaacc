#pragma once
// ScenarioPlayback: a scenario or a recording given to an engine frame by frame — the headless runner's and the
// window replay's shared part.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace rc {
class Engine;
}

namespace rc::app {

struct InputEvent;
struct Scenario;

// A parsed scenario, fed into an engine frame by frame. Made by parse(); used by the runner and by the
// window replay. Main thread.
class ScenarioPlayback {
public:
  // Parses `text`; or says why it is unusable (naming `source` and the line where it can).
  static Result<std::unique_ptr<ScenarioPlayback>> parse(const std::string& text, const std::string& source);
  ~ScenarioPlayback();

  // Seeds the engine's random source, installs the scenario's simulated host and puts its settings into the
  // engine's (fresh) settings store. Before the first scene loads.
  void prepare(Engine& engine);
  // The scene to start in, or why the build list has no such scene.
  Result<std::string> startScene(Engine& engine) const;
  // The scene's name when the scenario names one, "" when it gives a build index.
  std::string sceneName() const;
  int frames() const;
  // Seconds the given frame (1-based) advances: the recorded time for recordings, else the fixed dt.
  float frameTime(int frame) const;
  // Gives the engine the input of `frame` (1-based), just before that frame runs. Problems go to `errors`.
  void beforeFrame(Engine& engine, int frame, std::vector<std::string>& errors);
  // Problems with events that were never given (after the last frame).
  void finish(std::vector<std::string>& errors) const;

  // What was read from the file.
  const Scenario& scenario() const;

  struct Data;

private:
  explicit ScenarioPlayback(std::unique_ptr<Data> data);
  // One event of the frame it is due in.
  void give(Engine& engine, const InputEvent& event, std::vector<std::string>& errors);
  std::unique_ptr<Data> d_;
};

}  // namespace rc::app
