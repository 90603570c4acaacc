#pragma once
// Helpers for the publisher panel tests: scenes set up the way the game ships them (the editor set-up run by
// `ricochet author --reset --all` on the scene text), real clicks on a given object's widget, and a clean
// pending-callback record between tests (it is static, shared by the whole game).
#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AuthorCommand.h"
#include "platform/ui/UiSystem.h"
#include "publisher/panels/Quon_PausePanelManager.h"
#include "tests/publisher/ads/AdFixture.h"
#include "tests/support/TestWorld.h"

namespace rc::test {

// `sceneJson` after the editor set-up of every object in it, as `ricochet author --reset --all` writes it.
inline std::string authoredScene(const std::string& sceneJson) {
  namespace fs = std::filesystem;
  fs::path file = fs::temp_directory_path() /
                  ("ricochet-panels-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
  std::ofstream(file) << sceneJson;
  app::AuthorOutcome r = app::authorScene(TestWorld::sourceDir() + "/assets", file.string(), "", app::resetObject);
  EXPECT_EQ(r.exitStatus, 0) << r.message;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  fs::remove(file);
  return text.str();
}

// A scene text with more root objects appended (objects of test-only types, which the author's engine does not
// know). `objects` is a JSON array.
inline std::string withObjects(const std::string& scene, const std::string& objects) {
  auto doc = nlohmann::ordered_json::parse(scene);
  for (auto& o : nlohmann::ordered_json::parse(objects)) doc["objects"].push_back(o);
  return doc.dump();
}

// Down and up at the centre of that object's widget; false when it is not on screen.
inline bool tapObject(TestWorld& w, const SceneObject* o) {
  if (!o) return false;
  auto centre = UiSystem::widgetCenter(*o);
  if (!centre) return false;
  w.tap(*centre);
  return true;
}

inline void clearPendingCallback() {
  Quon_PausePanelManager::GameObjectName = nullptr;
  Quon_PausePanelManager::preGameObjectName.clear();
  Quon_PausePanelManager::MethodName.clear();
  Quon_PausePanelManager::CallBackValue.clear();
}

}  // namespace rc::test
