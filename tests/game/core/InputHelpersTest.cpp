// The small input components: the marker that follows the finger over the shoot area, the on-screen stick
// and the diagnostic screen-to-world conversion.
#include <gtest/gtest.h>

#include "game/core/Jov_JoyStick.h"
#include "platform/ui/LayoutRect.h"
#include "tests/game/core/CoreFixture.h"

namespace rc::test {
namespace {

using InputHelpers = CoreFixture;

// The strip is centred at (0, 2) and measures 20 × 2, so it covers x from -10 to 10 and y from 1
// to 3. The marker starts at (9, 9), away from all the points used.
TEST_F(InputHelpers, TheDetectMarkerFollowsTheFingerOnlyOverTheShootArea) {
  scene(std::string(kCamera) + R"(,{"name":"Marker","id":"marker","position":[9,9,0]},
      {"name":"Detector","components":[{"type":"Jov_DetectButton","Cursor":"#marker"}]},
      {"name":"ShootStrip","position":[0,2,0],"components":[{"type":"BoxCollider3D","size":[20,2,1]}]})");
  start();
  SceneObject* marker = e().find("Marker");
  world->pointerDown(screenOf({-3, -3}));
  step();
  EXPECT_EQ(marker->placement().position(), (Vec3{9, 9, 0})) << "off the strip nothing moves";
  // The pointer is still down from the press off the strip, so sliding onto it is enough; no new
  // press is needed.
  world->pointerMove(screenOf({1.5f, 2.25f}));
  step();
  EXPECT_NEAR(marker->placement().position().x, 1.5f, 1e-3) << "over the strip the marker follows";
  EXPECT_NEAR(marker->placement().position().y, 2.25f, 1e-3) << "over the strip the marker follows";
  EXPECT_NEAR(marker->placement().position().z, 0, 1e-3) << "on the level plane";
  world->pointerUp(screenOf({1.5f, 2.25f}));
  step();
  // (-1, 2) lies on the strip, so the released pointer is the only reason for the marker to stay.
  world->pointerMove(screenOf({-1, 2}));
  step();
  EXPECT_NEAR(marker->placement().position().x, 1.5f, 1e-3) << "only while the pointer is held";
}

// The value is the finger's offset from the base's centre divided by half the base's size, here
// 100 pixels per axis.
TEST_F(InputHelpers, TheStickPutsItsKnobUnderTheFingerUnclamped) {
  // A 200 × 200 base centred at (300, 200) on a canvas of unit scale; the knob is a child of the base.
  scene(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"StickBase","id":"base","components":[{"type":"LayoutRect","anchorMin":[0,0],"anchorMax":[0,0],
        "anchoredPosition":[300,200],"sizeDelta":[200,200]},{"type":"Image"},
        {"type":"Jov_JoyStick","bgimage":"#base","joystickimage":"#knob"}],
       "children":[{"name":"Knob","id":"knob","components":[{"type":"LayoutRect","sizeDelta":[60,60]},
        {"type":"Image","raycastTarget":false}]}]}]})");
  start();
  auto* stick = e().findObjectOfType<Jov_JoyStick>();
  world->pointerDown({300, 200});
  step();
  EXPECT_EQ(stick->inputvector3, (Vec3{0, 0, 0})) << "a press does nothing";
  // 50 right and 50 down of the centre: (50 / 100, -50 / 100) is (0.5, -0.5).
  world->pointerMove({350, 150});
  step();
  EXPECT_NEAR(stick->inputvector3.x, 0.5f, 1e-4) << "offset in half base sizes";
  EXPECT_NEAR(stick->inputvector3.y, -0.5f, 1e-4) << "offset in half base sizes";
  // 300 to the right is three half sizes, well outside the base, and still gives the full 3.
  world->pointerMove({600, 200});
  step();
  EXPECT_NEAR(stick->inputvector3.x, 3, 1e-4) << "not clamped to the base";
  auto* knob = e().find("Knob")->getComponent<LayoutRect>();
  // Measured from the base's centre: 600 - 300 across and 200 - 200 up. Cursorpos below holds the
  // same place in screen coordinates, (600, 200).
  EXPECT_EQ(knob->anchoredPosition, (Vec2{300, 0})) << "the knob sits under the finger";
  EXPECT_NEAR(stick->Cursorpos.x, 600, 1e-3) << "its position is recorded";
  EXPECT_NEAR(stick->Cursorpos.y, 200, 1e-3) << "its position is recorded";
}

TEST_F(InputHelpers, TheDiagnosticLogsTheConversionOfTheFixedScreenPointEveryFrame) {
  scene(std::string(kCamera) + R"(,{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Probe","id":"probe","components":[{"type":"LayoutRect"},
        {"type":"Jov_Inputsc","myRectT":"#probe"}]}]},{"name":"Blind","components":[{"type":"Jov_Inputsc"}]})");
  start();
  // Drops what was logged during loading, so the counts below belong to the two steps alone.
  world->log().clear();
  step(2);
  // (0, 24) px is (-640/72, (24-360)/72) world units on the camera's view; the rectangle lies at z = 0.
  EXPECT_EQ(world->log().count("(-8.89, -4.67, 0.00)"), 2) << "the converted point, once per frame";
  EXPECT_EQ(world->log().count("True"), 2) << "the conversion worked for the one with a rectangle";
  EXPECT_EQ(world->log().count("False"), 2) << "and failed for the one without";
}

}  // namespace
}  // namespace rc::test
