// The walking stickman: its tag, walking, turning at edges and walls, falling, death zones and friends.
#include "game/objects/Jov_CharacteMove.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

// A walker whose centre sits 0.5 above a surface at y = 0 when placed at (x, 0.5).
std::string walker(float x, float y, bool right = true, const std::string& extra = "") {
  // The head and the animator are found through ids, and the walker refers to its own id because
  // the animator sits on the same object. Text passed as extra lands right after the last field,
  // so it has to begin with a comma.
  return R"({"name":"Walker","id":"walker","position":[)" + std::to_string(x) + "," + std::to_string(y) +
         R"(,0],"components":[{"type":"Body","fixedRotation":true},{"type":"BoxCollider","size":[0.5,1]},
          {"type":"Animator"},
          {"type":"Jov_CharacteMove","Range":0.4,"IsRight":)" +
         (right ? "true" : "false") +
         R"(,"walkableCharacter":true,"MoveSpeed":5,"GroundCheck2":[1,-1,7],"head":"#head","Thisanimator":"#walker")" +
         extra + R"(}],
         "children":[{"name":"Head","id":"head","position":[0,0.4,0],"components":[{"type":"SpriteRenderer"}]}]})";
}

std::string platform(float left, float right, float top = 0) {
  // The box is one unit high and its centre lies half a unit below top, which puts the walking
  // surface exactly at top. For platform(-3, 3) the width is 6 and the centre is (0, -0.5).
  float w = right - left;
  return R"({"name":"Platform","position":[)" + std::to_string(left + w / 2) + "," + std::to_string(top - 0.5f) +
         R"(,0],"components":[{"type":"BoxCollider","size":[)" + std::to_string(w) + R"(,1]}]})";
}

class ObjectsWalker : public ObjectsTest {
protected:
  Jov_CharacteMove& walkerComp() { return comp<Jov_CharacteMove>("Walker"); }
  float x() { return must("Walker").placement().position().x; }
};

TEST_F(ObjectsWalker, TagsItselfAnEnemyBeforeTheLevelCountsAndFacesItsDirectionWhenEnabled) {
  level(platform(-5, 5) + "," + walker(0, 0.5f, false), 0);
  // Checked before the first step: the tag has to be there by the time the level counts its
  // enemies, or the count below would miss the walker.
  EXPECT_EQ(must("Walker").tag(), "Enemy") << "tagged when created";
  w.step();
  EXPECT_EQ(gm().StickManCount, 1) << "so the level counts it";
  auto& m = walkerComp();
  EXPECT_EQ(m.RaycastDirection, (rc::Vec3{-0.4f, 0, 0})) << "wall ray points left, Range long";
  // The scene gives (1, -1, 7). Only x changes sign for a walker facing left, and the unusual z of
  // 7 shows that the component does not overwrite it.
  EXPECT_EQ(m.GroundCheck2, (rc::Vec3{-1, -1, 7})) << "edge ray down-left; z left alone";
  EXPECT_FALSE(comp<rc::Animator>("Walker").getBool("ISRight")) << "the animator is told the direction";
}

