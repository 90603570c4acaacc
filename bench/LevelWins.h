#pragma once
// The shipped levels and their committed wins, for benchmarks that measure a level in play or after its win.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Project.h"

namespace bench {

// Every `LevelN` of assets/project.json, in build order.
inline std::vector<std::string> shippedLevels() {
  std::vector<std::string> out;
  for (const rc::SceneEntry& s : rc::Project::load(std::string(RICOCHET_SOURCE_DIR) + "/assets/project.json").scenes)
    if (s.name.rfind("Level", 0) == 0) out.push_back(s.name);
  return out;
}

// The text of tests/scenarios/levelN-win.json, or empty when the level has none.
inline std::string winScenario(const std::string& level) {
  std::string lower = level;
  lower[0] = 'l';
  std::ifstream in(std::string(RICOCHET_SOURCE_DIR) + "/tests/scenarios/" + lower + "-win.json");
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loads the level and plays its win scenario to the end (the completion panel up, the ragdolls down);
// `loaded` runs once the level is loaded, before the first frame. False with `error` said.
inline bool playWin(rc::Engine& engine, const std::string& level, std::string& error,
                    const std::function<void()>& loaded = {}) {
  auto parsed = rc::app::ScenarioPlayback::parse(winScenario(level), level + " win");
  if (!parsed) {
    error = "no win scenario: " + parsed.error().text();
    return false;
  }
  std::unique_ptr<rc::app::ScenarioPlayback> playback = std::move(*parsed);
  playback->prepare(engine);
  rc::Result<std::string> start = playback->startScene(engine);
  if (!start || !engine.loadSceneNow(*start)) {
    error = "the level does not load";
    return false;
  }
  if (loaded) loaded();
  std::vector<std::string> errors;
  for (int f = 1; f <= playback->frames(); ++f) {
    playback->beforeFrame(engine, f, errors);
    engine.frame(playback->frameTime(f));
  }
  return true;
}

}  // namespace bench
