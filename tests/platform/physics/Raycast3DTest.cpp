// The 3D box ray of the shoot area, cast from the camera through a screen point.
#include "platform/physics/BoxCollider3D.h"
#include "platform/render/Camera.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace rc::test {
namespace {

// Casts rays from a camera at z = -10 at 3D boxes around the level plane and checks which box is
// hit, where and how far away. The constructor sets up the camera, area adds a box, and rayOver
// turns a world point into the ray that a touch over it would produce. The tests then move from a
// single box to overlapping ones that are scaled, turned and disabled.
class Raycast3DTest : public PhysicsTest {
protected:
  Raycast3DTest() {
    SceneObject& cam = engine().createObject("Main Camera");
    cam.placement().setPosition({0, 0, -10});
    camera = &cam.addComponent<Camera>();
    camera->orthographicSize = 5;
  }
  // The camera's ray through the screen pixel over a world point of the level plane.
  Ray3 rayOver(Vec2 world) const {
    // The point goes to a pixel and back into a ray, so an error in either camera conversion would
    // also make these tests miss.
    Vec3 screen = camera->worldToScreen(Vec3(world));
    CameraRay r = camera->screenPointToRay(screen.xy());
    return {r.origin, r.direction};
  }
  BoxCollider3D& area(const std::string& name, Vec3 position, Vec3 size) {
    SceneObject& o = engine().createObject(name);
    o.placement().setPosition(position);
    auto& b = o.addComponent<BoxCollider3D>();
    b.setSize(size);
    return b;
  }
  Camera* camera = nullptr;
};

TEST_F(Raycast3DTest, ScreenPointFindsTheBoxUnderItAndMissesBesideIt) {
  // Sizes are full extents: the box covers x 0 to 4, y 0 to 2 and z -0.5 to 0.5.
  area("ShootArea", {2, 1, 0}, {4, 2, 1});
  RaycastHit3D hit;
  ASSERT_TRUE(physics().raycast3D(rayOver({3.5f, 1.5f}), hit)) << "the touch lies over the shoot area";
  EXPECT_EQ(hit.object()->name(), "ShootArea") << "the box under the touch";
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f) << "entered through its front face";
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f) << "the front face looks at the camera";
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f) << "from the camera's plane at z = -10";

  EXPECT_FALSE(physics().raycast3D(rayOver({4.2f, 1.5f}), hit)) << "just right of the box";
  EXPECT_FALSE(physics().raycast3D(rayOver({2, -0.2f}), hit)) << "just below it";
  // The same hit object was filled by the successful cast above, so an empty collider shows that a
  // miss clears old results.
  EXPECT_EQ(hit.collider, nullptr) << "a miss leaves the hit empty";
}

TEST_F(Raycast3DTest, NearestBoxWinsAndPlacementTurnsAndScalesIt) {
  area("Back", {0, 0, 2}, {10, 10, 1});
  BoxCollider3D& front = area("ShootFront", {0, 0, 0}, {1, 1, 1});
  RaycastHit3D hit;
  ASSERT_TRUE(physics().raycast3D(rayOver({0, 0}), hit)) << "two boxes lie on the ray";
  EXPECT_EQ(hit.object()->name(), "ShootFront") << "the nearest one";

  front.object().placement().setLocalScale({4, 1, 1});  // now spans x -2..2
  ASSERT_TRUE(physics().raycast3D(rayOver({1.8f, 0}), hit)) << "scaled, the box reaches x = 1.8";
  EXPECT_EQ(hit.object()->name(), "ShootFront") << "the scaled front box";
  front.object().placement().setEulerAngles({0, 0, 90});  // turned: now spans y -2..2, x -0.5..0.5
  ASSERT_TRUE(physics().raycast3D(rayOver({0, 1.8f}), hit)) << "turned, it reaches y = 1.8";
  EXPECT_EQ(hit.object()->name(), "ShootFront") << "the turned front box";
  ASSERT_TRUE(physics().raycast3D(rayOver({1.8f, 0}), hit)) << "the back box is still there";
  EXPECT_EQ(hit.object()->name(), "Back") << "turned away, the front box no longer covers x = 1.8";

  front.setEnabled(false);
  ASSERT_TRUE(physics().raycast3D(rayOver({0, 0}), hit)) << "the back box remains";
  EXPECT_EQ(hit.object()->name(), "Back") << "a disabled box is not tested";
  // The back box's front face is at z = 1.5, a distance of 11.5, while a 5-unit ray ends at z =
  // -5.
  EXPECT_FALSE(physics().raycast3D(rayOver({0, 0}), hit, 5.0f)) << "the back box lies beyond a 5-unit ray";
}

}  // namespace
}  // namespace rc::test
