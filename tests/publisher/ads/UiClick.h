#pragma once
// Clicks a widget of a test world the way a finger does: down and up at the centre of its object's UI rectangle.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace rc::test {

// True when the object exists, is shown under an active canvas and was tapped.
inline bool clickWidget(TestWorld& w, const std::string& objectName) {
  SceneObject* o = w->find(objectName);
  if (!o) return false;
  auto centre = UiSystem::widgetCenter(*o);
  if (!centre) return false;
  w.tap(*centre);
  return true;
}

}  // namespace rc::test
