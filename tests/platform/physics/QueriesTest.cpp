// Ray casts, circle casts and overlap probes against the real world.
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace rc::test {
namespace {

// Casts rays and circles at three unit boxes in a row on the x axis and checks what is found,
// where and at what distance. The boxes cover x from 1.5 to 2.5, 4.5 to 5.5 and 7.5 to 8.5, and
// the expected numbers follow from those faces. No test here steps the world, so colliders and
// layer changes must be visible to the very next query.
class QueriesTest : public PhysicsTest {
protected:
  QueriesTest() {
    box("Near", {2, 0}, {1, 1});
    box("Middle", {5, 0}, {1, 1});
    box("Far", {8, 0}, {1, 1});
  }
};

TEST_F(QueriesTest, RayHitsTheNearestCollider) {
  RaycastHit hit = physics().raycast({0, 0}, {1, 0}, 20);
  ASSERT_TRUE(hit) << "three boxes lie on the ray";
  EXPECT_EQ(hit.object()->name(), "Near") << "the first one along the ray";
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f) << "at its left face";
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f) << "facing the ray";
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f) << "distance from the origin";
  EXPECT_EQ(hit.bodyObject(), hit.object()) << "a static collider is its own body object";

  // Near's face is at 1.5, so a length of 1.4 stops 0.1 short of it.
  EXPECT_FALSE(physics().raycast({0, 0}, {1, 0}, 1.4f)) << "the ray is as long as asked, no longer";
  EXPECT_FALSE(physics().raycast({0, 0}, {-1, 0}, 20)) << "nothing behind the origin";
  EXPECT_FALSE(physics().raycast({0, 0}, {0, 0}, 20)) << "a zero direction finds nothing";
}

TEST_F(QueriesTest, RayStartingInsideAColliderSkipsIt) {
  // The origin is Near's centre. The next face is Middle's at 4.5, which gives the distance of 2.5
  // checked below.
  RaycastHit hit = physics().raycast({2, 0}, {1, 0}, 20);
  ASSERT_TRUE(hit) << "the ray leaves Near and goes on";
  EXPECT_EQ(hit.object()->name(), "Middle") << "the collider the ray starts in is not reported";
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f) << "distance to Middle's left face";

  // A circle the ray starts in is skipped too.
  ball("Walker", {0, 3}, 0.5f, BodyType::Kinematic);
  // The ray runs from the circle's centre down to y = 1 at x = 0, where no other collider lies, so
  // any hit could only be the walker itself.
  EXPECT_FALSE(physics().raycast({0, 3}, {0, -1}, 2)) << "a walker's own circle does not stop its ground ray";
}

TEST_F(QueriesTest, TriggersAndMasksFilterRays) {
  BoxCollider& zone = box("Zone", {1, 0}, {0.5f, 3}, true);
  // The zone covers x from 0.75 to 1.25, in front of Near's face at 1.5, so it wins whenever it is
  // not filtered out.
  EXPECT_EQ(physics().raycast({0, 0}, {1, 0}).object()->name(), "Zone") << "rays hit triggers by default";
  QueryOptions noTriggers;
  noTriggers.hitTriggers = false;
  EXPECT_EQ(physics().raycast({0, 0}, {1, 0}, 20, noTriggers).object()->name(), "Near") << "unless told not to";
  // The next cast uses the default options again, so triggers count and only the layer can hide
  // the zone.
  zone.object().setLayer(2);
  EXPECT_EQ(physics().raycast({0, 0}, {1, 0}).object()->name(), "Near")
      << "the default mask leaves out layer 2 (Ignore Raycast)";
}

