// The ragdoll stickman: counted once whatever kills it, the two ways of dying, the speed rule, the kill zone.
#include "game/objects/EnemyCharacter.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

// The digits a limp death once wrote to the log; it must not come back.
const char* kMarker = "46546541654165416541651651654165";

// A two-part posed stickman under a "Level" object, and a kill zone parked far away.
std::string ragdoll(float partGravity) {
  // std::to_string writes six decimals, so 1 becomes 1.000000, which is still a valid JSON number.
  // Both parts get the same scale.
  std::string g = std::to_string(partGravity);
  // Both parts start as kinematic triggers, the state the tests expect a death to change. The
  // bodypart list refers to the parts by id, so ids and list must be edited together. Zone is a
  // second root beside Level, so moving Level does not carry it along.
  return R"({"name":"Level","children":[
      {"name":"Ragdoll","tag":"Enemy","components":[{"type":"EnemyCharacter","bodypart":["#head","#torso"]}],
       "children":[
        {"name":"EnemyHead","id":"head","position":[0,1,0],"components":[
          {"type":"Body","bodyType":"kinematic","gravityScale":)" +
         g + R"(},
          {"type":"CircleCollider","radius":0.3,"isTrigger":true}]},
        {"name":"EnemyTorso","id":"torso","position":[0,0,0],"components":[
          {"type":"Body","bodyType":"kinematic","gravityScale":)" +
         g + R"(},
          {"type":"BoxCollider","size":[0.4,1],"isTrigger":true}]}]}]},
    {"name":"Zone","position":[20,20,0],"components":[)" +
         floatingBody() + R"(,
      {"type":"CircleCollider","radius":0.5,"isTrigger":true},{"type":"KillerObj"}]})";
}

// Starts from a stickman whose parts have no gravity, and wraps each way of dying in a method
// without arguments so that a table of cases can hold them as member pointers. The accessors look
// their object up by name at each call, so they still work after a test has loaded the level
// again.
class ObjectsRagdoll : public ObjectsTest {
public:
  void SetUp() override {
    ObjectsTest::SetUp();
    level(ragdoll(0), 1);
    w.step();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can rely
    // on starting from a count of 1.
    ASSERT_EQ(gm().StickManCount, 1) << "one counted enemy";
  }
  EnemyCharacter& enemy() { return comp<EnemyCharacter>("Ragdoll"); }
  rc::SceneObject& head() { return must("EnemyHead"); }
  // The point (0, 1) is the head's own place in the scene, and the head is passed as the part that
  // was hit.
  void hit() { enemy().Dead({0, 1}, rc::Quat::identity(), head()); }
  void limp() { enemy().SetMoveble(); }
  // Parks the zone and steps first, so that a zone already on the head leaves it. Without that, a
  // second call would move nothing and the physics would have no new entry to report.
  void zoneOnHead() {
    moveTo("Zone", {20, 20, 0});
    w.step();
    moveTo("Zone", head().placement().position());
    w.step();
  }
};

