// The level-object templates as levels use them: each loads and works with the others.
#include "game/objects/EnemyCharacter.h"
#include "game/objects/Jov_Bomber.h"
#include "game/objects/Jov_CharacteMove.h"
#include "game/objects/Jov_Explosive.h"
#include "game/objects/Jov_ParentBomb.h"
#include "game/objects/newexplosion.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

const std::string kFloor =
    R"({"name":"Floor","position":[0,-4.3,0],"components":[{"type":"BoxCollider","size":[40,1.6]}]})";

// The extra text goes in verbatim after the position array, inside the same JSON object, so when
// not empty it must begin with its own comma.
std::string copyOf(const std::string& tmpl, float x, float y, const std::string& extra = "") {
  return R"({"template":")" + tmpl + R"(","position":[)" + std::to_string(x) + "," + std::to_string(y) + ",0]" + extra +
         "}";
}

// The tests load real templates by name, let frames pass so that triggers and falls take effect,
// then check the manager's enemy count together with what is left in the scene.
class ObjectsTemplates : public ObjectsTest {
protected:
  // A level with the project's own blood effect as the manager's.
  void levelWithProjectBlood(const std::string& objects, int enemies) {
    // Unlike level(), this gives the manager no StickManCount, so the number checked below comes
    // from the manager's own counting. A comma is already written before the objects, which
    // therefore must not be empty.
    w.load(R"({"objects":[{"name":"Manager","components":[{"type":"GameManager","BloodEffect":"@BloodEffect"}]},)" +
           objects + "]}");
    w.step();
    ASSERT_EQ(gm().StickManCount, enemies) << "the manager counted the templates' enemies";
  }
};

TEST_F(ObjectsTemplates, EveryTemplateLoadsAsACopy) {
  for (const char* name : {"RagdollStickman", "Stickman", "WalkingStickman", "Barrel", "Detonator", "Box", "ClayBall",
                           "Blade", "ZoneExplosive", "PairedExplosive", "TimedBomb", "BombDropper"}) {
    SCOPED_TRACE(name);
    // Cleared before the load, so that errors logged while loading count too and those of the
    // previous template do not.
    w.log().clear();
    EXPECT_NO_THROW(w.load("{\"objects\":[" + kFloor + "," + copyOf(name, 0, 0) + "]}")) << "the template loads";
    w.step(3);
    EXPECT_FALSE(w.log().contains("ERROR")) << "and runs without errors";
  }
}

TEST_F(ObjectsTemplates, ARagdollStandsPosedAndDiesIntoALimpRagdoll) {
  // Worked out from kFloor: centre -4.3 plus half of its height 1.6.
  constexpr float kFloorTop = -3.5f;
  // A shot's kind of death makes the parts solid; a blast's kind keeps the template's trigger parts, whose
  // ground-only shells still land them. Either way the ragdoll collapses onto the floor and stays above it.
  struct Case {
    const char* name;
    bool bloody;
  };
  for (const Case& c : {Case{"hit", true}, Case{"blast", false}}) {
    SCOPED_TRACE(c.name);
    levelWithProjectBlood(kFloor + "," + copyOf("RagdollStickman", 0, -2.4f) + "," + copyOf("Barrel", -1.6f, -2.8f), 1);
    w.stepSeconds(1);
    auto& enemy = comp<EnemyCharacter>("RagdollStickman");
    rc::SceneObject& head = *must("RagdollStickman").findChild("EnemyHead");
    EXPECT_FALSE(enemy.dead) << "a posed stickman stands";
    float headBefore = head.placement().position().y;
    // One case kills through Dead() with the head as the struck part; the other sets off the
    // barrel, so the blast has to reach the ragdoll by itself.
    if (c.bloody) enemy.Dead({0, headBefore}, rc::Quat::identity(), head);
    else comp<newexplosion>("Barrel").Explode();
    w.stepSeconds(2);
    EXPECT_TRUE(enemy.dead) << "killed";
    EXPECT_EQ(gm().StickManCount, 0) << "counted once";
    float headAfter = head.placement().position().y;
    EXPECT_LT(headAfter, headBefore - 0.3f) << "the limp parts fell";
    for (const auto& part : enemy.bodypart) {
      ASSERT_TRUE(part);
      EXPECT_GT(part->object().placement().position().y, kFloorTop) << part->object().name() << " above the floor line";
    }
  }
}

TEST_F(ObjectsTemplates, ShotsAndAKillZoneKillTheRagdollOnceBetweenThem) {
  // The kill zone waits at y 30, without gravity, until the test moves it.
  levelWithProjectBlood(copyOf("RagdollStickman", 0, 0) +
                            R"(,{"name":"KillZone","position":[0,30,0],"components":[{"type":"Body","gravityScale":0},
                                 {"type":"BoxCollider","size":[1,1],"isTrigger":true},{"type":"KillerObj"}]})",
                        1);
  rc::SceneObject* laser = w->findTemplate("Laser");
  ASSERT_NE(laser, nullptr) << "the project's projectile";
  // At 30 units/s a free shot covers 15 units in half a second, enough to go from x -5 past the
  // ragdoll at 0.
  auto fire = [&](float y) {
    rc::SceneObject& shot = w->copy(*laser, {-5, y, 0}, rc::Quat::identity());
    shot.getComponent<rc::Body>()->setVelocity({30, 0});
    w.stepSeconds(0.5);
  };
  rc::SceneObject& torso = *must("RagdollStickman").findChild("EnemyTorso");
  fire(0);
  EXPECT_TRUE(comp<EnemyCharacter>("RagdollStickman").dead) << "the shot killed the stickman";
  EXPECT_EQ(gm().StickManCount, 0) << "counted";
  int blood = count("BloodEffect");
  EXPECT_GE(blood, 1) << "with blood at the hit";
  // There is no floor in this scene, so the limp ragdoll keeps falling and the aim is taken from
  // where the torso is now.
  fire(torso.placement().position().y);
  moveTo("KillZone", torso.placement().position());
  w.step(3);
  // Starting from 1, a kill counted twice would show here as -1.
  EXPECT_EQ(gm().StickManCount, 0) << "a second shot and a kill zone do not count it again";
}

