// The settle rule on a sliding rod: a rod eases toward its marker by setting its position, so its body shows no
// speed, yet what rests on it is still on its way (the clay ball of Level20, the lift of Level22). And the rule
// for any prop: a Settling that says it still acts holds the rest back, a moving body counts unless a Settling
// on its object moves for ever — the way a new prop joins the rule without a change to it.
#include <gtest/gtest.h>

#include "game/core/LevelSettle.h"
#include "game/core/Settling.h"
#include "game/objects/RodMovementScript.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

class LevelSettleRod : public ObjectsTest {};

TEST_F(LevelSettleRod, ALevelIsNotAtRestWhileARodSlidesTowardItsMarker) {
  level(R"({"name":"Start","id":"a","position":[0,0,0]},{"name":"End","id":"b","position":[3,0,0]},
           {"name":"Rod","position":[0,0,0],"components":[{"type":"Body","bodyType":"kinematic"},
            {"type":"BoxCollider","size":[2,0.3]},{"type":"RodMovementScript","startObj":"#a","endObj":"#b"}]})",
        0);
  w.step(2);
  EXPECT_TRUE(LevelSettle::atRest(w.engine())) << "a rod on its rest marker";
  auto& rod = comp<RodMovementScript>("Rod");
  rod.endPosCheck = true;  // what a shot does
  w.step();
  EXPECT_FALSE(LevelSettle::atRest(w.engine())) << "sliding: three units to go";
  EXPECT_NEAR(rod.remaining(), 3, 0.1f);
  w.stepSeconds(2);
  EXPECT_FALSE(LevelSettle::atRest(w.engine())) << "still " << rod.remaining() << " units to go";
  w.stepSeconds(3);
  EXPECT_LT(rod.remaining(), LevelSettle::kRestSpeed);
  EXPECT_TRUE(LevelSettle::atRest(w.engine())) << "close enough to count as arrived";
}

// A prop of a test's own, registered only here: the rule knows nothing of it but its base.
class ActingProp : public Settling {
public:
  bool acting = false;
  bool forever = false;
  bool stillActing() const override { return acting; }
  bool movesForever() const override { return forever; }
};

class LevelSettleProp : public ObjectsTest {
protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    w->types().component<ActingProp, Settling>("ActingProp").field("acting", &ActingProp::acting);
  }
};

TEST_F(LevelSettleProp, AnyPropThatSaysItStillActsHoldsTheRestBack) {
  level(R"({"name":"Prop","components":[{"type":"ActingProp"}]},
           {"name":"Other","components":[{"type":"ActingProp"}]})",
        0);
  w.step();
  EXPECT_TRUE(LevelSettle::atRest(w.engine())) << "neither prop acts";
  comp<ActingProp>("Other").acting = true;
  EXPECT_FALSE(LevelSettle::atRest(w.engine())) << "the second of two props acts";
  comp<ActingProp>("Other").acting = false;
  must("Prop").getComponent<ActingProp>()->acting = true;
  must("Prop").setActive(false);
  EXPECT_TRUE(LevelSettle::atRest(w.engine())) << "an inactive prop is not asked";
}

TEST_F(LevelSettleProp, AMovingBodyHoldsTheRestBackUnlessItsObjectMovesForever) {
  level(R"({"name":"Ball","components":[{"type":"Body","gravityScale":0,"velocity":[3,0]},
            {"type":"CircleCollider","radius":0.2}]})",
        0);
  w.step();
  EXPECT_FALSE(LevelSettle::atRest(w.engine())) << "a body at 3 units/s";
  auto& walker = must("Ball").addComponent<ActingProp>();
  EXPECT_FALSE(LevelSettle::atRest(w.engine())) << "a Settling that stops by itself does not exempt its body";
  walker.forever = true;
  EXPECT_TRUE(LevelSettle::atRest(w.engine())) << "a walker's speed never holds the rest back";
}

}  // namespace
}  // namespace objects_test
