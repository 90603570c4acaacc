// Bodies on the real world: type switches, mass, forces, and placements kept in step with bodies.
#include "tests/platform/physics/PhysicsFixture.h"

namespace rc::test {
namespace {

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, KinematicBodyMadeDynamicFalls) {
  Body& b = ball("Part", {0, 5}, 0.5f, BodyType::Kinematic);
  run(1.0);
  EXPECT_NEAR(b.position().y, 5.0f, 1e-4f) << "a kinematic body ignores gravity";
  b.setType(BodyType::Dynamic);
  run(1.0);
  EXPECT_LT(b.position().y, 5.0f - 4.0f) << "made dynamic it falls about g/2 in the first second";
  EXPECT_NEAR(b.placement().position().y, b.position().y, 1e-4f) << "the placement follows the body";
}

TEST_F(BodyTest, MassSetAtRunTimeIsTheBodysMass) {
  Body& b = ball("Steel", {0, 0}, 0.5f, BodyType::Kinematic);
  b.setMass(500);
  b.setType(BodyType::Dynamic);  // the type switch must keep the mass that was set
  b.setGravityScale(0);
  EXPECT_FLOAT_EQ(b.mass(), 500.0f) << "the set mass is reported";
  b.addForce({150, 0}, ForceMode::Impulse);
  EXPECT_NEAR(b.velocity().x, 150.0f / 500.0f, 1e-5f) << "an impulse of 150 gives 150 / mass";

  // The collider's size does not change a mass that was set directly.
  b.getComponent<CircleCollider>()->setRadius(3.0f);
  b.setVelocity({0, 0});
  b.addForce({150, 0}, ForceMode::Impulse);
  EXPECT_NEAR(b.velocity().x, 0.3f, 1e-5f) << "a bigger collider leaves the set mass alone";

  b.setMass(-1);
  EXPECT_FLOAT_EQ(b.mass(), 500.0f) << "a non-positive mass is refused";
}

TEST_F(BodyTest, ForceActsOverOneStepAndImpulseAtOnce) {
  Body& b = ball("Blade", {0, 0});
  b.setGravityScale(0);
  b.setMass(2);
  b.addForce({100, 0});  // continuous: 100 N over one 0.02 s step on 2 kg = 1 unit/s
  EXPECT_FLOAT_EQ(b.velocity().x, 0.0f) << "a force does nothing before the step";
  w.stepSeconds(0.02);
  EXPECT_NEAR(b.velocity().x, 1.0f, 1e-3f) << "the force acted over exactly one step";
  w.stepSeconds(0.1);
  EXPECT_NEAR(b.velocity().x, 1.0f, 1e-3f) << "and was then used up";
}

TEST_F(BodyTest, PlacementMovedByCodeIsPushedBeforeTheNextStep) {
  Body& b = ball("Walker", {0, 0});
  b.setGravityScale(0);
  box("Wall", {6, 4}, {1, 1});
  b.placement().setPosition({3, 4, 0});
  EXPECT_EQ(physics().raycast({0, 4}, {1, 0}, 10).object(), &b.object())
      << "a query sees the moved body before any step";
  w.step();
  EXPECT_NEAR(b.position().x, 3.0f, 1e-4f) << "the body was teleported to the placement";
  EXPECT_NEAR(b.position().y, 4.0f, 1e-4f) << "the body was teleported to the placement";
  b.placement().setEulerAngles({0, 0, 90});
  w.step();
  EXPECT_NEAR(b.rotation(), 90.0f, 1e-3f) << "turning the placement turns the body";
}

TEST_F(BodyTest, ParentsAreWrittenBackBeforeTheirChildren) {
  SceneObject& parent = object("Parent", {0, 10});
  SceneObject& child = object("Child", {2, 10}, &parent);
  // The child's body exists first, so only the hierarchy order can put the parent first.
  Body& childBody = child.addComponent<Body>();
  child.addComponent<CircleCollider>();
  Body& parentBody = parent.addComponent<Body>();
  parent.addComponent<CircleCollider>();
  parentBody.setVelocity({3, 0});
  run(1.0);
  Vec3 cp = child.placement().position();
  EXPECT_NEAR(cp.x, childBody.position().x, 1e-3f) << "the child's placement is its body's pose";
  EXPECT_NEAR(cp.y, childBody.position().y, 1e-3f) << "the child's placement is its body's pose";
  EXPECT_NEAR(parent.placement().position().x, parentBody.position().x, 1e-3f) << "the parent's too";
  EXPECT_GT(parentBody.position().x, 2.0f) << "the parent did move sideways";
}

TEST_F(BodyTest, ReparentingABodyKeepsItsWorldPose) {
  Body& b = ball("Stickman", {0, 0});
  SceneObject& holder = object("Holder", {10, 10});
  holder.placement().setEulerAngles({0, 0, 30});
  run(0.5);
  Vec2 before = b.position();
  b.object().setParent(&holder, true);
  w.step();
  EXPECT_NEAR(b.placement().position().x, before.x, 0.05f) << "keeping the world pose keeps the body where it was";
  run(0.5);
  EXPECT_LT(b.position().y, before.y - 1.0f) << "and it keeps falling under its new parent";
  EXPECT_NEAR(b.placement().position().y, b.position().y, 1e-3f) << "placement and body agree under the parent";
  holder.placement().setPosition({12, 10, 0});  // moving the parent by code carries the body along
  w.step();
  EXPECT_NEAR(b.position().x, before.x + 2.0f, 0.05f) << "a parent moved by code moves its child body";
}

// A spinning body's turn written back to its placement: through every quadrant and past a whole turn (Box2D's
// angle is not wrapped), under a plain holder, a turned one and a scaled one, and for an object tilted about
// x, whose tilt is kept.
TEST_F(BodyTest, ASpinningBodysTurnIsWrittenBackInEveryQuadrant) {
  struct Case {
    const char* holder;
    float holderTurn;
    Vec3 holderScale;
    float tiltX;
  };
  const Case cases[] = {{"none", 0, {1, 1, 1}, 0},
                        {"plain", 0, {1, 1, 1}, 0},
                        {"turned", 30, {1, 1, 1}, 0},
                        {"scaled", 0, {2, 2, 1}, 0},
                        {"none", 0, {1, 1, 1}, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.holder) + (c.tiltX != 0 ? ", tilted" : ""));
    SceneObject* holder = nullptr;
    if (std::string(c.holder) != "none") {
      holder = &object(std::string("Holder-") + c.holder, {4, 3});
      holder->placement().setEulerAngles({0, 0, c.holderTurn});
      holder->placement().setLocalScale(c.holderScale);
    }
    SceneObject& o = object("Spinner", {1, 1}, holder);
    o.placement().setEulerAngles({c.tiltX, 0, 0});
    Body& b = o.addComponent<Body>();
    o.addComponent<CircleCollider>();
    b.setGravityScale(0);
    b.setAngularVelocity(97);                 // degrees per second: no step lands on a quadrant's edge
    for (int step = 0; step < 250; ++step) {  // 5 s: 485 degrees, one whole turn and more
      w.stepSeconds(0.02);
      const float want = std::remainder(b.rotation(), 360.0f);
      const float got = std::remainder(o.placement().rotation().zDegrees(), 360.0f);
      ASSERT_NEAR(std::remainder(got - want, 360.0f), 0.0f, 1e-2f) << "step " << step << ": body at " << b.rotation();
      const Vec3 p = o.placement().position();
      ASSERT_NEAR(p.x, b.position().x, 1e-4f) << "step " << step;
      ASSERT_NEAR(p.y, b.position().y, 1e-4f) << "step " << step;
    }
    EXPECT_GT(b.rotation(), 400.0f) << "the body turned past a whole turn";
    if (c.tiltX != 0) {
      // The whole object turns about the world's z axis, so its tilt away from that axis stays the same.
      EXPECT_NEAR(o.placement().forward().z, std::cos(c.tiltX * kDegToRad), 1e-4f) << "the tilt is kept";
    }
    engine().destroy(o);
    if (holder) engine().destroy(*holder);
    w.step();
  }
}

