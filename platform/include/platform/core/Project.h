#pragma once
// Project: the game-wide configuration of assets/project.json — the scene build list, physics layers and
// their collision matrix, the fixed step, gravity, the UI reference resolution and free-form settings.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace rc {

struct SceneEntry {
  std::string name;  // "MainMenu", "Level1"
  std::string file;  // relative to assets/, e.g. "scenes/MainMenu.json"
};

class Project {
public:
  std::vector<SceneEntry> scenes;            // the build list: index = build index
  std::array<std::string, 32> layerNames{};  // layer 0 is "Default"
  std::array<uint32_t, 32> collisionMask{};  // bit j of [i]: layers i and j collide
  float fixedStep = 0.02f;                   // seconds
  Vec2 gravity{0, -9.81f};                   // units / s²
  // Solver passes per physics step: more make long joint chains and heavy loads hold, at a cost per step.
  int velocityIterations = 8;           // 1..100
  int positionIterations = 3;           // 1..100
  Vec2 referenceResolution{1280, 720};  // pixels, for the UI scaler
  Value settings;                       // object: "font", "emailDomain", ...

  Project();  // every layer collides with every layer, no scenes

  // Loads from a JSON file; throws LoadError naming the file and the entry on any problem.
  static Project load(const std::string& path);
  static Project parse(std::string_view json, const std::string& sourceName);

  int sceneIndex(std::string_view name) const;  // -1 when not in the list
  const SceneEntry* scene(int index) const;
  int layerIndex(std::string_view name) const;  // -1 when unknown
  bool collides(int a, int b) const { return (collisionMask[a & 31] >> (b & 31)) & 1u; }
  void setCollides(int a, int b, bool on);
  std::string setting(std::string_view key, std::string_view fallback = {}) const;
};

}  // namespace rc
