// The zone explosive: the last-entered rule, the win at the last enemy, the clay ball, the neighbour chain.
#include "game/objects/ExplodeNearScript.h"
#include "game/objects/Jov_Explosive.h"
#include "game/objects/Jov_StickManObstacle.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

// Walks stickmen and a clay ball in and out of trigger zones, calls Explode() directly and checks
// who died, which effects appeared and what the enemy count and the win counter say. The zone
// remembers what entered it through physics contacts, so objects start parked outside and each
// move is followed by enough frames for a physics step. Explode() acts on that memory at once, for
// the win as for the flag, while the removal of the explosive is checked after one more step.
// ExplodeNearScript passes the explosion on to the listed neighbours.
const char* kPlus37 = "+++++++++++++++++++++++++++++++++++++";

// A static trigger zone 4 wide around (x, 0) with the explosive, and an optional neighbour list.
std::string zone(const std::string& name, float x, const std::string& tins = "") {
  // `tins` is raw JSON, quoted references with commas between them. Left empty, the zone gets no
  // ExplodeNearScript at all instead of one with an empty list.
  std::string chain = tins.empty() ? "" : R"(,{"type":"ExplodeNearScript","tins":[)" + tins + "]}";
  return R"({"name":")" + name + R"(","id":")" + name + R"(","position":[)" + std::to_string(x) +
         R"(,0,0],"components":[{"type":"BoxCollider","size":[4,4],"isTrigger":true},
          {"type":"Jov_Explosive","Explosioneffect":"@Boom","BloodEffect":"@Blood"})" +
         chain + "]}";
}

// A floating plain stickman (dynamic, no gravity) parked at (x, y).
std::string stickman(const std::string& name, float x, float y = 10) {
  // The default height of 10 keeps the stickman clear of the zones, which reach only from y = -2
  // to 2, whatever its x.
  return R"({"name":")" + name + R"(","tag":"Enemy","position":[)" + std::to_string(x) + "," + std::to_string(y) +
         R"(,0],"components":[)" + floatingBody() + R"(,{"type":"BoxCollider","size":[0.5,1]}]})";
}

class ObjectsZoneExplosive : public ObjectsTest {
protected:
  // Moves an object into the zone around (x, 0), or far out, and lets a physics step see it (two frames of
  // 1/60 s hold at least one 0.02 s step).
  void enter(const std::string& name, float x = 0) {
    moveTo(name, {x, 0, 0});
    w.step(2);
  }
  void leave(const std::string& name) {
    // Far above the zone's upper edge at y = 2, so the trigger sees an exit.
    moveTo(name, {0, 20, 0});
    w.step(2);
  }
};

TEST_F(ObjectsZoneExplosive, KillsOnlyTheStickmanThatEnteredLastAndNoneOnceAnyHasLeft) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, std::string>> moves;  // 'e'nter / 'l'eave
    const char* killed;                               // null: nobody
  };
  // The zone holds a single record, not a list. A then B leaves B recorded, so only B dies; when
  // either of them leaves, the record is emptied, so B survives even though it is still inside
  // after A has gone.
  const std::vector<Case> cases = {
      {"one enters", {{'e', "StickmanA"}}, "StickmanA"},
      {"A then B enter", {{'e', "StickmanA"}, {'e', "StickmanB"}}, "StickmanB"},
      {"B then A enter", {{'e', "StickmanB"}, {'e', "StickmanA"}}, "StickmanA"},
      {"A, B enter, A leaves", {{'e', "StickmanA"}, {'e', "StickmanB"}, {'l', "StickmanA"}}, nullptr},
      {"A, B enter, B leaves", {{'e', "StickmanA"}, {'e', "StickmanB"}, {'l', "StickmanB"}}, nullptr},
      {"nobody", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // StickmanC never comes near the zone. It keeps the count at 2 or more, so that no case ends
    // in a win.
    level(zone("Bomb", 0) + "," + stickman("StickmanA", -10) + "," + stickman("StickmanB", 10) + "," +
              stickman("StickmanC", 30),
          3);
    w.step();
    for (auto& [kind, who] : c.moves) kind == 'e' ? enter(who) : leave(who);
    // Good only until the next step, which removes the explosive together with this component.
    auto& explosive = comp<Jov_Explosive>("Bomb");
    explosive.Explode();
    EXPECT_TRUE(explosive.CheckExplosion) << "flag set at once";
    w.step();
    EXPECT_EQ(find("Bomb"), nullptr) << "the explosive is gone either way";
    EXPECT_EQ(count("Boom"), 1) << "one explosion effect either way";
    for (const char* s : {"StickmanA", "StickmanB"}) {
      // The null check comes first because a std::string must not be built from a null pointer.
      bool shouldDie = c.killed && std::string(c.killed) == s;
      EXPECT_EQ(find(s) == nullptr, shouldDie) << s;
    }
    EXPECT_EQ(gm().StickManCount, c.killed ? 2 : 3) << "the count drops only for a kill";
    EXPECT_EQ(count("Blood"), c.killed ? 1 : 0) << "blood on a kill";
    EXPECT_EQ(wins, 0) << "enemies remain";
  }
}

