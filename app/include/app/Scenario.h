#pragma once
// Scenario: a scenario or recording file read into what the playback needs (docs/scenario-runner.md has the
// format). parseScenario checks the whole file and names the first problem it meets, with the file and, for an
// input event, its line.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Math.h"
#include "platform/host/SimulatedHost.h"

namespace rc::app {

// A scenario that cannot be played, thrown inside the reader (a LoadError, so its error() is what
// ScenarioPlayback::parse answers); what() is the message the runner prints.
class UnusableScenario : public LoadError {
public:
  using LoadError::LoadError;
};

struct InputEvent {
  int frame = 0;
  enum class Kind { Pointer, Click, Keys, Message } kind = Kind::Pointer;
  std::string pointer;  // down | move | up
  bool world = false;
  Vec2 at;
  std::string object;  // click target, message object
  std::vector<std::string> keys;
  std::string method, value;
};

struct Scenario {
  std::string scene;
  int sceneIndex = 0;
  bool sceneByName = false;
  int frames = 600;
  float dt = 1.0f / 60;
  uint64_t seed = 0;
  std::map<std::string, int> settings;
  SimulatedHostConfig host;
  std::vector<InputEvent> input;
  std::vector<std::string> watch;
  int version = 0;                // 0: a plain scenario; 1..: a recording of that format version
  std::vector<float> frameTimes;  // recordings: each frame's seconds (empty: dt for every frame)
  bool bodies = false;            // the trace lists every body's final pose
  bool hasFinal = false;          // a recording's final state, to compare the replay's with
  nlohmann::ordered_json finalBodies;
  bool hasFinalHost = false;  // a recording's host calls, to compare the replay's with
  nlohmann::ordered_json finalHost;
};

// Reads `text` (named `source` in messages); throws UnusableScenario naming the first problem.
Scenario parseScenario(const std::string& text, const std::string& source);

}  // namespace rc::app
