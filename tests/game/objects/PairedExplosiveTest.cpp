// The paired explosive: what its charge removes, by what its zone recorded.
#include "game/objects/Jov_ParentExplosive.h"
#include "game/objects/Jov_inputExplosive.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

const char* kPlus29 = "+++++++++++++++++++++++++++++";

// Two components share the work: Jov_inputExplosive on the zone child logs what enters and records
// it in the charge, which it refers to by id, and Explode() on the charge then removes what is
// recorded.
class ObjectsPairedExplosive : public ObjectsTest {};

TEST_F(ObjectsPairedExplosive, RemovesWhatItsZoneHoldsByTheTable) {
  struct Case {
    bool stickman, explosive;
    bool stickmanGone, explosiveGone, chargeGone;
  };
  // The first row differs from the rest: with both slots filled the charge removes both objects
  // but stays itself. In the other three rows it goes too, even with an empty zone.
  const std::vector<Case> table = {
      {true, true, true, true, false},
      {true, false, true, false, true},
      {false, true, false, true, true},
      {false, false, false, false, true},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << "stickman " << c.stickman << ", explosive " << c.explosive);
    // Both objects exist in every row; the outside one is parked at y 30, well beyond the 4 by 4
    // zone, and has no gravity. A null from find() therefore means removed, not absent from the
    // start.
    auto at = [](bool inside) { return inside ? std::string("0,0,0") : std::string("0,30,0"); };
    level(R"({"name":"Charge","id":"charge","position":[0,0,0],"components":[{"type":"Jov_ParentExplosive"}],
               "children":[{"name":"Zone","components":[{"type":"BoxCollider","size":[4,4],"isTrigger":true},
                                                          {"type":"Jov_inputExplosive","parents":"#charge"}]}]},
             {"name":"Stickman","tag":"Enemy","position":[)" +
              at(c.stickman) + R"(],"components":[)" + floatingBody() +
              R"(,{"type":"BoxCollider","size":[0.5,1]}]},
             {"name":"OtherExplosive","position":[)" +
              at(c.explosive) + R"(],"components":[)" + floatingBody() +
              R"(,{"type":"BoxCollider","size":[0.5,0.5]}]})",
          1);
    w.log().clear();
    w.step(2);
    EXPECT_EQ(w.log().count("Stickman"), c.stickman ? 1 : 0) << "each entering object's name is logged";
    EXPECT_EQ(w.log().count("OtherExplosive"), c.explosive ? 1 : 0) << "each entering object's name is logged";
    comp<Jov_ParentExplosive>("Charge").Explode();
    // Gives the removals a frame to take effect before the lookups by name.
    w.step();
    EXPECT_EQ(find("Stickman") == nullptr, c.stickmanGone) << "the stickman";
    EXPECT_EQ(find("OtherExplosive") == nullptr, c.explosiveGone) << "the other explosive";
    EXPECT_EQ(find("Charge") == nullptr, c.chargeGone) << "the charge";
    EXPECT_EQ(w.log().count(kPlus29), c.explosive ? 1 : 0) << "29 plus signs when an explosive was removed";
    // Still 1 in the rows where the tagged stickman is gone.
    EXPECT_EQ(gm().StickManCount, 1) << "the charge never changes the count";
  }
}

TEST_F(ObjectsPairedExplosive, LeavingTheZoneEmptiesTheSlotWhoeverLeaves) {
  // Both stand inside the zone, whose half-width is 2, and with facing sides at x 0.25 and 0.75
  // they do not touch. Neither has the Enemy tag, hence the count of 0.
  level(R"({"name":"Charge","id":"charge","components":[{"type":"Jov_ParentExplosive"}],
             "children":[{"name":"Zone","components":[{"type":"BoxCollider","size":[4,4],"isTrigger":true},
                                                        {"type":"Jov_inputExplosive","parents":"#charge"}]}]},
           {"name":"Stickman1","position":[0,0,0],"components":[)" +
            floatingBody() + R"(,{"type":"BoxCollider","size":[0.5,1]}]},
           {"name":"Stickman2","position":[1,0,0],"components":[)" +
            floatingBody() + R"(,{"type":"BoxCollider","size":[0.5,1]}]})",
        0);
  w.step(2);
  EXPECT_TRUE(comp<Jov_ParentExplosive>("Charge").Stickman) << "a stickman is recorded";
  // The test does not ask which of the two was recorded: Stickman1 leaving has to empty the slot
  // either way.
  moveTo("Stickman1", {0, 30, 0});
  w.step(2);
  EXPECT_FALSE(comp<Jov_ParentExplosive>("Charge").Stickman) << "any stickman leaving empties the slot";
  comp<Jov_ParentExplosive>("Charge").Explode();
  w.step();
  EXPECT_NE(find("Stickman2"), nullptr) << "so the one still inside survives";
  EXPECT_EQ(find("Charge"), nullptr) << "and the charge removes itself";
}

}  // namespace
}  // namespace objects_test