TEST_F(ObjectsZoneExplosive, KillingTheLastEnemyWinsAtOnceAndTheBloodGoesAfterTwoSeconds) {
  level(zone("Bomb", 0) + "," + stickman("Stickman", -10), 1);
  w.step();
  enter("Stickman");
  // Cleared so that the 1 expected below can only come from Explode(), with no frame stepped in
  // between.
  wins = 0;
  comp<Jov_Explosive>("Bomb").Explode();
  EXPECT_EQ(wins, 1) << "raised inside Explode, as soon as the count reaches 0";
  EXPECT_EQ(gm().StickManCount, 0) << "counted";
  w.stepSeconds(1);
  EXPECT_EQ(count("Blood"), 1) << "the blood is shown";
  // 2.1 s after the explosion, just past the blood's 2 s; the check at 1 s shows that it was there
  // before.
  w.stepSeconds(1.1);
  EXPECT_EQ(count("Blood"), 0) << "and removed after 2 seconds";
  EXPECT_EQ(count("Boom"), 1) << "the explosion effect stays";
}

TEST_F(ObjectsZoneExplosive, ARecordedClayBallIsLaunchedWithThePlusLine) {
  // The ball has no Enemy tag and the level counts no enemies, yet the zone records it on entry
  // just as it does a stickman.
  level(zone("Bomb", 0) + R"(,{"name":"ClayBall","position":[0,20,0],"components":[)" + floatingBody() +
            R"(,{"type":"CircleCollider","radius":0.5},{"type":"Jov_StickManObstacle"}]})",
        0);
  w.step();
  enter("ClayBall");
  w.log().clear();
  comp<Jov_Explosive>("Bomb").Explode();
  EXPECT_TRUE(comp<Jov_StickManObstacle>("ClayBall").thisthrow) << "the clay ball is thrown";
  EXPECT_EQ(w.log().count(kPlus37), 1) << "37 plus signs";
  // Explode() only sets the flag; the speed is there once the ball's own frames and physics have
  // run.
  w.step(3);
  EXPECT_GT(comp<rc::Body>("ClayBall").velocity().x, 100.0f) << "shoved right from then on";
}

TEST_F(ObjectsZoneExplosive, TheChainSetsOffListedNeighboursInTheSameFrameAndEachOnlyOnce) {
  struct Case {
    const char* name;
    std::string scene;
    int booms;
  };
  // In the second case A sets off B, B asks A and C, and C asks A again. An explosive that has
  // already gone off must ignore the request, or the loop would not end; three effects for three
  // explosives show that it does.
  const std::vector<Case> cases = {
      {"A lists B, B lists C",
       zone("A", 0, R"("#B")") + "," + zone("B", 10, R"("#C")") + "," + zone("C", 20) + "," + zone("D", 30), 3},
      {"A and B list each other",
       zone("A", 0, R"("#B")") + "," + zone("B", 10, R"("#A","#C")") + "," + zone("C", 20, R"("#A")") + "," +
           zone("D", 30),
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // StickmanB waits at height 20, above D's zone and outside it. StickmanX is never touched and
    // keeps the count from reaching 0.
    level(c.scene + "," + stickman("StickmanB", 30, 20) + "," + stickman("StickmanX", 50), 2);
    w.step();
    // The zones are 4 wide and 10 apart, so at x = 10 the stickman is inside B's alone and only
    // B's explosion can kill it.
    enter("StickmanB", 10);
    comp<Jov_Explosive>("A").Explode();
    w.step();
    for (const char* z : {"A", "B", "C"}) EXPECT_EQ(find(z), nullptr) << z << " went off in the same frame";
    EXPECT_NE(find("D"), nullptr) << "an unlisted explosive stays";
    EXPECT_EQ(count("Boom"), c.booms) << "one effect per explosive";
    EXPECT_EQ(find("StickmanB"), nullptr) << "the neighbour killed its stickman";
    // From 2 to 1: a second explosion of B that counted its stickman again would leave 0.
    EXPECT_EQ(gm().StickManCount, 1) << "once";
  }
}

}  // namespace
}  // namespace objects_test
