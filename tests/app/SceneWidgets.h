#pragma once
// Test helper for window tests: where a widget's centre is in window pixels (origin top-left) on the
// 1280×720 game screen, read from the scene as the game lays it out, so that clicks follow the scenes when
// their layout changes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/ProgramSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutRect.h"

namespace rc::test {

struct WindowPoint {
  int x = 0, y = 0;
};

inline WindowPoint widgetCentre(const std::string& assets, const std::string& scene, const std::string& object) {
  PlatformOptions options;
  options.settingsPath =
      (std::filesystem::temp_directory_path() / ("ricochet-widgets-" + std::to_string(::getpid()) + ".db")).string();
  auto engine = app::makeEngine(assets, true, {1280, 720}, options);
  EXPECT_TRUE(engine->loadSceneNow(scene)) << scene;
  for (int i = 0; i < 3; ++i) engine->frame(1.0f / 60);
  SceneObject* o = engine->findIncludingInactive(object);
  EXPECT_TRUE(o) << scene << " has " << object;
  Rect r = o ? LayoutRect::screenRectOf(*o) : Rect{};
  engine.reset();
  std::filesystem::remove(options.settingsPath);
  return {static_cast<int>(r.x + r.w / 2), static_cast<int>(720 - (r.y + r.h / 2))};
}

}  // namespace rc::test
