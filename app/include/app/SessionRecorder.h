#pragma once
// SessionRecorder: what a window session received — every pointer and key event and inbound host message
// with the frame it reached the game in, and each frame's time — kept so that the session replays exactly.
// `ricochet play --record FILE` makes one; finish() writes it as a scenario file (docs/scenario-runner.md,
// "Recordings") that `ricochet run` plays headless and `ricochet replay` plays in a window.
//
// Why frame times are recorded: a window's frames last as long as the display and the machine make them, and
// the game's physics steps, timers and host replies follow the time each frame advances; replaying the same
// times in the same order with the same input at the same frames reproduces the session.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace rc {
class Engine;
struct HostMessage;
}  // namespace rc

namespace rc::app {

class SessionRecorder {
public:
  // `hostMethods`: the simulated host's methods, as the scenario's host.methods JSON ("contract", "all" or a list).
  SessionRecorder(std::string path, std::string hostMethods);

  // The session starts: its first scene, the seed given to the engine's random source, and the settings the
  // store holds (the replay starts from the same ones). Before the first frame.
  void begin(Engine& engine, const std::string& scene, uint64_t seed);
  // A pointer event ("down", "move", "up") at engine screen pixels, given before the next frame runs.
  void pointer(Engine& engine, const char* kind, Vec2 screen);
  // The keys held now, just after a key went down or up (recorded only when they changed). A tap between two
  // frames is two events at the same frame, [key] then [], which the replay applies in order: a press.
  void keys(Engine& engine, const std::vector<std::string>& held);
  // A host message being delivered in the current frame.
  void message(Engine& engine, const HostMessage& message);
  // The frame about to run advances `seconds`.
  void frame(float seconds);
  // Writes the file, with the final pose of every body and every host call the game made, for the replay to
  // compare with; or says why it could not.
  Result<void> finish(Engine& engine);

  int frames() const { return static_cast<int>(frameTimes_.size()); }

private:
  std::string path_;
  std::string hostMethods_;
  std::string header_;  // scene, seed, settings: JSON members
  std::vector<float> frameTimes_;
  std::vector<std::string> events_;  // one JSON object per event, in order
  std::vector<std::string> held_;
};

}  // namespace rc::app
