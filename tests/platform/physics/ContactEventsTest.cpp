// Contact and trigger callbacks on the real Box2D world: counts, order, balance and deferral.
#include <algorithm>

#include "tests/platform/physics/PhysicsFixture.h"

namespace rc::test {
namespace {

// Builds small scenes in a real physics world, lets bodies fall, rest or pass through zones, and
// checks what ContactProbe components recorded. Probes usually sit on both sides of a pair or on
// the side that survives, and the checks read either a count per kind or the exact sequence. Some
// changes made between steps deliver their callbacks inside the call, and those tests read the
// probe without stepping again. The parameterized suite takes one resting-ball scene and ends its
// contact in seven different ways.
class ContactEventsTest : public PhysicsTest {};

TEST_F(ContactEventsTest, FallingBodyEntersTriggerOnceAndExitsOnce) {
  BoxCollider& zone = box("Zone", {0, 0}, {4, 1}, true);
  auto& zoneProbe = zone.object().addComponent<ContactProbe>();
  // The zone spans y from -0.5 to 0.5 and the ball's lowest point starts at 3.75, so the overlap
  // begins during the run and not at creation.
  Body& b = ball("Ball", {0, 4}, 0.25f);
  auto& ballProbe = b.object().addComponent<ContactProbe>();

  run(3.0);  // falls through the zone and far below it

  EXPECT_LT(b.position().y, -10) << "nothing solid stops the ball";
  EXPECT_EQ(ballProbe.sequence(), (std::vector<std::string>{"triggerEnter:Zone", "triggerExit:Zone"}))
      << "one enter and one exit, in that order, on the falling body";
  EXPECT_EQ(zoneProbe.sequence(), (std::vector<std::string>{"triggerEnter:Ball", "triggerExit:Ball"}))
      << "the trigger's own object hears the same pair";
}

TEST_F(ContactEventsTest, RestingBodyGetsOneEnterAndLiftAndDropGivesANewOne) {
  BoxCollider& ground = box("Ground", {0, 0}, {10, 1});
  auto& groundProbe = ground.object().addComponent<ContactProbe>();
  Body& b = ball("Ball", {0, 2});
  auto& ballProbe = b.object().addComponent<ContactProbe>();

  run(3.0);  // lands and rests for more than two seconds
  // The ground's top is at y = 0.5 and the ball's default radius is 0.5, so its center rests at
  // 0.5 + 0.5 = 1.0.
  ASSERT_NEAR(b.position().y, 1.0f, 0.05f) << "the ball rests on the ground's top face";
  EXPECT_EQ(ballProbe.count("collisionEnter"), 1) << "one enter while resting, never repeated";
  EXPECT_EQ(ballProbe.count("collisionExit"), 0) << "no exit while it rests";
  // This must stop the test on failure, because the lines below index records[0].
  ASSERT_EQ(ballProbe.records.size(), 1u) << "nothing else was reported";
  EXPECT_NEAR(ballProbe.records[0].normal.y, 1.0f, 1e-3f) << "the normal points from the ground toward the ball";
  EXPECT_GE(ballProbe.records[0].points, 1) << "an enter carries its contact point";
  EXPECT_EQ(ballProbe.records[0].bodyObject, "Ground") << "a body-less collider is its own body object";
  ASSERT_EQ(groundProbe.count("collisionEnter"), 1) << "the ground hears the same enter";
  EXPECT_NEAR(groundProbe.records[0].normal.y, -1.0f, 1e-3f) << "seen from the ground the normal points down";

  // Lift by code, then let it drop again.
  b.placement().setPosition({0, 3, 0});
  // The fall restarts from zero speed with the ball's lowest point at 2.5, two units above the
  // ground, so the next landing is clearly a separate contact.
  b.setVelocity({0, 0});
  run(0.2);
  EXPECT_EQ(ballProbe.count("collisionExit"), 1) << "lifting ends the contact";
  run(2.0);
  EXPECT_EQ(ballProbe.sequence(),
            (std::vector<std::string>{"collisionEnter:Ground", "collisionExit:Ground", "collisionEnter:Ground"}))
      << "landing again is a new enter";
}

TEST_F(ContactEventsTest, DestroyInsideAHandlerIsDeferredToTheEndOfTheFrame) {
  // Both probes write to one list that the test co-owns, because their own records disappear with
  // the objects before the checks run.
  auto journal = std::make_shared<std::vector<std::string>>();
  BoxCollider& ground = box("Ground", {0, 0}, {10, 1});
  ground.object().addComponent<ContactProbe>().journal = journal;
  Body& b = ball("Ball", {0, 1.5f});
  auto& ballProbe = b.object().addComponent<ContactProbe>();
  ballProbe.journal = journal;
  // Once the loop below has ended, ground, b and ballProbe refer to destroyed objects. The later
  // checks therefore use only these Refs, the journal, the local flags and the world's counts.
  Ref<SceneObject> groundRef(&ground.object());
  Ref<SceneObject> ballRef(&b.object());
  int handled = 0;
  bool bothStillThere = false;
  // ContactProbe records the enter before it calls this action, so the ball's own entry is already
  // in the journal when both objects get marked.
  ballProbe.onEnter = [&](ContactProbe& self, const Contact& c) {
    ++handled;
    self.engine().destroy(*c.object);       // the other side
    self.engine().destroy(self.object());   // and ourselves
    bothStillThere = groundRef && ballRef;  // nothing is gone yet
  };

  // The loop stops right after the step in which the ball lands, so the checks see the state at
  // the end of that very frame. The limit of 120 steps keeps a ball that never lands from hanging
  // the test.
  for (int i = 0; i < 120 && handled == 0; ++i) w.step();
  ASSERT_EQ(handled, 1) << "the ball lands";
  EXPECT_TRUE(bothStillThere) << "destroy inside a contact handler only marks the objects";
  // The search accepts the entry at any position, since the test does not fix which side of the
  // contact is told first.
  EXPECT_NE(std::find(journal->begin(), journal->end(), "Ground.collisionEnter:Ball"), journal->end())
      << "the other side of the same contact still hears its enter";
  EXPECT_FALSE(groundRef) << "the ground is gone once the frame has ended";
  EXPECT_FALSE(ballRef) << "the ball is gone once the frame has ended";
  EXPECT_EQ(physics().contactCount(), 0) << "no contact outlives its colliders";
  w.step(10);  // later steps touch nothing that was freed
  EXPECT_EQ(physics().bodyCount(), 0) << "both Box2D bodies were released";
}

// Every way of ending a contact from the outside still delivers the exit.
struct EndCase {
  // Appears in the failure messages and, with its spaces replaced, in the generated test name.
  const char* name;
  // Runs once, between steps, while the ball rests on the ground. The engine is passed along for
  // the case that destroys the ball's object.
  std::function<void(Body&, Engine&)> act;
};

class ContactBalanceTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactBalanceTest, EveryEnterGetsItsExit) {
  BoxCollider& ground = box("Ground", {0, 0}, {10, 1});
  // The probe sits on the ground because the ground survives each case, while the ball may be
  // switched off or destroyed.
  auto& groundProbe = ground.object().addComponent<ContactProbe>();
  Body& b = ball("Ball", {0, 1.2f});
  run(1.0);
  ASSERT_EQ(groundProbe.count("collisionEnter"), 1) << "the ball rests on the ground";