// Code that puts a kinematic part where it already is, every frame (a lift at rest, a spinner between
// turns), leaves it asleep; moving it for real still moves and wakes it, and a dynamic body set in place is
// woken as code expects.
TEST_F(BodyTest, AKinematicPartSetWhereItIsSleepsAndOneMovedByCodeMoves) {
  Body& lift = ball("Lift", {0, 0}, 0.5f, BodyType::Kinematic);
  Body& crate = ball("Crate", {5, 0});
  crate.setGravityScale(0);
  run(2.0);  // both fall asleep: nothing moves them
  ASSERT_FALSE(lift.isAwake()) << "a kinematic body at rest sleeps";
  ASSERT_FALSE(crate.isAwake()) << "a dynamic body at rest sleeps";
  for (int i = 0; i < 30; ++i) {
    lift.placement().setPosition(lift.placement().position());
    w.step();
  }
  EXPECT_FALSE(lift.isAwake()) << "set where it is, it is left asleep";
  lift.placement().setPosition({0, 2, 0});
  run(0.05);  // a frame may hold no fixed step: long enough for one
  EXPECT_NEAR(lift.position().y, 2.0f, 1e-4f) << "moved by code it moves";
  EXPECT_TRUE(lift.isAwake()) << "and wakes";
  crate.placement().setPosition(crate.placement().position());
  run(0.05);
  EXPECT_TRUE(crate.isAwake()) << "a dynamic body set in place is woken";
}

