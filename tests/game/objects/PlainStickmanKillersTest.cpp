// The killers of plain stickmen that act on contact: the crushing obstacle (clay ball) and the blade.
#include "game/objects/Jov_Cutter.h"
#include "game/objects/Jov_StickManObstacle.h"
#include "platform/physics/Body.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

// Its top is at -0.5, so a stickman 1 unit tall or a ball of radius 0.5 placed at y 0 rests
// exactly on it.
const std::string kFloor =
    R"({"name":"Floor","position":[0,-1,0],"components":[{"type":"BoxCollider","size":[40,1]}]})";

// The Enemy tag makes the manager count it. Scenes without a floor pass gravity 0, so that it
// hangs in place until a blade arrives.
std::string plainStickman(const std::string& name, float x, float y, float gravity = 1) {
  return R"({"name":")" + name + R"(","tag":"Enemy","position":[)" + std::to_string(x) + "," + std::to_string(y) +
         R"(,0],"components":[{"type":"Body","fixedRotation":true,"gravityScale":)" + std::to_string(gravity) +
         R"(},{"type":"BoxCollider","size":[0.5,1]}]})";
}

std::string clayBall(float x, float y, bool thrown = false) {
  return R"({"name":"ClayBall","position":[)" + std::to_string(x) + "," + std::to_string(y) +
         R"(,0],"components":[{"type":"Body"},{"type":"CircleCollider","radius":0.5},
          {"type":"Jov_StickManObstacle","ParticleEffect":"@Boom","thisthrow":)" +
         (thrown ? "true" : "false") + "}]}";
}

// Flies level at y 0 with vx as its starting speed. The extra text lands inside the Jov_Cutter
// component, so it sets that component's fields and must begin with a comma.
std::string blade(const std::string& name, float x, float vx, const std::string& extra = "") {
  return R"({"name":")" + name + R"(","position":[)" + std::to_string(x) +
         R"(,0,0],"components":[{"type":"Body","gravityScale":0,"fixedRotation":true,"velocity":[)" +
         std::to_string(vx) + R"(,0]},{"type":"BoxCollider","size":[1,0.1]},
          {"type":"Jov_Cutter","bloodeffect":"@Blood")" +
         extra + "}]}";
}

// The kill tests first step one frame for the manager to count the enemies, zero wins where they
// check it, and then let physics bring killer and victim together; no kill is called by hand.
class ObjectsPlainKillers : public ObjectsTest {};

TEST_F(ObjectsPlainKillers, AClayBallCrushesAStickmanAndWinsTheLevelOnlyWhenItWasTheLastEnemy) {
  struct Case {
    int enemies;  // the crushed one, plus bystanders far away
    int winsRaised;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 0}}) {
    SCOPED_TRACE(testing::Message() << c.enemies << " enemies");
    std::string scene = kFloor + "," + plainStickman("Stickman", 0, 0) + "," + clayBall(0, 3);
    if (c.enemies > 1) scene += "," + plainStickman("StickmanFar", 15, 0);
    level(scene, c.enemies);
    w.step();
    wins = 0;
    // Read now because the object is gone by the time the effect's place is compared with it.
    rc::Vec3 victimAt = must("Stickman").placement().position();
    w.stepSeconds(1);
    EXPECT_EQ(find("Stickman"), nullptr) << "the crushed stickman's object is destroyed";
    EXPECT_EQ(gm().StickManCount, c.enemies - 1) << "counted once";
    EXPECT_EQ(wins, c.winsRaised) << "the crusher raises the win itself only at a count of 0 or less";
    ASSERT_EQ(count("Boom"), 1) << "its effect is shown where the stickman was";
    EXPECT_NEAR(must("Boom").placement().position().x, victimAt.x, 0.2f) << "at the stickman";
    // The effect appeared within the first second, so its 2 s end before the third is over.
    w.stepSeconds(2);
    EXPECT_EQ(count("Boom"), 0) << "the effect is removed after 2 seconds";
    if (c.enemies > 1) {
      EXPECT_NE(find("StickmanFar"), nullptr) << "the bystander lives";
    }
  }
}

// A crushed stickman does not just vanish: a flattened one lies where it stood, in its tint, and stays.
TEST_F(ObjectsPlainKillers, ACrushedStickmanLeavesItsSquashLyingWhereItStood) {
  // The box, 1.9 tall, starts 0.45 deep in the floor and is pushed up to a centre of about 0.45.
  // The figure, 2 tall, then ends at -0.55, close to the floor's top. The sprite sits on a child,
  // so the tint has to be found below the tagged object.
  const std::string drawn = R"({"name":"Stickman","tag":"Enemy","position":[2,0,0],"components":[
      {"type":"Body","fixedRotation":true},{"type":"BoxCollider","size":[0.5,1.9]}],
      "children":[{"name":"Figure","components":[
        {"type":"SpriteRenderer","sprite":"$Stickman","size":[1,2],"color":[0.9,0.5,0.2,1]}]}]})";
  level(kFloor + "," + drawn + "," + clayBall(2, 4), 1);
  w.step();
  const float feet = -0.5f;  // the floor's top, where it stands (its figure's bottom)
  EXPECT_EQ(count("SquashedStickman"), 0) << "nothing before the crush";
  w.stepSeconds(1);
  ASSERT_EQ(find("Stickman"), nullptr) << "crushed";
  ASSERT_EQ(count("SquashedStickman"), 1) << "one squash for the one stickman";
  rc::SceneObject& squash = must("SquashedStickman");
  EXPECT_TRUE(squash.activeInHierarchy());
  const auto& sprite = *squash.getComponent<rc::SpriteRenderer>();
  EXPECT_EQ(sprite.color, (rc::Color{0.9f, 0.5f, 0.2f, 1})) << "in the stickman's tint";
  EXPECT_GT(sprite.size.x, sprite.size.y * 2) << "flat";
  EXPECT_NEAR(squash.placement().position().x, 2, 0.2f) << "where it stood";
  // Centre minus half the height gives the picture's lower edge.
  EXPECT_NEAR(squash.placement().position().y - sprite.size.y / 2, feet, 0.1f) << "on the ground";
  EXPECT_EQ(squash.getComponent<rc::Body>(), nullptr) << "a picture, not a body";
  // Well past the 2 s after which the crush effect is removed.
  w.stepSeconds(5);
  EXPECT_EQ(count("SquashedStickman"), 1) << "it stays";
}