  // From here on only the ground's probe is read: in the destroyed case the reference b is no
  // longer valid after the step.
  GetParam().act(b, engine());
  w.step();
  EXPECT_EQ(groundProbe.count("collisionExit"), 1) << GetParam().name << ": the contact's exit arrives at once";
  run(1.0);
  // Only collision kinds are counted, so the trigger callbacks of a ball that became a trigger do
  // not affect the balance. The extra second gives a stray second enter time to show up without
  // its exit.
  EXPECT_EQ(groundProbe.count("collisionEnter"), groundProbe.count("collisionExit"))
      << GetParam().name << ": enters and exits stay paired";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ContactBalanceTest,
    ::testing::Values(
        EndCase{"collider disabled", [](Body& b, Engine&) { b.getComponent<Collider>()->setEnabled(false); }},
        EndCase{"collider made a trigger", [](Body& b, Engine&) { b.getComponent<Collider>()->setTrigger(true); }},
        EndCase{"object deactivated", [](Body& b, Engine&) { b.object().setActive(false); }},
        EndCase{"object destroyed", [](Body& b, Engine& e) { e.destroy(b.object()); }},
        EndCase{"body made kinematic", [](Body& b, Engine&) { b.setType(BodyType::Kinematic); }},
        EndCase{"body no longer simulated", [](Body& b, Engine&) { b.setSimulated(false); }},
        EndCase{"body component disabled",
                [](Body& b, Engine&) {
                  b.setEnabled(false);  // the collider becomes static where it is: touching static ground, no contact
                }}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "object destroyed"
      // becomes "object_destroyed". Two cases must not end up with the same name.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The balance suite steps once before it looks. Here nothing runs between the switch and the
// check, so the exit has to be delivered from within setEnabled itself.
TEST_F(ContactEventsTest, ExitOfADisabledColliderComesBeforeTheNextStep) {
  BoxCollider& ground = box("Ground", {0, 0}, {10, 1});
  auto& groundProbe = ground.object().addComponent<ContactProbe>();
  Body& b = ball("Ball", {0, 1.2f});
  run(1.0);
  ASSERT_EQ(groundProbe.count("collisionEnter"), 1) << "the ball rests on the ground";
  b.getComponent<Collider>()->setEnabled(false);
  EXPECT_EQ(groundProbe.sequence(), (std::vector<std::string>{"collisionEnter:Ball", "collisionExit:Ball"}))
      << "disabling outside a step reports the exit right away, while the collider still exists";
}

TEST_F(ContactEventsTest, SwitchingToTriggerTurnsACollisionIntoAnOverlapAtOnce) {
  BoxCollider& ground = box("Ground", {0, 0}, {10, 1});
  auto& groundProbe = ground.object().addComponent<ContactProbe>();
  Body& b = ball("Laser", {0, 1.2f});
  run(1.0);
  b.getComponent<Collider>()->setTrigger(true);
  EXPECT_EQ(groundProbe.sequence(),
            (std::vector<std::string>{"collisionEnter:Laser", "collisionExit:Laser", "triggerEnter:Laser"}))
      << "the collision ends and the overlap begins in the same call";
  b.getComponent<Collider>()->setTrigger(false);
  // The first switch left three records at indices 0 to 2, so switching back has to add exactly
  // indices 3 and 4, again with no step in between.
  ASSERT_EQ(groundProbe.records.size(), 5u) << "and back: the overlap ends, a collision begins";
  EXPECT_EQ(groundProbe.records[3].kind, "triggerExit") << "the overlap ends first";
  EXPECT_EQ(groundProbe.records[4].kind, "collisionEnter") << "then the collision begins";
  EXPECT_GE(groundProbe.records[4].points, 1) << "with its contact points";
  EXPECT_NEAR(groundProbe.records[4].normal.y, -1.0f, 0.01f) << "and its normal, seen from the ground";
}

TEST_F(ContactEventsTest, FlippingTheTriggerFlagInsideATriggerZoneDoesNotEnterItAgain) {
  // A shot passing through a portal's trigger turns into a trigger and back (its overlap probe) on the way.
  BoxCollider& portal = box("Portal", {0, 0}, {4, 4}, true);
  auto& portalProbe = portal.object().addComponent<ContactProbe>();
  Body& shot = ball("Laser", {-4, 0}, 0.25f);
  // Without gravity the shot stays on the portal's middle line and crosses it at a steady 10 units
  // per second.
  shot.setGravityScale(0);
  shot.setVelocity({10, 0});
  for (int i = 0; i < 60; ++i) {
    w.step();
    float x = shot.position().x;
    // The portal covers x from -2 to 2, so the flag goes on and off again while the small ball is
    // still inside. The setter runs after each step, mostly with the value already set, and those
    // repeats must not report anything either.
    shot.getComponent<Collider>()->setTrigger(x > -1 && x < 1);
  }
  EXPECT_GT(shot.position().x, 4.0f) << "the shot went through";
  EXPECT_EQ(portalProbe.sequence(), (std::vector<std::string>{"triggerEnter:Laser", "triggerExit:Laser"}))
      << "one entry and one exit however the shot's own flag changed inside";
}

TEST_F(ContactEventsTest, SettingTheCurrentTypeMassOrGravityScaleLeavesContactsAlone) {
  BoxCollider& ground = box("Ground", {0, 0}, {10, 1});
  auto& groundProbe = ground.object().addComponent<ContactProbe>();
  Body& b = ball("Ball", {0, 1.2f});
  run(0.5);
  ASSERT_EQ(groundProbe.count("collisionEnter"), 1) << "the ball rests on the ground";
  // A step follows each round of setters, so a setter that rebuilt the contact would add an exit
  // and an enter to the sequence, up to 60 times over.
  for (int i = 0; i < 60; ++i) {
    b.setType(BodyType::Dynamic);
    b.setMass(b.mass());
    b.setGravityScale(b.gravityScale());
    w.step();
  }
  EXPECT_EQ(groundProbe.sequence(), (std::vector<std::string>{"collisionEnter:Ball"}))
      << "re-setting the values a body already has must not end and restart its contacts";
}

TEST_F(ContactEventsTest, CollisionsReachTheBodysObjectFromAChildCollider) {
  SceneObject& root = object("Root", {0, 2});
  root.addComponent<Body>();
  auto& rootProbe = root.addComponent<ContactProbe>();
  // The part sits exactly at the root's position, which centers the circle on the body. The root
  // therefore comes to rest at y = 1.0, just as a ball with its own collider would.
  SceneObject& part = object("Part", {0, 2}, &root);
  part.addComponent<CircleCollider>().setRadius(0.5f);
  auto& partProbe = part.addComponent<ContactProbe>();
  box("Ground", {0, 0}, {10, 1});

  run(2.0);
  EXPECT_NEAR(root.placement().position().y, 1.0f, 0.05f) << "the child's collider carries the parent's body";
  EXPECT_EQ(partProbe.count("collisionEnter"), 1) << "the collider's object hears the contact";
  EXPECT_EQ(rootProbe.count("collisionEnter"), 1) << "the body's object hears it too, once";
}

}  // namespace
}  // namespace rc::test

namespace rc::test {
namespace {

// Box2D updates no contact between sleeping or static bodies; a zone switched on beside bodies at rest must
// still meet them.
TEST_F(ContactEventsTest, AZoneSwitchedOnBesideSleepingBodiesMeetsThem) {
  box("Ground", {0, 0}, {10, 1});
  // Created at its resting height, 0.5 + 0.5 = 1.0, so it settles at once and has nearly the whole
  // run to fall asleep.
  Body& resting = ball("Resting", {0, 1.0f});
  auto& probe = resting.object().addComponent<ContactProbe>();
  run(3.0);  // long enough for Box2D to put the ball to sleep
  ASSERT_EQ(probe.count("collisionEnter"), 1);

  // The zone covers y from 0 to 2 and x from -1 to 1, so the ball, from 0.5 to 1.5, lies wholly
  // inside it without having moved.
  BoxCollider& zone = box("Zone", {0, 1}, {2, 2}, true);  // static, made now
  auto& zoneProbe = zone.object().addComponent<ContactProbe>();
  run(0.1);
  EXPECT_EQ(probe.count("triggerEnter"), 1) << "the sleeping ball hears the new zone";
  // The zone also overlaps the ground between y = 0 and 0.5, yet the count is one: two static
  // colliders do not report each other.
  EXPECT_EQ(zoneProbe.count("triggerEnter"), 1);

  zone.setEnabled(false);
  run(0.1);
  EXPECT_EQ(probe.count("triggerExit"), 1);
  run(3.0);  // asleep again
  zone.setEnabled(true);
  run(0.1);
  EXPECT_EQ(probe.count("triggerEnter"), 2) << "switching the zone back on meets the sleeping ball again";
}

}  // namespace
}  // namespace rc::test
