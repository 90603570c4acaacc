// Hinge joints on the real world: pinned to the world, connected, disabled, strained, added at run time.
#include <algorithm>
#include <cmath>

#include "platform/physics/HingeJoint.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace rc::test {
namespace {

class HingeJointTest : public PhysicsTest {};

TEST_F(HingeJointTest, WithoutConnectedBodyItHoldsAtAWorldPointUntilDisabled) {
  Body& b = ball("Lamp", {0, 0}, 0.25f);
  auto& hinge = b.object().addComponent<HingeJoint>();  // added at run time
  hinge.setAnchor({0, 1});                              // one unit above the lamp's centre
  // At 3 units/s the lamp has energy to rise only about 0.46 units, so it swings below the pin and
  // never goes over the top.
  b.setVelocity({3, 0});                                // swing it

  run(2.0);
  ASSERT_TRUE(hinge.isActive()) << "the joint was made at the first step";
  EXPECT_NEAR(hinge.connectedAnchorWorldPosition().x, 0.0f, 1e-4f) << "pinned where the anchor was";
  EXPECT_NEAR(hinge.connectedAnchorWorldPosition().y, 1.0f, 1e-4f) << "pinned where the anchor was";
  // The pin is a fixed world point and is checked to 1e-4, while the lamp is held to it by the
  // solver, which lets it drift a little, hence the looser 0.02.
  EXPECT_NEAR(Vec2::distance(b.position(), {0, 1}), 1.0f, 0.02f) << "the lamp swings on a radius of 1 about the pin";
  EXPECT_LT(Vec2::distance(hinge.anchorWorldPosition(), {0, 1}), 0.02f) << "its anchor stays on the pin";

  hinge.setEnabled(false);
  EXPECT_FALSE(hinge.isActive()) << "disabling removes the Box2D joint";
  // Where in its swing the lamp is after two seconds is not known, so the fall is measured from
  // the point of release.
  float y = b.position().y;
  run(1.0);
  EXPECT_LT(b.position().y, y - 3.0f) << "released, the lamp falls";
}

TEST_F(HingeJointTest, AnchorWorldPositionsUnderStrain) {
  // A plank hinged at both ends to two hooks; pulling the hooks apart strains both joints.
  Body& hookA = ball("HookA", {-1, 0}, 0.1f, BodyType::Kinematic);
  Body& hookB = ball("HookB", {1, 0}, 0.1f, BodyType::Kinematic);
  Body& plank = ball("Plank", {0, 0}, 0.25f);
  plank.placement().setLocalScale({2, 2, 1});
  auto& left = plank.object().addComponent<HingeJoint>();
  left.setAnchor({-0.5f, 0});  // scaled by 2: one unit left of the centre, on hook A
  left.setConnectedBody(&hookA);
  auto& right = plank.object().addComponent<HingeJoint>();
  right.setAnchor({0.5f, 0});
  right.setConnectedBody(&hookB);
  run(0.5);
  ASSERT_TRUE(left.isActive() && right.isActive()) << "both joined";
  // The plank's right anchor lies at 0.5 times the scale of 2, so at world x = 1. Hook B stands
  // there too, which leaves an offset of 0 in the hook's own frame.
  EXPECT_NEAR(right.connectedAnchor().x, 0.0f, 1e-4f) << "auto-configured onto hook B's origin";
  EXPECT_LT(Vec2::distance(right.anchorWorldPosition(), right.connectedAnchorWorldPosition()), 0.02f)
      << "relaxed, the anchors meet";

  hookB.placement().setPosition({6, 0, 0});  // pull hook B far away by code
  run(0.5);
  Vec2 ownL = left.anchorWorldPosition(), otherL = left.connectedAnchorWorldPosition();
  Vec2 ownR = right.anchorWorldPosition(), otherR = right.connectedAnchorWorldPosition();
  EXPECT_NEAR(otherL.x, -1.0f, 1e-3f) << "left connected anchor: on hook A";
  EXPECT_NEAR(otherR.x, 6.0f, 1e-3f) << "right connected anchor: on hook B, where it was moved";
  EXPECT_NEAR(Vec2::distance(ownL, ownR), 2.0f, 1e-3f) << "the own anchors stay on the plank, 2 units apart";
  EXPECT_NEAR(Vec2::distance(ownL, plank.position()), 1.0f, 1e-3f) << "each one (scaled) unit from its centre";
  float gapL = (ownL - otherL).lengthSquared(), gapR = (ownR - otherR).lengthSquared();
  // The hooks are 7 apart and the plank's anchors 2, so the two gaps add up to at least 5 and the
  // larger is at least 2.5. Squared that is 6.25, well above the 3 asked for, however the solver
  // shares out the strain.
  EXPECT_GT(std::max(gapL, gapR), 3.0f) << "strained: an anchor pair is far apart (a chain would break there)";
  EXPECT_GE(std::sqrt(gapL) + std::sqrt(gapR), 5.0f - 1e-3f)
      << "hooks 7 apart, plank 2 long: together the gaps span at least the 5 units it cannot reach";

  // The strain did not break the joints, so putting the hook back is enough; nothing is joined
  // anew here.
  hookB.placement().setPosition({1, 0, 0});
  run(1.0);
  EXPECT_LT(Vec2::distance(right.anchorWorldPosition(), right.connectedAnchorWorldPosition()), 0.05f)
      << "brought back, the joints hold again";
}

TEST_F(HingeJointTest, FixedConnectedAnchorPullsTheWeightUnderTheRopeEnd) {
  Body& ropeEnd = ball("RopeEnd", {0, 5}, 0.1f, BodyType::Kinematic);
  Body& weight = ball("Weight", {3, 0}, 0.3f);
  auto& hinge = weight.object().addComponent<HingeJoint>();
  // With auto-configuration on, the joint would take the starting offset as its rest position and
  // the weight would stay 3 across and 5 below the rope end. Switched off, the anchor set below
  // counts, and the weight's origin is drawn to 5 - 0.1 = 4.9.
  hinge.setAutoConfigureConnectedAnchor(false);
  hinge.setConnectedBody(&ropeEnd);
  hinge.setConnectedAnchor({0, -0.1f});
  run(3.0);
  EXPECT_NEAR(weight.position().x, 0.0f, 0.05f) << "pulled under the rope end";
  EXPECT_NEAR(weight.position().y, 4.9f, 0.05f) << "0.1 below the rope end's origin";
}

TEST_F(HingeJointTest, LosingTheConnectedBodyLetsGo) {
  Body& top = ball("Top", {0, 5}, 0.2f, BodyType::Kinematic);
  Body& link = ball("Link", {0, 4}, 0.2f);
  auto& hinge = link.object().addComponent<HingeJoint>();
  // No anchor is set, so the link is held at its own origin, and the connected anchor is taken
  // from where it starts, one unit below the top.
  hinge.setConnectedBody(&top);
  run(1.0);
  EXPECT_NEAR(link.position().y, 4.0f, 0.05f) << "hanging from the top";
  // Only the top is destroyed; the hinge belongs to the link's object, so it can still be asked
  // afterwards.
  engine().destroy(top.object());
  run(1.0);
  EXPECT_FALSE(hinge.isActive()) << "no joint to a destroyed body";
  // One second of free fall is about 4.9 units, which takes the link from 4 to about -0.9. A joint
  // that let go noticeably late would leave it above 0.
  EXPECT_LT(link.position().y, 0.0f) << "the link falls once its connected body is gone";
}

TEST_F(HingeJointTest, JointWithoutItsOwnBodyHoldsNothingAndSaysSo) {
  SceneObject& o = object("Loose", {0, 0});
  auto& hinge = o.addComponent<HingeJoint>();
  // Joints are made at a step, not when the component is added, so time has to run before the
  // result is checked.
  run(0.1);
  EXPECT_FALSE(hinge.isActive()) << "no body, no joint";
  EXPECT_TRUE(w.log().contains("HingeJoint on 'Loose' has no Body")) << "the reason is logged";
}

}  // namespace
}  // namespace rc::test
