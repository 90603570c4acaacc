// Barrels and detonators: the explosion, the chain, landing on ground, the blast and an intact barrel's touch.
#include "game/objects/EnemyCharacter.h"
#include "game/objects/Expbutt.h"
#include "game/objects/newexplosion.h"
#include "platform/physics/CircleCollider.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

// A barrel root (body, blast zone of `radius`) whose first child is the intact barrel with its "Explosive"
// collider.
std::string barrel(const std::string& name, float x, float y, float gravity = 0, float radius = 1.5f,
                   const std::string& bodyExtra = "") {
  // The values are spliced into raw JSON: bodyExtra lands inside the Body object, so it has to
  // open with its own comma, as in ,"velocity":[4,0]. The id equals the name, which lets "#" +
  // name point circleColliders at the root's own blast circle.
  return R"({"name":")" + name + R"(","id":")" + name + R"(","position":[)" + std::to_string(x) + "," +
         std::to_string(y) + R"(,0],"components":[{"type":"Body","fixedRotation":true,"gravityScale":)" +
         std::to_string(gravity) + bodyExtra + R"(},
          {"type":"CircleCollider","radius":)" +
         std::to_string(radius) + R"(,"isTrigger":true},
          {"type":"newexplosion","explosinefect":"@Boom","circleColliders":"#)" +
         name + R"("}],
         "children":[{"name":"ExplosiveBarrel","components":[{"type":"BoxCollider","size":[0.8,1]}]}]})";
}

// A posed two-part stickman whose parts are kinematic triggers.
std::string ragdollAt(float x) {
  // Kinematic bodies without gravity hold the pose. At x = 0 the torso spans -0.2 to 0.2 across
  // and -0.5 to 0.5 up, and the head starts at 0.7, so a barrel at y = 0 touches the torso only.
  return R"({"name":"Ragdoll","tag":"Enemy","position":[)" + std::to_string(x) +
         R"(,0,0],"components":[{"type":"EnemyCharacter","bodypart":["#head","#torso"]}],
       "children":[
        {"name":"EnemyHead","id":"head","position":[0,1,0],"components":[
          {"type":"Body","bodyType":"kinematic","gravityScale":0},{"type":"CircleCollider","radius":0.3,"isTrigger":true}]},
        {"name":"EnemyTorso","id":"torso","components":[
          {"type":"Body","bodyType":"kinematic","gravityScale":0},{"type":"BoxCollider","size":[0.4,1],"isTrigger":true}]}]})";
}

class ObjectsBarrel : public ObjectsTest {
protected:
  // Relies on barrel() placing the intact barrel as child 0. An explosion switches that child off
  // but leaves it in place, so the lookup still works on a spent barrel.
  bool intact(const std::string& name) { return must(name).child(0)->activeSelf(); }
  bool zoneOn(const std::string& name) { return comp<rc::CircleCollider>(name).enabled(); }
};

// The spacing makes each blast reach just one barrel further. A's zone ends at x = 1.5 and B's box
// starts at 1.4; C's box starts at 3.2, which A misses but B's zone, ending at 3.3, reaches. D's
// box starts at 11.6, far past C's zone.
TEST_F(ObjectsBarrel, OneBarrelSetsOffTheNextInAChainButNotOneOutOfReach) {
  // A reaches B, B reaches C; D stands beyond everyone's blast.
  level(barrel("BarrelA", 0, 0) + "," + barrel("BarrelB", 1.8f, 0) + "," + barrel("BarrelC", 3.6f, 0) + "," +
            barrel("BarrelD", 12, 0),
        0);
  w.step();
  for (const char* b : {"BarrelA", "BarrelB", "BarrelC", "BarrelD"}) {
    EXPECT_FALSE(zoneOn(b)) << b << ": the blast zone is off until the barrel explodes";
    EXPECT_TRUE(intact(b)) << b;
  }
  w.stepSeconds(2);  // long enough for the barrels at rest to fall asleep
  // Only A is set off by hand, so B and C can go off only through the blast zones.
  comp<newexplosion>("BarrelA").Explode();
  w.step(10);
  for (const char* b : {"BarrelA", "BarrelB", "BarrelC"}) {
    EXPECT_FALSE(intact(b)) << b << " went off in the chain";
    EXPECT_TRUE(zoneOn(b)) << b << "'s blast zone stays on";
    EXPECT_NE(find(b), nullptr) << b << "'s root stays in the level";
  }
  EXPECT_TRUE(intact("BarrelD")) << "a barrel out of reach stays whole";
  EXPECT_EQ(count("Boom"), 3) << "one explosion effect per barrel of the chain";
}

