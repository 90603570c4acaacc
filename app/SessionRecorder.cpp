/*
 * Collects what happens in a played session and writes it out as a scenario. begin() builds the
 * header text, the event methods append JSON lines and frame() adds durations. finish() joins
 * these in memory and writes them together, so nothing reaches the recording's path before then.
 * Events take their frame numbers from the engine's own counter.
 */
#include "app/SessionRecorder.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/ScenarioRunner.h"
#include "app/TraceParts.h"
#include "platform/core/Engine.h"
#include "platform/core/FileWrite.h"
#include "platform/host/HostInbox.h"
#include "platform/store/SettingsStore.h"

namespace rc::app {

using json = nlohmann::ordered_json;

SessionRecorder::SessionRecorder(std::string path, std::string hostMethods)
    : path_(std::move(path)), hostMethods_(std::move(hostMethods)) {}

void SessionRecorder::begin(Engine& engine, const std::string& scene, uint64_t seed) {
  json settings = json::object();
  if (auto* store = engine.service<SettingsStore>())
    for (const auto& [k, v] : store->values()) settings[k] = v;
  // Ready-made JSON text that finish() inserts as it stands; settings changed later do not show in
  // it.
  header_ = "  \"scene\": " + json(scene).dump() + ",\n  \"seed\": " + std::to_string(seed) +
            ",\n  \"settings\": " + settings.dump() + ",\n";
}

void SessionRecorder::pointer(Engine& engine, const char* kind, Vec2 screen) {
  // Kept on the designed 1280×720 screen, which is the replay's: a window of another size scales.
  Vec2 size = engine.screenSize();
  // A 2560×1440 window gives factors of 0.5, so (1280, 720) is stored as (640, 360). A zero size
  // leaves that coordinate unscaled.
  float sx = size.x > 0 ? 1280.0f / size.x : 1, sy = size.y > 0 ? 720.0f / size.y : 1;
  // Booked to the coming frame, since playback gives input just before a frame runs.
  json e = {{"frame", engine.frameCount() + 1}, {"pointer", kind}, {"screen", {screen.x * sx, screen.y * sy}}};
  events_.push_back(e.dump());
}

void SessionRecorder::keys(Engine& engine, const std::vector<std::string>& held) {
  std::vector<std::string> sorted = held;
  std::sort(sorted.begin(), sorted.end());
  // Sorted first, so the same keys in another order make no event.
  if (sorted == held_) return;
  held_ = sorted;
  json e = {{"frame", engine.frameCount() + 1}, {"keys", sorted}};
  events_.push_back(e.dump());
}

void SessionRecorder::message(Engine& engine, const HostMessage& m) {
  // Delivered at the start of the running frame: the replay posts it just before that frame.
  json e = {{"frame", engine.frameCount()},
            {"message", {{"object", m.object}, {"method", m.method}, {"value", m.value}}}};
  events_.push_back(e.dump());
}

void SessionRecorder::frame(float seconds) { frameTimes_.push_back(seconds); }

Result<void> SessionRecorder::finish(Engine& engine) {
  std::string text = "{\n  \"version\": " + std::to_string(kScenarioVersion) +
                     ",\n  \"recorded\": \"ricochet play\",\n" + header_;
  // The methods go in unquoted, so they must already be JSON text.
  text += "  \"host\": {\"methods\": " + hostMethods_ + "},\n";
  text += "  \"frames\": " + std::to_string(frameTimes_.size()) + ",\n";
  text += "  \"frameTimes\": " + json(frameTimes_).dump() + ",\n";
  text += "  \"input\": [";
  for (size_t i = 0; i < events_.size(); ++i) text += (i ? ",\n    " : "\n    ") + events_[i];
  text += events_.empty() ? "],\n" : "\n  ],\n";
  // Both snapshots read the engine, so the final scene must still be loaded here.
  text += "  \"final\": {\"bodies\": " + bodySnapshot(engine) + ",\n            \"host\": " + hostCallSnapshot(engine) +
          "}\n}\n";

  if (Result<void> written = writeFileReplacing(path_, text); !written)
    return Error(written.error()).under("the recording");
  return {};
}

}  // namespace rc::app