TEST_F(ObjectsWalker, TurnsAtAnEdgeAndAtAWallAndNeverLeavesItsPlatform) {
  struct Case {
    const char* name;
    std::string scene;
    float turnBefore;  // the walker's x never reaches this
  };
  // The limits are where the obstacle begins: the platform ends at x = 3, and the wall, centred on
  // 3 and one unit wide, has its near face at 2.5. The platform in the wall case reaches to 30, so
  // its edge cannot be what turns the walker.
  const std::vector<Case> cases = {
      {"edge", platform(-3, 3), 3.0f},
      {"wall",
       platform(-30, 30) + R"(,{"name":"Wall","position":[3,1,0],"components":[{"type":"BoxCollider","size":[1,2]}]})",
       2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level(c.scene + "," + walker(0, 0.5f, true), 0);
    w.step();
    float maxX = x();
    bool turned = false;
    // Three seconds at 60 frames per second. The largest x is kept over the whole run, since the
    // walker may be far to the left again by the end.
    for (int i = 0; i < 180; ++i) {
      w.step();
      maxX = std::max(maxX, x());
      // Only the first turn is examined. The walker can turn back at the other end within the run,
      // and the values expected here would then be wrong.
      if (!walkerComp().IsRight && !turned) {
        turned = true;
        EXPECT_FALSE(comp<rc::Animator>("Walker").getBool("ISRight")) << "the animator follows the turn";
        EXPECT_FLOAT_EQ(walkerComp().GroundCheck2.x, -1.0f) << "the edge ray turns too";
      }
    }
    EXPECT_TRUE(turned) << "the walker turned";
    // Rules out a walker that turned at once or hardly moved, which would pass the upper limit
    // without having met the obstacle.
    EXPECT_GT(maxX, 1.5f) << "after walking right at MoveSpeed";
    EXPECT_LT(maxX, c.turnBefore) << "before reaching the " << c.name;
    EXPECT_TRUE(walkerComp().move) << "still on its platform";
    EXPECT_GT(must("Walker").placement().position().y, 0.3f) << "it did not fall off";
  }
}

TEST_F(ObjectsWalker, WalkingLeftMirrorsTheHeadAndWalkingRightDoesNot) {
  level(platform(-10, 10) + "," + walker(0, 0.5f, false), 0);
  w.step(5);
  EXPECT_TRUE(comp<rc::SpriteRenderer>("Head").flipX) << "mirrored facing left";
  EXPECT_LT(x(), -0.1f) << "walking left";
  // Set directly, with no edge or wall involved, so the head has to follow the flag itself and not
  // only a turn the walker made.
  walkerComp().IsRight = true;
  w.step(2);
  EXPECT_FALSE(comp<rc::SpriteRenderer>("Head").flipX) << "un-mirrored facing right";
}

TEST_F(ObjectsWalker, StopsWalkingAndFallsFasterInTheAirAndWalksAgainOnceGroundIsNear) {
  // The walker starts 12 units above the surface, beyond the 5 units within which it looks for
  // ground.
  level(platform(-10, 10) + "," + walker(0, 12, true), 0);
  w.step(2);
  EXPECT_FALSE(walkerComp().move) << "nothing within 5 units below";
  EXPECT_FLOAT_EQ(comp<rc::Body>("Walker").gravityScale(), 5.0f) << "falls faster";
  EXPECT_NEAR(x(), 0.0f, 1e-3f) << "does not walk in the air";
  // Long enough to fall, come within reach of the ground and then walk more than half a unit.
  w.stepSeconds(2);
  EXPECT_TRUE(walkerComp().move) << "ground within reach again";
  EXPECT_FLOAT_EQ(comp<rc::Body>("Walker").gravityScale(), 1.0f) << "normal gravity on the ground";
  EXPECT_GT(x(), 0.5f) << "walking on, in the direction it had";
}

TEST_F(ObjectsWalker, ADeathZoneRemovesTheWalkerWithoutCountingIt) {
  // The walker drops into a pit whose bottom is a death zone.
  level(
      platform(-10, 10) + "," +
          R"({"name":"DeathPit","position":[0,1,0],"components":[{"type":"BoxCollider","size":[4,1],"isTrigger":true}]},)" +
          walker(0, 3, true),
      1);
  w.step();
  ASSERT_EQ(gm().StickManCount, 1) << "the walker is counted";
  w.stepSeconds(1);
  // Uses find and not must, because here a missing object is the expected result.
  EXPECT_EQ(find("Walker"), nullptr) << "removed by the death zone";
  EXPECT_EQ(gm().StickManCount, 1) << "the removal does not lower the count";
  EXPECT_EQ(wins, 0) << "nor win the level";
}

TEST_F(ObjectsWalker, TouchingAnObjectWhoseTagHoldsFriendLosesTheLevel) {
  struct Case {
    const char* tag;
    bool loses;
  };
  // The middle case has the word inside a longer tag, and the last differs from the first in one
  // capital only.
  for (const Case& c : {Case{"Friend", true}, Case{"MyFriendZone", true}, Case{"friend", false}}) {
    SCOPED_TRACE(c.tag);
    // The friend is on the layer rays ignore, so the wall ray does not turn the walker away from it.
    level(platform(-10, 10) + R"(,{"name":"Buddy","tag":")" + c.tag +
              R"(","layer":2,"position":[2.5,0.5,0],"components":[{"type":"BoxCollider","size":[0.5,1]}]},)" +
              walker(0, 0.5f, true),
          1);
    w.step();
    // Cleared in each pass so that a loss from an earlier tag cannot count for this one.
    losses = 0;
    // Time to reach the friend: its near side is at 2.25 and the walker is 0.25 wide on each side,
    // so they touch when the walker's x is about 2.
    w.stepSeconds(1.5);
    // Asks for at least one loss, not exactly one, so the test does not depend on how often a
    // lasting touch is reported.
    EXPECT_EQ(losses > 0, c.loses) << "the tag test is a case-sensitive substring test";
    EXPECT_NE(find("Walker"), nullptr) << "the walker itself is not changed";
  }
}

}  // namespace
}  // namespace objects_test