TEST_F(ObjectsPlainKillers, AThrownClayBallIsShovedRightEveryFrameAndFallsHeavy) {
  level(kFloor + "," + clayBall(0, 0, false), 0);
  w.step(3);
  EXPECT_FLOAT_EQ(comp<rc::Body>("ClayBall").gravityScale(), Jov_StickManObstacle::kGravityScale)
      << "held at gravity scale 5";
  EXPECT_NEAR(comp<rc::Body>("ClayBall").velocity().x, 0.0f, 1e-3f) << "at rest until thrown";
  comp<Jov_StickManObstacle>("ClayBall").thisthrow = true;
  w.step();
  float v1 = comp<rc::Body>("ClayBall").velocity().x;
  w.step();
  float v2 = comp<rc::Body>("ClayBall").velocity().x;
  // The full gain would be 100 / 1 = 100 units/s per frame; half of it as the limit leaves room
  // for losses to the floor.
  EXPECT_GT(v1, 50.0f) << "an impulse of 100 on a unit mass";
  EXPECT_GT(v2, v1 + 50.0f) << "and another one the next frame";
  EXPECT_TRUE(comp<Jov_StickManObstacle>("ClayBall").thisthrow) << "nothing clears the flag";
}

TEST_F(ObjectsPlainKillers, ABladeCutsAStickmanLeavesBloodAtItselfAndLeavesTheWinToTheLevel) {
  // The blade's front starts at x -2.5 and the stickman's near side is at -0.25, so at 6 units/s
  // they meet after 2.25 / 6 = 0.375 s.
  level(plainStickman("Stickman", 0, 0, 0) + "," + blade("Blade", -3, 6), 1);
  w.step();
  wins = 0;
  w.stepSeconds(1);
  EXPECT_EQ(find("Stickman"), nullptr) << "the cut stickman's object is destroyed";
  EXPECT_EQ(gm().StickManCount, 0) << "counted";
  EXPECT_EQ(wins, 0) << "the blade does not raise the win";
  ASSERT_EQ(count("Blood"), 1) << "one blood effect";
  w.stepSeconds(3);
  EXPECT_EQ(count("Blood"), 1) << "the blade's blood is never removed";
}

TEST_F(ObjectsPlainKillers, ABladesChargeIsClearedAtStartAndPushesWhileSet) {
  // Charge is loaded as true, so the false found below has to come from the blade's own start.
  level(blade("Blade", 0, 0, R"(,"Charge":true,"forcedirection":[1,0.5,0],"force":4)"), 0);
  w.stepSeconds(0.5);
  EXPECT_FALSE(comp<Jov_Cutter>("Blade").Charge) << "cleared at start";
  EXPECT_NEAR(comp<rc::Body>("Blade").velocity().x, 0.0f, 1e-3f) << "no push once cleared";
  comp<Jov_Cutter>("Blade").Charge = true;
  w.stepSeconds(0.5);
  rc::Vec2 v = comp<rc::Body>("Blade").velocity();
  EXPECT_GT(v.x, 1.0f) << "pushed along forcedirection x force while Charge is set";
  // The ratio follows from forcedirection, 0.5 / 1, and holds whatever speed the push has built
  // up, since gravity scale 0 adds nothing to y.
  EXPECT_NEAR(v.y, v.x * 0.5f, 0.05f) << "in forcedirection's direction";
}

TEST_F(ObjectsPlainKillers, TwoKillersMeetingOneStickmanInTheSameStepCountItOnce) {
  // Two blades close in from both sides at the same speed: both contacts begin in the same physics step.
  level(plainStickman("Stickman", 0, 0, 0) + "," + blade("BladeL", -2, 5) + "," + blade("BladeR", 2, -5) + "," +
            plainStickman("StickmanFar", 15, 0, 0),
        2);
  w.step();
  w.stepSeconds(1);
  EXPECT_EQ(find("Stickman"), nullptr) << "the stickman is cut";
  EXPECT_EQ(gm().StickManCount, 1) << "one stickman, one count, however many killers reached it";
  EXPECT_EQ(count("Blood"), 1) << "one kill, one blood";
}

}  // namespace
}  // namespace objects_test
