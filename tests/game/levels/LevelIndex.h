#pragma once
// Test helper: a scene's build index, read from the shipped project file, so level tests follow the scene
// list as levels are added.
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "tests/support/TestWorld.h"

namespace rc::test {

inline int buildIndexOf(const std::string& scene) {
  std::ifstream in(TestWorld::sourceDir() + "/assets/project.json");
  nlohmann::json project = nlohmann::json::parse(in);
  const auto& scenes = project["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i]["name"] == scene) return static_cast<int>(i);
  return -1;
}

}  // namespace rc::test
