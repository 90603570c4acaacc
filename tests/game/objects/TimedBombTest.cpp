// The timed bomb and the bomb dropper.
#include "game/objects/Jov_Bomb.h"
#include "game/objects/Jov_Bomber.h"
#include "game/objects/Jov_ParentBomb.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

// Builds bombs, stickmen and a dropper from JSON text, steps the level and judges the result by
// which objects are left, where the explosion effect stands and what was counted or logged. A bomb
// works in two parts: the trigger on its zone child records a stickman in the parent's
// Jov_ParentBomb, and when the parent's time is up that record decides between a kill and a plain
// explosion. Physics therefore has to run before the fuse ends if anyone is to be killed. The
// dropper copies a bomb template and lights the copy.
const char* kMinus29 = "-----------------------------";

// A bomb at (x, 0) with a fuse child 0.5 above it and a sensing zone child; `fields` go to Jov_ParentBomb.
std::string bomb(const std::string& name, float x, const std::string& fields) {
  // `fields` is pasted straight after the effect, so it must be empty or begin with a comma. The
  // name doubles as the id, which the zone's `parents` reference needs. Fuse has to stay the first
  // child, since that is where the effect appears when nobody is killed.
  return R"({"name":")" + name + R"(","id":")" + name + R"(","position":[)" + std::to_string(x) +
         R"(,0,0],"components":[{"type":"Jov_ParentBomb","ExplosionEffect":"@Boom")" + fields + R"(}],
         "children":[{"name":"Fuse","position":[0,0.5,0]},
                     {"name":"BombZone","components":[{"type":"CircleCollider","radius":2,"isTrigger":true},
                                                      {"type":"Jov_Bomb","parents":"#)" +
         name + R"("}]}]})";
}

// At x = 1 it stands inside the radius 2 zone of a bomb at x = 0. It needs the body and collider
// for the trigger to notice it.
std::string stickman(float x) {
  return R"({"name":"Stickman","tag":"Enemy","position":[)" + std::to_string(x) + R"(,0,0],"components":[)" +
         floatingBody() + R"(,{"type":"BoxCollider","size":[0.5,1]}]})";
}

class ObjectsTimedBomb : public ObjectsTest {};

// `starttime` is not set here: a time of zero or less is enough to set the bomb off.
TEST_F(ObjectsTimedBomb, ABombAtZeroOrBelowGoesOffOnItsFirstFrameWithoutAFuse) {
  for (const char* t : {"0", "-1"}) {
    SCOPED_TRACE(t);
    level(bomb("Bomb", 3, std::string(R"(,"TimeToExplode":)") + t), 0);
    w.step();
    EXPECT_EQ(find("Bomb"), nullptr) << "gone after the first frame";
    ASSERT_EQ(count("Boom"), 1) << "one explosion";
    rc::Vec3 at = must("Boom").placement().position();
    EXPECT_NEAR(at.y, 0.5f, 1e-4f) << "with nobody inside, the effect is at the bomb's first child";
    EXPECT_NEAR(at.x, 3.0f, 1e-4f) << "with nobody inside, the effect is at the bomb's first child";
  }
}