TEST_F(QueriesTest, CircleCastAtDistanceZeroIsAnOverlapProbe) {
  // The circle's bottom is at 0.9 - 0.5 = 0.4, below Middle's top at 0.5. With distance 0 there is
  // no sweep, only a test at the start position.
  RaycastHit hit = physics().circleCast({5, 0.9f}, 0.5f, {0, 1}, 0);
  ASSERT_TRUE(hit) << "the circle reaches 0.1 into Middle's top";
  EXPECT_EQ(hit.object()->name(), "Middle") << "the overlapping collider";
  EXPECT_FLOAT_EQ(hit.distance, 0.0f) << "an overlap is at distance 0";
  EXPECT_NEAR(hit.point.y, 0.5f, 0.02f) << "the nearest point on Middle (its top face)";
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << "the normal points from the surface toward the centre";

  EXPECT_FALSE(physics().circleCast({5, 10}, 0.5f, {0, 1}, 0)) << "nothing overlaps in empty space";
  // Here the bottom is at 0.55, a gap of 0.05, so the probe must not report colliders that are
  // merely close.
  EXPECT_FALSE(physics().circleCast({5, 1.05f}, 0.5f, {0, 1}, 0)) << "a circle just clear of the top finds nothing";
  // The circle never reaches the box's outline, so a test against the faces alone would miss it.
  EXPECT_EQ(physics().overlapCircle({5, 0}, 0.1f)->object().name(), "Middle")
      << "a circle wholly inside a collider overlaps it";
}

TEST_F(QueriesTest, CircleCastSweepsToTheFirstCollider) {
  RaycastHit hit = physics().circleCast({0, 0}, 0.5f, {1, 0}, 20);
  ASSERT_TRUE(hit) << "the swept circle meets Near";
  EXPECT_EQ(hit.object()->name(), "Near") << "the first collider met";
  EXPECT_NEAR(hit.distance, 1.0f, 0.02f) << "the circle touches Near's face (1.5) when its centre is at 1.0";
  EXPECT_NEAR(hit.point.x, 1.5f, 0.02f) << "the touching point is on the face";
  EXPECT_NEAR(hit.centroid.x, 1.0f, 0.02f) << "the circle's centre at the hit";
}

TEST_F(QueriesTest, OverlapCircleAllListsEveryOverlap) {
  // Near ends at 2.5 and Middle begins at 4.5, both 1.0 from the centre, so radius 1.1 reaches
  // both and 0.9 reaches neither. Far is 4 units away.
  auto found = physics().overlapCircleAll({3.5f, 0}, 1.1f);
  ASSERT_EQ(found.size(), 2u) << "Near's right face and Middle's left face are 1.0 from the centre";
  // Both boxes are equally far from the centre, so distance could not decide this order.
  EXPECT_EQ(found[0]->object().name(), "Near") << "in creation order";
  EXPECT_EQ(found[1]->object().name(), "Middle") << "in creation order";
  EXPECT_TRUE(physics().overlapCircleAll({3.5f, 0}, 0.9f).empty()) << "a smaller circle touches neither";
}

TEST_F(QueriesTest, EdgeAndPolygonCollidersAreHit) {
  auto& edge = object("Slope", {0, -3}).addComponent<EdgeCollider>();
  // Points are local to the object at y = -3. At x = 1 the rising span has local height 1, so both
  // rays below should meet it at y = -2.
  ASSERT_TRUE(edge.setPoints({{-2, 0}, {0, 0}, {2, 2}})) << "a valid line";
  RaycastHit down = physics().raycast({1, 5}, {0, -1}, 20);
  ASSERT_TRUE(down) << "the ray meets the edge's rising span";
  EXPECT_EQ(down.object()->name(), "Slope") << "the edge collider";
  EXPECT_NEAR(down.point.y, -2.0f, 1e-3f) << "on the span from (0,0) to (2,2), shifted down by 3";
  RaycastHit up = physics().raycast({1, -6}, {0, 1}, 20);
  ASSERT_TRUE(up) << "an edge is solid from below too";
  EXPECT_NEAR(up.point.y, -3.0f + 1.0f, 1e-3f) << "the same span, from the other side";

  auto& tri = object("Wedge", {0, 6}).addComponent<PolygonCollider>();
  // The tip is at local (0, 1) on an object at y = 6, which puts it at y = 7, right under the ray.
  ASSERT_TRUE(tri.setPoints({{-1, 0}, {1, 0}, {0, 1}})) << "a valid triangle";
  RaycastHit h = physics().raycast({0, 10}, {0, -1}, 20);
  ASSERT_TRUE(h) << "the ray meets the wedge's tip";
  EXPECT_NEAR(h.point.y, 7.0f, 0.02f) << "the tip of the triangle";
  // A scene file with these points fails to load, whereas this call reports the refusal through
  // its return value, so callers have to check it.
  EXPECT_FALSE(tri.setPoints({{0, 0}, {1, 0}, {2, 0}})) << "collinear points are refused at run time";
}

}  // namespace
}  // namespace rc::test