TEST_F(BodyTest, ColliderMadeBeforeItsBodyJoinsIt) {
  w.load(R"({"objects":[{"name":"Barrel","position":[0,5],
    "components":[{"type":"CircleCollider","radius":0.4},{"type":"Body","mass":3}]}]})");
  SceneObject* barrel = engine().find("Barrel");
  ASSERT_NE(barrel, nullptr) << "loaded";
  EXPECT_EQ(barrel->getComponent<Collider>()->attachedBody(), barrel->getComponent<Body>())
      << "the collider listed first still belongs to the body after it";
  EXPECT_EQ(physics().bodyCount(), 1) << "the collider's interim static body was released";
  run(0.5);
  EXPECT_LT(barrel->placement().position().y, 4.0f) << "and it falls with its body";
  barrel->getComponent<Body>()->setEnabled(false);
  EXPECT_EQ(barrel->getComponent<Collider>()->attachedBody(), nullptr) << "without its body the collider is static";
  EXPECT_EQ(physics().bodyCount(), 1) << "one static Box2D body holds it now";
}

TEST_F(BodyTest, KinematicBodyMakesNoContactWithStaticColliders) {
  // The rule level authors must know: neither side dynamic, no contact (triggers included).
  BoxCollider& zone = box("KillZone", {0, 0}, {2, 2}, true);
  auto& zoneProbe = zone.object().addComponent<ContactProbe>();
  Body& part = ball("EnemyPart", {0, 0}, 0.5f, BodyType::Kinematic);
  run(0.2);
  EXPECT_EQ(zoneProbe.count("triggerEnter"), 0) << "kinematic against static makes no contact";
  part.setType(BodyType::Dynamic);
  part.setGravityScale(0);
  run(0.1);
  EXPECT_EQ(zoneProbe.count("triggerEnter"), 1) << "a dynamic body with gravity scale 0 does meet the zone";
}

}  // namespace
}  // namespace rc::test