// The name must contain "Ground" with that capital: "StoneGround2" counts, "ground" does not. The
// barrel's underside starts at 2.5 and the floor's top is at -0.5, so it drops 3 units, which the
// 1.5 s have to cover.
TEST_F(ObjectsBarrel, LandingOnGroundSetsABarrelOffAndOtherFloorsDoNot) {
  struct Case {
    const char* floorName;
    bool explodes;
  };
  for (const Case& c :
       {Case{"Ground", true}, Case{"StoneGround2", true}, Case{"Floor", false}, Case{"ground", false}}) {
    SCOPED_TRACE(c.floorName);
    level(std::string(R"({"name":")") + c.floorName +
              R"(","position":[0,-1,0],"components":[{"type":"BoxCollider","size":[20,1]}]},)" +
              barrel("Barrel", 0, 3, 1),
          0);
    w.step();
    EXPECT_TRUE(intact("Barrel")) << "whole while falling";
    w.stepSeconds(1.5);
    EXPECT_EQ(!intact("Barrel"), c.explodes) << "the landing";
    EXPECT_EQ(count("Boom"), c.explodes ? 1 : 0) << "one effect on landing";
  }
}

TEST_F(ObjectsBarrel, AnIntactBarrelTouchingALivingStickmansTriggerPartKillsItLimpWithoutExploding) {
  level(ragdollAt(0) + "," + barrel("Barrel", -3, 0, 0, 1.5f, R"(,"velocity":[4,0])"), 1);
  w.step();
  w.log().clear();
  // The barrel's right edge starts at -2.6 and the torso's left edge is at -0.2, so 2.4 units at 4
  // a second bring them together after about 0.6 s.
  w.stepSeconds(1);
  EXPECT_TRUE(comp<EnemyCharacter>("Ragdoll").dead) << "the stickman died";
  EXPECT_EQ(gm().StickManCount, 0) << "and was counted";
  EXPECT_EQ(w.log().count("46546541654165416541651651654165"), 0) << "no debug line of digits";
  EXPECT_TRUE(intact("Barrel")) << "the barrel did not explode";
  EXPECT_EQ(count("Boom"), 0) << "no explosion";
}

// Both parts lie within the 2.5 radius, while the barrel's box ends at 0.4, short of the torso at
// 0.8, so the blast alone can kill. The count starts at 1; counting each part, or each explosion,
// would take it below 0.
TEST_F(ObjectsBarrel, TheBlastKillsStickmenInsideItLimpAndCountsEachOnce) {
  level(ragdollAt(1) + "," + barrel("Barrel", 0, 0, 0, 2.5f), 1);
  w.step();
  w.log().clear();
  comp<newexplosion>("Barrel").Explode();
  w.step(5);
  comp<newexplosion>("Barrel").Explode();  // again: the zone is rebuilt, the parts are met again
  w.step(5);
  EXPECT_TRUE(comp<EnemyCharacter>("Ragdoll").dead) << "killed by the blast";
  EXPECT_EQ(gm().StickManCount, 0) << "counted once";
  EXPECT_EQ(w.log().count("46546541654165416541651651654165"), 0) << "no debug line of digits";
}

TEST_F(ObjectsBarrel, ShootingADetonatorTwiceRepeatsTheSameBarrelsExplosion) {
  level(barrel("Barrel", 0, 0) + R"(,{"name":"ExpButt","position":[5,0,0],"components":[{"type":"Expbutt"}]})", 0);
  w.step();
  auto& button = comp<Expbutt>("ExpButt");
  // The scene gives the detonator no reference to a barrel, so it has to find this one by itself
  // during the first step.
  ASSERT_EQ(button.explosion.get(), &comp<newexplosion>("Barrel")) << "bound to the barrel at start";
  button.Explode();
  w.step();
  button.Explode();
  w.step();
  EXPECT_EQ(count("Boom"), 2) << "every call repeats the effect: there is no guard";
  EXPECT_FALSE(intact("Barrel")) << "the barrel is spent";
  EXPECT_NE(find("Barrel"), nullptr) << "but its root is never destroyed";
}

}  // namespace
}  // namespace objects_test