TEST_F(ObjectsTemplates, TheDroppersBombFallsOnAStickmanAndTakesItAfterItsFiveSecondFuse) {
  levelWithProjectBlood(kFloor + "," + copyOf("BombDropper", 0, 3) + "," + copyOf("Stickman", 1.2f, -2.5f), 1);
  comp<Jov_Bomber>("BombDropper").shoot = true;
  w.step();
  ASSERT_NE(find("TimedBomb"), nullptr) << "a bomb was dropped";
  // Waiting 4.5 s and then 0.7 s more puts the checks on both sides of the 5 s fuse, at about 4.5
  // and 5.2.
  w.stepSeconds(4.5);
  EXPECT_NE(find("Stickman"), nullptr) << "still burning";
  EXPECT_NE(find("TimedBomb"), nullptr) << "still burning";
  EXPECT_LT(must("TimedBomb").placement().position().y, 0.0f) << "it fell";
  w.stepSeconds(0.7);
  EXPECT_EQ(find("TimedBomb"), nullptr) << "went off after 5 s";
  EXPECT_EQ(find("Stickman"), nullptr) << "with the stickman in its zone";
  EXPECT_EQ(gm().StickManCount, 0) << "counted";
}

TEST_F(ObjectsTemplates, AZoneExplosiveLaunchesAClayBallIntoAStickman) {
  levelWithProjectBlood(kFloor + "," + copyOf("ZoneExplosive", -3, -2.8f) + "," + copyOf("ClayBall", -3, -3.0f) + "," +
                            copyOf("Stickman", 1, -2.5f),
                        1);
  // The half second lets the zone's trigger record the ball in Balls before Explode() is called.
  w.stepSeconds(0.5);
  ASSERT_TRUE(comp<Jov_Explosive>("ZoneExplosive").Balls) << "the clay ball lies in the zone";
  comp<Jov_Explosive>("ZoneExplosive").Explode();
  // Reset after Explode(), so a win raised inside that call is not counted and what remains comes
  // from the flight that follows.
  wins = 0;
  w.stepSeconds(1.5);
  EXPECT_EQ(find("Stickman"), nullptr) << "the thrown clay ball crushed the stickman";
  EXPECT_EQ(gm().StickManCount, 0) << "counted";
  EXPECT_GE(wins, 1) << "the crusher won the level";
}

TEST_F(ObjectsTemplates, AWalkingStickmanPatrolsItsPlatform) {
  // The ledge spans x -3 to 3 with its top at -0.75. Its text ends in a comma, so the copy follows
  // directly.
  levelWithProjectBlood(
      R"({"name":"Ledge","position":[0,-1,0],"components":[{"type":"BoxCollider","size":[6,0.5]}]},)" +
          copyOf("WalkingStickman", 0, 0.25f),
      1);
  float minX = 0, maxX = 0;
  // Sampled frame by frame because the final position alone cannot show that both sides were
  // visited.
  for (int i = 0; i < 60 * 8; ++i) {
    w.step();
    float x = must("WalkingStickman").placement().position().x;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  }
  EXPECT_GT(maxX, 1.0f) << "walked right";
  EXPECT_LT(minX, -1.0f) << "turned at the edge and walked left";
  EXPECT_LT(maxX, 3.0f) << "never past the right edge";
  EXPECT_GT(minX, -3.0f) << "never past the left edge";
  EXPECT_GT(must("WalkingStickman").placement().position().y, -0.5f) << "still on the ledge";
}

TEST_F(ObjectsTemplates, AWalkingStickmanThatReachesAFriendLosesTheLevel) {
  // The two start 5 units apart on a ledge from x -6 to 6, so a walker going right meets its
  // friend before the edge. The friend is not part of the expected count of 1.
  levelWithProjectBlood(
      R"({"name":"Ledge","position":[0,-1,0],"components":[{"type":"BoxCollider","size":[12,0.5]}]},)" +
          copyOf("WalkingStickman", -3, 0.25f) + "," + copyOf("FriendStickman", 2, 0.25f),
      1);
  losses = 0;
  w.stepSeconds(2);
  EXPECT_EQ(losses, 0) << "not there yet";
  w.stepSeconds(2);
  EXPECT_GT(losses, 0) << "walked on into its friend: the level is lost";
  EXPECT_NE(find("WalkingStickman"), nullptr) << "the walker itself stays";
}

}  // namespace
}  // namespace objects_test
