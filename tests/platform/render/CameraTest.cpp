// The orthographic camera: screen pixels (origin bottom-left) ↔ world, the main camera's choice, the touch ray.
#include <gtest/gtest.h>

#include "platform/core/Placement.h"
#include "platform/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// Sets up small worlds without the project or the game's types, so that the camera tests depend
// only on the scenes they load. One test converts points between screen and world in both
// directions and checks the ray through a pixel. The other narrows a set of cameras down to the
// main one by depth, permission and active state, and then removes the candidates step by step.
TestWorldOptions bare() {
  TestWorldOptions o;
  o.loadProject = false;
  o.gameTypes = false;
  return o;
}

TEST(CameraTest, ConvertsBetweenScreenPixelsAndWorldBothWays) {
  TestWorld w(bare());
  w->setScreenSize({1280, 720});
  w.load(R"({"objects":[{"name":"Main Camera","position":[2,1,-10],
              "components":[{"type":"Camera","orthographicSize":5}]}]})");
  Camera* cam = Camera::main(w.engine());
  ASSERT_NE(cam, nullptr) << "the scene's camera is the main camera";
  // The view is twice the orthographic size high, so 720 / (2 * 5) = 72.
  EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 72) << "720 px over a view 10 units high";

  struct Case {
    const char* what;
    Vec3 world;
    Vec3 screen;
  };
  // Half the view's width is 640 / 72, written as 1280 / 144, or about 8.89 units. Its half height
  // is 5, so with the camera at (2, 1) the bottom edge is at y = -4 and the top at y = 6. Screen z
  // is measured from the camera at z = -10, so world z = 5 gives 15.
  const Case cases[] = {
      {"the camera's axis is the screen centre", {2, 1, 0}, {640, 360, 10}},
      {"bottom-left corner", {2 - 1280.0f / 144, -4, 0}, {0, 0, 10}},
      {"top-right corner", {2 + 1280.0f / 144, 6, 0}, {1280, 720, 10}},
      {"y up: one unit up is 72 px up", {2, 2, 0}, {640, 432, 10}},
      {"depth is the distance in front", {2, 1, 5}, {640, 360, 15}},
  };
  for (const Case& c : cases) {
    Vec3 s = cam->worldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2) << c.what;
    EXPECT_NEAR(s.y, c.screen.y, 1e-2) << c.what;
    EXPECT_NEAR(s.z, c.screen.z, 1e-4) << c.what;
    // The way back starts from the row's expected pixel, not from s, so errors in the two
    // directions cannot cancel out.
    Vec3 back = cam->screenToWorld(c.screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-3) << c.what << " (back to world)";
    EXPECT_NEAR(back.y, c.world.y, 1e-3) << c.what << " (back to world)";
    EXPECT_NEAR(back.z, c.world.z, 1e-4) << c.what << " (back to world)";
  }
  // The aiming code's rule: screen to world at depth 0, plus 10 in z, lands on the level plane.
  Vec3 aim = cam->screenToWorld({100, 200, 0}) + Vec3{0, 0, 10};
  EXPECT_NEAR(aim.z, 0, 1e-5) << "the camera sits 10 units in front of the level";

  // Pixel x = 640 is the middle of the screen, which is the camera's x of 2. Pixel y = 0 is the
  // bottom edge, at 1 - 5 = -4.
  CameraRay ray = cam->screenPointToRay({640, 0});
  EXPECT_NEAR(ray.origin.x, 2, 1e-4) << "the ray starts under the pointer";
  EXPECT_NEAR(ray.origin.y, -4, 1e-4) << "the ray starts under the pointer";
  EXPECT_NEAR(ray.origin.z, -10, 1e-4) << "at the camera's plane";
  EXPECT_EQ(ray.direction, (Vec3{0, 0, 1})) << "looking into the level";
  EXPECT_NEAR(ray.at(10).z, 0, 1e-5) << "10 units along the ray is the level plane";

  w->setScreenSize({640, 360});
  // The camera was not touched, so the scale must follow the new screen size: 360 / 10 = 36.
  EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 36) << "a smaller window shows the same world, smaller";
  EXPECT_NEAR(cam->viewSize().y, 10, 1e-4) << "the view height is twice the orthographic size";
}

TEST(CameraTest, MainCameraIsTheLowestDepthActiveOneThatMayBeMain) {
  TestWorld w(bare());
  // C and D have lower depths than B but are excluded for different reasons: C may not be main,
  // and D's object is inactive. That leaves B at 1 ahead of A at 3.
  w.load(R"({"objects":[
      {"name":"A","components":[{"type":"Camera","depth":3}]},
      {"name":"B","components":[{"type":"Camera","depth":1}]},
      {"name":"C","components":[{"type":"Camera","depth":-5,"isMain":false}]},
      {"name":"D","active":false,"components":[{"type":"Camera","depth":-9}]}]})");
  Camera* cam = Camera::main(w.engine());
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->name(), "B") << "lowest depth among the active cameras that may be main";
  cam->setEnabled(false);
  ASSERT_NE(Camera::main(w.engine()), nullptr);
  EXPECT_EQ(Camera::main(w.engine())->name(), "A") << "a disabled camera is skipped";
  // The empty scene takes away A as well. The main camera is looked up afresh here, since cam
  // belonged to the scene that was replaced.
  w.load(R"({"objects":[]})");
  EXPECT_EQ(Camera::main(w.engine()), nullptr) << "no camera: none";
}

}  // namespace
}  // namespace rc::test