TEST_F(ObjectsTimedBomb, AnUnlitBombWaitsAndALitOneKillsTheStickmanInItsZoneWhenTheFuseRunsOut) {
  // The 2 is the number of enemies the level starts with. StickmanFar is the second one, so the
  // kill brings the count to 1 and not to 0.
  level(bomb("Idle", -20, "") + "," + bomb("Lit", 0, R"(,"starttime":true,"TimeToExplode":1)") + "," + stickman(1) +
            R"(,{"name":"StickmanFar","tag":"Enemy","position":[40,0,0]})",
        2);
  w.step(2);  // the first physics step comes with the second frame
  EXPECT_TRUE(comp<Jov_ParentBomb>("Lit").StickMan) << "the zone recorded the stickman";
  EXPECT_TRUE(w.log().contains("Stickman")) << "and logged its name";
  // With the two frames above about 0.93 s have passed, which leaves some 0.07 s on the 1 s fuse;
  // the 0.2 s step further down takes it past the end.
  w.stepSeconds(0.9);
  EXPECT_NE(find("Lit"), nullptr) << "not before the fuse ran out";
  EXPECT_LT(comp<Jov_ParentBomb>("Lit").TimeToExplode, 0.2f) << "the fuse burns down in game time";
  // Drops what was logged up to here, so the line of minus signs counted below can only come from
  // the explosion.
  w.log().clear();
  w.stepSeconds(0.2);
  EXPECT_EQ(find("Lit"), nullptr) << "the bomb went off";
  EXPECT_EQ(find("Stickman"), nullptr) << "and took the stickman with it";
  EXPECT_EQ(gm().StickManCount, 1) << "counted";
  EXPECT_EQ(wins, 0) << "the bomb leaves the win to the level's own check";
  EXPECT_EQ(w.log().count(kMinus29), 1) << "29 minus signs";
  ASSERT_EQ(count("Boom"), 1) << "one explosion";
  // The fuse child sits at y = 0.5, so 0 tells the place used for a kill from the one used when
  // nobody is inside.
  EXPECT_NEAR(must("Boom").placement().position().y, 0.0f, 1e-4f) << "at the bomb itself when it killed";
  // More than 6 s have now gone by, longer than the default fuse of 5 s, so an idle bomb that was
  // burning would be gone.
  w.stepSeconds(5);
  EXPECT_NE(find("Idle"), nullptr) << "a bomb whose fuse never burns stays";
  EXPECT_FLOAT_EQ(comp<Jov_ParentBomb>("Idle").TimeToExplode, 5.0f) << "its fuse untouched (default 5 s)";
}

TEST_F(ObjectsTimedBomb, TheDropperDropsOneLitBombPerRequestAtItsSpawnPoint) {
  // The bomb template: a falling body with a 0.5 s fuse.
  rc::SceneObject& t = w->addTemplate("DropBomb");
  t.addComponent<rc::Body>();
  // `starttime` is left unset on the template; the dropper has to light the copy.
  t.addComponent<Jov_ParentBomb>().TimeToExplode = 0.5f;
  level(R"({"name":"Spawn","id":"spawn","position":[2,8,0],"rotation":[0,0,45]},
           {"name":"Bomber","components":[{"type":"Jov_Bomber","Bombs":"@DropBomb","spawnPt":"#spawn"}]})",
        0);
  w.step(3);
  EXPECT_EQ(count("DropBomb"), 0) << "nothing dropped without a request";
  // Stands for one request: the dropper reads the flag in its next frame and resets it, so holding
  // still afterwards drops nothing more.
  comp<Jov_Bomber>("Bomber").shoot = true;
  w.step();
  EXPECT_FALSE(comp<Jov_Bomber>("Bomber").shoot) << "the request is cleared";
  ASSERT_EQ(count("DropBomb"), 1) << "one bomb per request";
  rc::SceneObject& dropped = must("DropBomb");
  EXPECT_TRUE(dropped.getComponent<Jov_ParentBomb>()->starttime) << "its fuse is lit";
  // Only x is compared, because the bomb has a body and is already falling.
  EXPECT_NEAR(dropped.placement().position().x, 2.0f, 0.05f) << "at the spawn point";
  EXPECT_NEAR(dropped.placement().rotation().zDegrees(), 45.0f, 0.5f) << "with its rotation";
  EXPECT_FALSE(t.getComponent<Jov_ParentBomb>()->starttime) << "the template itself is untouched";
  w.stepSeconds(0.4);
  EXPECT_EQ(count("DropBomb"), 1) << "the template's fuse time has not run out";
  w.stepSeconds(0.2);
  EXPECT_EQ(count("DropBomb"), 0) << "gone after the template's 0.5 s";
  EXPECT_EQ(count("Boom"), 0) << "the template names no effect";
}

}  // namespace
}  // namespace objects_test