namespace rc::test {
namespace {

// A collider on a part below its body (a spinner's arm) keeps its shape in the body's frame while only the
// body moves, and is built again when anything between it and the body moves or the scale changes.
TEST_F(BodyTest, AChildCollidersShapeFollowsWhatMovesItOnItsBody) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& body, SceneObject& holder, SceneObject& arm)> change;
    Vec2 expected;  // where the arm's collider is found after the change
  };
  const Case cases[] = {
      {"the body turns a quarter",
       [](SceneObject& b, SceneObject&, SceneObject&) {
         b.placement().setLocalRotation(Quat::axisAngle({0, 0, 1}, 90));
       },
       {0, 2}},
      {"the body moves",
       [](SceneObject& b, SceneObject&, SceneObject&) {
         b.placement().setPosition({1, 1, 0});
       },
       {3, 1}},
      {"the arm moves on the holder",
       [](SceneObject&, SceneObject&, SceneObject& a) {
         a.placement().setLocalPosition({3, 0, 0});
       },
       {3, 0}},
      {"the holder between moves",
       [](SceneObject&, SceneObject& h, SceneObject&) {
         h.placement().setLocalPosition({0, -2, 0});
       },
       {2, -2}},
      {"the body doubles in size",
       [](SceneObject& b, SceneObject&, SceneObject&) {
         b.placement().setLocalScale({2, 2, 1});
       },
       {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.load(R"({"objects":[]})");
    SceneObject& body = object("Spinner", {0, 0});
    body.addComponent<Body>().setType(BodyType::Kinematic);
    SceneObject& holder = object("Holder", {0, 0}, &body);
    SceneObject& arm = object("Arm", {2, 0}, &holder);
    arm.addComponent<BoxCollider>().setSize({0.5f, 0.5f});
    run(0.1);
    ASSERT_EQ(physics().overlapCircle({2, 0}, 0.1f), arm.getComponent<Collider>()) << "the arm where it was made";
    c.change(body, holder, arm);
    run(0.1);
    EXPECT_EQ(physics().overlapCircle(c.expected, 0.1f), arm.getComponent<Collider>()) << "found where it went";
    const Vec2 old{2, 0};
    if (!(old == c.expected)) {
      EXPECT_EQ(physics().overlapCircle(old, 0.1f), nullptr) << "and no longer where it was";
    }
    // Moving the body again afterwards carries the shape as it now is.
    body.placement().setPosition(body.placement().position() + Vec3{0, 5, 0});
    run(0.1);
    EXPECT_EQ(physics().overlapCircle(c.expected + Vec2{0, 5}, 0.1f), arm.getComponent<Collider>());
  }
}

// A block that changes size every step on a moving body gets a new collider each time; Box2D itself must
// still make it meet a body at rest that it grows into, and wake it.
TEST_F(BodyTest, ABlockGrowingOnAnAwakeBodyMeetsAndWakesABodyAtRest) {
  Body& crate = ball("Crate", {3, 0});
  crate.setGravityScale(0);
  auto& probe = crate.object().addComponent<ContactProbe>();
  SceneObject& block = object("Block", {0, 0});
  block.addComponent<Body>().setType(BodyType::Kinematic);
  block.addComponent<BoxCollider>().setSize({1, 1});
  run(2.0);
  ASSERT_FALSE(crate.isAwake()) << "the crate has gone to sleep";
  for (int i = 0; i < 120 && probe.count("collisionEnter") == 0; ++i) {
    block.placement().setLocalScale({1 + 0.05f * static_cast<float>(i), 1, 1});
    block.placement().setPosition({0.001f * static_cast<float>(i % 2), 0, 0});  // moved by code: kept awake
    w.step();
  }
  EXPECT_EQ(probe.count("collisionEnter"), 1) << "the growing block reaches the crate";
  EXPECT_TRUE(crate.isAwake()) << "and wakes it";
}

}  // namespace
}  // namespace rc::test