TEST_F(ObjectsRagdoll, EveryCombinationOfKillersLowersTheCountOnce) {
  struct Case {
    const char* name;
    std::vector<void (ObjectsRagdoll::*)()> kills;
    int blood;      // blood effects on the head afterwards
    int markers;    // marker lines logged
    bool detached;  // the root left its parent
    bool solid;     // the parts' colliders are no longer triggers
  };
  // The first death decides the manner and later ones do not change it: after a limp death a hit
  // adds no blood, detaches nothing and leaves the colliders as triggers. The zone is the
  // exception for blood only, as it adds its own even to a dead part: "hit, then kill zone" gives
  // 1 + 1 = 2.
  const std::vector<Case> cases = {
      {"hit, hit", {&ObjectsRagdoll::hit, &ObjectsRagdoll::hit}, 1, 0, true, true},
      {"hit, then limp", {&ObjectsRagdoll::hit, &ObjectsRagdoll::limp}, 1, 0, true, true},
      {"limp, then hit", {&ObjectsRagdoll::limp, &ObjectsRagdoll::hit}, 0, 1, false, false},
      {"limp, limp", {&ObjectsRagdoll::limp, &ObjectsRagdoll::limp}, 0, 1, false, false},
      {"hit, then kill zone", {&ObjectsRagdoll::hit, &ObjectsRagdoll::zoneOnHead}, 2, 0, true, true},
      // The kill's blood and the zone's own, then one more: turning solid rebuilds the part's collider, which the
      // physics reports as leaving the zone and entering it again.
      {"kill zone, then hit, then limp",
       {&ObjectsRagdoll::zoneOnHead, &ObjectsRagdoll::hit, &ObjectsRagdoll::limp},
       3,
       0,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A death cannot be undone, so each case loads a new level in place of the one from SetUp or
    // from the case before.
    level(ragdoll(0), 1);
    w.step();
    w.log().clear();
    for (auto kill : c.kills) {
      (this->*kill)();
      // Contacts are reported while stepping. After a zone kill this is also the step in which the
      // rebuilt collider enters the zone again, which the blood counts in the table include.
      w.step();
    }
    EXPECT_EQ(gm().StickManCount, 0) << "the stickman is counted exactly once";
    EXPECT_TRUE(enemy().dead) << "dead is set";
    EXPECT_EQ(childrenNamed(head(), "Blood"), c.blood) << "blood effects on the hit part";
    EXPECT_EQ(w.log().count(kMarker), 0) << "no debug line of digits in the log";
    EXPECT_EQ(must("Ragdoll").parent() == nullptr, c.detached) << "only the bloody death detaches the root";
    // Only the head is ever hit, but a death has to change the torso as well.
    for (const char* part : {"EnemyHead", "EnemyTorso"}) {
      auto& body = comp<rc::Body>(part);
      EXPECT_FALSE(body.isKinematic()) << part << " is physics-driven after death";
      EXPECT_EQ(must(part).layer(), EnemyCharacter::kDeadLayer) << part << " moved to the dead layer";
      EXPECT_EQ(!must(part).getComponent<rc::Collider>()->isTrigger(), c.solid) << part << " collider solidity";
    }
  }
}

TEST_F(ObjectsRagdoll, TheBloodOfAHitSitsAtTheHitPointOnThePartAndKeepsItsWorldPlaceWhenTheRootDetaches) {
  // Moving the parent makes local and world positions differ. With the level still at the origin,
  // a root that wrongly kept its local position on detaching would pass unnoticed.
  must("Level").placement().setPosition({5, 0, 0});
  w.step();
  // Taken before the kill, because the head turns physics-driven afterwards and may move.
  rc::Vec3 headAt = head().placement().position();
  enemy().Dead(
      {
          headAt.x + 0.1f,
          headAt.y,
      },
      rc::Quat::fromZ(30), head());
  auto* blood = head().findChild("Blood");
  ASSERT_NE(blood, nullptr) << "the blood is a child of the hit part";
  EXPECT_NEAR(blood->placement().position().x, headAt.x + 0.1f, 1e-4f) << "at the hit point";
  EXPECT_NEAR(blood->placement().position().z, 0.0f, 1e-6f) << "on the level plane";
  EXPECT_NEAR(blood->placement().rotation().zDegrees(), 30.0f, 1e-3f) << "with the hit's rotation";
  EXPECT_NEAR(must("Ragdoll").placement().position().x, 5.0f, 1e-4f) << "the detached root keeps its world place";
}

TEST_F(ObjectsRagdoll, SidewaysOrDownwardSpeedOverTenKillsLimpAndRisingNeverDoes) {
  struct Case {
    rc::Vec2 velocity;
    bool dies;
  };
  // The values lie on both sides of the limit of 10, and each axis is judged by itself. (-9.5, 30)
  // lives although its overall speed is above 31, while (10.5, 40) dies from its sideways part
  // alone, so rising does not protect.
  const std::vector<Case> cases = {
      {{0, 50}, false},    {{0, -9.5f}, false}, {{9.5f, 0}, false},  {{-9.5f, 30}, false},
      {{0, -10.5f}, true}, {{10.5f, 0}, true},  {{-10.5f, 0}, true}, {{10.5f, 40}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "velocity (" << c.velocity.x << ", " << c.velocity.y << ")");
    level(ragdoll(0), 1);
    w.step();
    w.log().clear();
    // Only the torso gets the speed, so one fast part has to be enough to kill the whole stickman.
    comp<rc::Body>("EnemyTorso").setVelocity(c.velocity);
    w.step(3);
    EXPECT_EQ(enemy().dead, c.dies) << "the speed rule";
    EXPECT_EQ(gm().StickManCount, c.dies ? 0 : 1) << "the count drops only on a kill";
    EXPECT_EQ(w.log().count(kMarker), 0) << "no debug line of digits";
    EXPECT_EQ(childrenNamed(head(), "Blood") + childrenNamed(must("EnemyTorso"), "Blood"), 0) << "no blood";
  }
}

TEST_F(ObjectsRagdoll, ALimpStickmanKeepsFallingFastWithoutBeingCountedAgain) {
  // Replaces the level from SetUp, whose parts have a gravity scale of 0 and would not fall.
  level(ragdoll(1), 1);
  w.step();
  w.log().clear();
  enemy().SetMoveble();
  w.step(120);  // two seconds of free fall: far past -10 units/s
  // At -15 the torso is well past the limit of 10, so the condition of the speed rule really was
  // met while the stickman was already dead. A slower fall would prove nothing about a second
  // count.
  EXPECT_LT(comp<rc::Body>("EnemyTorso").velocity().y, -15.0f) << "the parts fall under gravity";
  EXPECT_TRUE(enemy().dead) << "the speed rule has no effect on a dead stickman";
  EXPECT_EQ(gm().StickManCount, 0) << "counted once";
}

TEST_F(ObjectsRagdoll, TheKillZoneKillsALivingPartWithTwoBloodsAndMarksADeadOneWithOne) {
  zoneOnHead();
  EXPECT_TRUE(enemy().dead) << "a living part entering the zone kills the stickman";
  EXPECT_EQ(gm().StickManCount, 0) << "and it is counted";
  EXPECT_EQ(childrenNamed(head(), "Blood"), 2) << "the kill's blood and the zone's own";
  EXPECT_EQ(must("Ragdoll").parent(), nullptr) << "the zone kills the bloody way: the root detaches";
  w.step();  // the part's collider, rebuilt solid, enters the zone once more
  // Read after the extra step, so the entry caused by the rebuilt collider is already in the
  // number and the difference below comes from the second visit alone.
  int before = childrenNamed(head(), "Blood");
  zoneOnHead();
  EXPECT_EQ(childrenNamed(head(), "Blood"), before + 1) << "a dead part entering again gets one more";
  EXPECT_EQ(gm().StickManCount, 0) << "but is not counted again";
  EXPECT_EQ(w.log().count(kMarker), 0) << "no debug line of digits";
}

}  // namespace
}  // namespace objects_test
