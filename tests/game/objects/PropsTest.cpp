// The props that change the level when shot or touched: the plank and its steel, the door pair, the power
// switch and the current, the rod. Shots here are small dynamic balls named "Laser", as the real projectile is.
#include <string>

#include "game/objects/DoorTriggerScript.h"
#include "game/objects/Jov_ElectricCurrent.h"
#include "game/objects/Jov_OpenDoors.h"
#include "game/objects/Jov_WoodScript.h"
#include "game/objects/PowerOffScript.h"
#include "game/objects/RodMovementScript.h"
#include "game/objects/SteelDropScript.h"
#include "game/objects/WoodBlastScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

// Runs the level props in small worlds loaded from JSON strings and checks what a touch, a shot or
// a missing reference does to them. A typical test loads a scene, steps once, throws a ball at a
// prop, steps long enough for contact, then reads fields, transforms or the log. Nothing moves
// until the world is stepped, so each wait is tied to a ball's speed and distance. The last tests
// need no contact: they check load errors, log messages and the named templates.
class Props : public ObjectsTest {
protected:
  // A free-flying ball named `name` at `at` with velocity `v` (no gravity).
  rc::SceneObject& throwBall(const std::string& name, rc::Vec2 at, rc::Vec2 v, const std::string& tag = "Untagged") {
    rc::SceneObject& o = w->createObject(name);
    o.setTag(tag);
    o.placement().setPosition({at.x, at.y, 0});
    auto& body = o.addComponent<rc::Body>();
    body.setGravityScale(0);
    // A shot at 30 units/s covers 0.6 units in a 0.02 s physics step, twice the thickness of the
    // 0.3 wide plank. Without continuous collision it could pass through between two steps and no
    // touch would be reported.
    body.setContinuousCollision(true);
    auto& circle = o.addComponent<rc::CircleCollider>();
    circle.setRadius(0.2f);
    body.setVelocity(v);
    return o;
  }
  // A shot from 3 units left of `target`, flying right at 30 units/s, removed after 0.3 s (it has hit by then).
  void shootAt(rc::Vec2 target) {
    rc::SceneObject& shot = throwBall("Laser", {target.x - 3, target.y}, {30, 0});
    // The 3 units take at most 0.1 s at this speed, so the hit falls inside this wait. A slower
    // shot or a longer run-up needs a longer wait.
    w.stepSeconds(0.2);
    // The ball goes before the method returns; otherwise the next shot at the same target could
    // run into it. Callers read the world one frame after this removal.
    w->destroy(shot);
    w.step();
  }
};

// A vertical plank at x = 0 (1.5 tall), with three crack stages.
const std::string kPlank =
    R"({"name":"Plank","components":[{"type":"BoxCollider","size":[0.3,1.5]},
        {"type":"SpriteRenderer","sprite":"$Plank"},
        {"type":"Jov_WoodScript","BrokenSprite":["$PlankCrack1","$PlankCrack2","$PlankCrack3"]}]})";
// A steel block held up at (5, 3) by two steel pieces hinged to it.
const std::string kSteel =
    R"({"name":"Block","id":"block","position":[5,3,0],"components":[{"type":"Body","bodyType":"kinematic"},
        {"type":"BoxCollider","size":[1,1]},{"type":"SteelDropScript"}]},
       {"name":"SteelL","id":"s1","position":[4.3,3.5,0],"components":[{"type":"Body"},{"type":"BoxCollider","size":[0.2,1]},
        {"type":"HingeJoint","connectedBody":"#block","anchor":[0,0.5]}]},
       {"name":"SteelR","id":"s2","position":[5.7,3.5,0],"components":[{"type":"Body"},{"type":"BoxCollider","size":[0.2,1]},
        {"type":"HingeJoint","connectedBody":"#block","anchor":[0,0.5]}]},
       {"name":"Hinges","components":[{"type":"WoodBlastScript","steel_1":"#s1","steel_2":"#s2"}]})";

TEST_F(Props, EachShotShowsTheNextCrackStageUntilTheyAreAllShown) {
  level(kPlank, 0);
  w.step();
  auto& sprite = comp<rc::SpriteRenderer>("Plank");
  // Four shots meet three BrokenSprite entries. The repeated last name checks that the extra shot
  // neither runs past the list nor wraps back to the first crack.
  for (const char* stage : {"PlankCrack1", "PlankCrack2", "PlankCrack3", "PlankCrack3"}) {
    shootAt({0, 0});
    EXPECT_EQ(sprite.sprite.name(), stage);
  }
  EXPECT_EQ(comp<Jov_WoodScript>("Plank").condition, 3) << "a fourth shot changes nothing";
  EXPECT_TRUE(comp<Jov_WoodScript>("Plank").Check_wood_blast);
}

TEST_F(Props, AnyTouchOfThePlankReleasesTheHingedSteelAndDropsTheBlockWithoutCracking) {
  level(kPlank + "," + kSteel, 0);
  w.step(5);
  // The hinges are fetched before the touch because the release is read from the same components
  // afterwards: letting go clears connectedBody and leaves the HingeJoint in place.
  auto& s1 = *must("SteelL").getComponent<rc::HingeJoint>();
  auto& s2 = *must("SteelR").getComponent<rc::HingeJoint>();
  // Fatal on purpose: if the hinge started out unconnected, the null checks after the touch would
  // pass without proving a release.
  ASSERT_NE(s1.connectedBody(), nullptr) << "the steel holds the block until the plank is touched";
  const float blockY = must("Block").placement().position().y;
  EXPECT_NEAR(blockY, 3, 1e-4) << "nothing happens before";
  const float pieceY = must("SteelL").placement().position().y;

  // A crate lands on the plank from above: no shot.
  throwBall("Crate", {0, 1.5f}, {0, -8});
  // The plank's top is at 0.75 and the crate's lower edge starts at 1.3, so at 8 units/s the gap
  // of 0.55 closes in about 0.07 s. The rest of the wait lets the release reach the hinges and the
  // block.
  w.stepSeconds(0.3);
  auto& plank = comp<Jov_WoodScript>("Plank");
  EXPECT_TRUE(plank.Check_wood_blast) << "the touch is recorded";
  EXPECT_EQ(plank.condition, 0) << "without cracking";
  EXPECT_EQ(comp<rc::SpriteRenderer>("Plank").sprite.name(), "Plank");
  EXPECT_EQ(s1.connectedBody(), nullptr) << "steel_1 let go";
  EXPECT_EQ(s2.connectedBody(), nullptr) << "steel_2 let go";
  EXPECT_TRUE(comp<SteelDropScript>("Block").checkSteelDrop) << "the block was asked to drop";
  auto& block = comp<rc::Body>("Block");
  // The block is authored kinematic, which gravity does not move, so the drop depends on this
  // change of type.
  EXPECT_EQ(block.type(), rc::BodyType::Dynamic);
  EXPECT_EQ(block.mass(), 500);
  w.stepSeconds(0.5);
  EXPECT_LT(must("Block").placement().position().y, blockY - 0.5f) << "it falls";
  // A cleared connectedBody must not let the pieces fall with the block. The 0.6 tolerance leaves
  // room for them to swing or settle.
  EXPECT_NEAR(must("SteelL").placement().position().y, pieceY, 0.6f) << "the pieces stay hanging where they were";
}

TEST_F(Props, ALevelWithoutASteelBlockOnlyRecordsTheTouch) {
  level(kPlank, 0);
  w.step();
  throwBall("Crate", {0, 1.5f}, {0, -8});
  w.stepSeconds(0.3);
  EXPECT_TRUE(comp<Jov_WoodScript>("Plank").Check_wood_blast);
  EXPECT_FALSE(w.log().contains("ERROR")) << "nothing to drop is no error";
}

// Door leaves pivoting at their outer ends, 2 wide, and the trigger between them at the origin.
const std::string kDoors =
    R"({"name":"Doors","components":[{"type":"BoxCollider","size":[1,1],"isTrigger":true},
        {"type":"Jov_OpenDoors","DoorUp":"#up","DoorDown":"#down"},{"type":"DoorTriggerScript"}]},
       {"name":"DoorUp","id":"up","position":[3,2,0],"scale":[2,1,1],
        "children":[{"name":"UpLeaf","position":[0,-0.9,0],"components":[{"type":"BoxCollider","size":[0.3,1.8]}]}]},
       {"name":"DoorDown","id":"down","position":[3,-2,0],"scale":[2,1,1],
        "children":[{"name":"DownLeaf","position":[0,0.9,0],"components":[{"type":"BoxCollider","size":[0.3,1.8]}]}]})";

TEST_F(Props, TheDoorsOpenForTheTagBallOrTheExactNameTrigManOnly) {
  struct Case {
    const char* name;
    const char* tag;
    bool opens;
  };
  // Both matches are whole and the tag match is case-sensitive. The extra characters before or
  // after TrigMan rule out a substring test on the name; football, balls and Ball do the same for
  // the tag and its case.
  for (const Case& c : {Case{"Ball", "ball", true}, Case{"TrigMan", "Untagged", true},
                        Case{"TrigMan2", "Untagged", false}, Case{"MyTrigMan", "Untagged", false},
                        Case{"Ball", "football", false}, Case{"Ball", "balls", false}, Case{"Ball", "Ball", false}}) {
    SCOPED_TRACE(std::string(c.name) + " tagged " + c.tag);
    // Reloaded for each case, so doors opened by one ball cannot make the next case pass or fail.
    level(kDoors, 0);
    w.step();
    throwBall(c.name, {-2, 0}, {10, 0}, c.tag);
    // The ball touches the trigger after 1.3 units, about 0.13 s, which leaves some 0.17 s of
    // shrinking. That brings the height to roughly 0.18, just under the 0.2 limit below, so a
    // change to speed, start or wait needs this sum redone.
    w.stepSeconds(0.3);
    auto& doors = comp<Jov_OpenDoors>("Doors");
    EXPECT_EQ(doors.OpenDoor, c.opens);
    const rc::Vec3 up = must("DoorUp").placement().localScale();
    if (c.opens) {
      EXPECT_LT(up.y, 0.2f) << "shrinking toward its pivot";
      // Together with the shut case, where x is still 2, this shows that the width is set by
      // opening and not by loading.
      EXPECT_EQ(up.x, 1) << "an authored x scale becomes 1 on opening";
    } else {
      EXPECT_EQ(up.y, 1) << "shut";
      EXPECT_EQ(up.x, 2) << "untouched";
    }
  }
}

TEST_F(Props, OpeningDoorsLoseTheFrameTimeTimesTenOfTheirHeightEachFrameAndNeverGrowBack) {
  level(kDoors, 0);
  w.step();
  // Setting the flag directly skips the trigger, so the first shrinking frame is known exactly and
  // the model below can start at height 1.
  comp<Jov_OpenDoors>("Doors").OpenDoor = true;
  float y = 1;
  for (int i = 0; i < 30; ++i) {
    w.step();
    // The loss is a share of the height left, not a fixed amount: with 1/60 s frames the height
    // goes 1, 0.833, 0.694. The factor stays positive only while a frame is shorter than 0.1 s.
    y *= 1 - 10 * w.frameTime();
    ASSERT_NEAR(must("DoorDown").placement().localScale().y, y, 1e-5f) << "frame " << i;
    ASSERT_NEAR(must("DoorUp").placement().localScale().y, y, 1e-5f) << "frame " << i;
  }
  EXPECT_GT(y, 0) << "they approach zero height";
  // Two more seconds shrink the height by a further factor of at least e^20, far enough for both
  // 1.8 tall leaf colliders to become too small to simulate.
  w.stepSeconds(2);
  // Their colliders shrink with them until physics can no longer simulate them; it says so once per leaf,
  // not on every step the leaf shrinks further.
  EXPECT_EQ(w.log().count("physics: 'UpLeaf' has a collider shape too small to simulate"), 1);
  EXPECT_EQ(w.log().count("physics: 'DownLeaf' has a collider shape too small to simulate"), 1);
}

// The power switch at the origin; the effect, its pins and the current (at x = 6) with the same effect.
const std::string kPower =
    R"({"name":"PowerSwitch","components":[{"type":"BoxCollider","size":[0.6,0.6],"isTrigger":true},
        {"type":"PowerOffScript","Electriceffect":"#fx","iron_pin1":"#p1","iron_pin2":"#p2"}]},
       {"name":"Spark","id":"fx"},{"name":"Pin1","id":"p1"},{"name":"Pin2","id":"p2"},
       {"name":"Current","position":[6,0,0],"components":[{"type":"BoxCollider","size":[0.6,0.6],"isTrigger":true},
        {"type":"Jov_ElectricCurrent","Electriceffect":"#fx2"}]},{"name":"Spark2","id":"fx2"})";

TEST_F(Props, OnlyAShotThroughThePowerSwitchTurnsThePowerAndPinsOff) {
  level(kPower, 0);
  w.step();
  throwBall("Crate", {-2, 0}, {10, 0});
  throwBall("TriggerBall", {-2, 0.1f}, {10, 0});
  w.stepSeconds(0.4);
  // Being off is observed as the lookup by name finding nothing. This check has to come before the
  // shot, or it could not tell which ball cut the power.
  EXPECT_NE(find("Spark"), nullptr) << "a crate or a trigger object through the switch changes nothing";
  rc::SceneObject& shot = throwBall("Laser", {-2, 0}, {10, 0});
  w.stepSeconds(0.3);
  EXPECT_EQ(find("Spark"), nullptr) << "the effect is off";
  EXPECT_EQ(find("Pin1"), nullptr) << "so are both pins";
  EXPECT_EQ(find("Pin2"), nullptr);
  // At 10 units/s the shot goes from -2 to about 1 in 0.3 s, beyond the switch's edge at 0.3. A
  // solid collider would have stopped it short.
  EXPECT_GT(shot.placement().position().x, 0.5f) << "the shot passed on through";
}

TEST_F(Props, TheCurrentIsCutOnlyByAnObjectNamedTrigger) {
  level(kPower, 0);
  w.step();
  // Starting at x = 4 puts the ball beyond the power switch at the origin, so only the current's
  // own trigger is crossed.
  throwBall("Laser", {4, 0}, {10, 0});
  w.stepSeconds(0.4);
  EXPECT_NE(find("Spark2"), nullptr) << "a shot does not cut the current";
  // The word sits in the middle of this name, so here a substring is enough, unlike the exact name
  // the doors ask for.
  throwBall("FallingTriggerWeight", {4, 0}, {10, 0});
  w.stepSeconds(0.4);
  EXPECT_EQ(find("Spark2"), nullptr) << "a \"Trigger\" object does";
}

// A rod resting at the origin, its end marker 4 to the right, the start marker where it rests.
const std::string kRod =
    R"({"name":"Rod","components":[{"type":"Body","bodyType":"kinematic"},{"type":"BoxCollider","size":[0.4,2]},
        {"type":"RodMovementScript","startObj":"#a","endObj":"#b"}]},
       {"name":"RodStart","id":"a"},{"name":"RodEnd","id":"b","position":[4,0,0]})";

TEST_F(Props, EachShotSendsTheRodTowardTheOtherMarkerEvenBeforeItArrives) {
  level(kRod, 0);
  w.step();
  auto& rod = comp<RodMovementScript>("Rod");
  shootAt({0, 0});
  EXPECT_TRUE(rod.endPosCheck) << "the first shot sends it toward the end marker";
  const float x0 = must("Rod").placement().position().x;
  w.step();
  const float x1 = must("Rod").placement().position().x;
  // Each frame covers the frame time's fraction of the remaining distance, so the rod slows as it
  // nears the marker. From 0 with 1/60 s frames the first move would be 4 / 60, about 0.067.
  EXPECT_NEAR(x1, x0 + (4 - x0) * w.frameTime(), 1e-4f) << "a frame time's share of the way left";
  // After a second about e^-1, or 37%, of the gap is left, which puts the rod a little past 2.5,
  // well inside the limits below.
  w.stepSeconds(1);
  const float mid = must("Rod").placement().position().x;
  EXPECT_GT(mid, 1.5f) << "on its way";
  EXPECT_LT(mid, 3.5f) << "not there yet";
  // Aimed at where the rod is now, since it has left the origin.
  shootAt({mid, 0});
  EXPECT_FALSE(rod.endPosCheck) << "the second shot reverses it";
  const float turned = must("Rod").placement().position().x;
  w.step();
  EXPECT_LT(must("Rod").placement().position().x, turned) << "heading back at once";
  // The approach never quite ends, so the test waits until the rest is negligible: from 3.5 units,
  // e^-8 leaves about 0.001, under the 0.01 tolerance.
  w.stepSeconds(8);
  EXPECT_NEAR(must("Rod").placement().position().x, 0, 0.01f) << "back at the start marker";
}

TEST_F(Props, APropMissingWhatItWorksOnIsRefusedByNameWhenTheSceneLoads) {
  struct Case {
    const char* what;
    std::string object;
    const char* expected;
  };
  // A reference to an existing object that lacks the needed component counts as not set, as with
  // steel_1 naming a child without a HingeJoint. An id that matches no object is expected to be
  // reported by component and field instead.
  const Case cases[] = {
      {"doors without leaves", R"({"name":"BadProp","components":[{"type":"Jov_OpenDoors"}]})",
       "Jov_OpenDoors: DoorUp is not set (the upper door leaf)"},
      {"doors with one leaf", R"({"name":"BadProp","components":[{"type":"Jov_OpenDoors","DoorUp":"#l"}],
          "children":[{"name":"L","id":"l"}]})",
       "Jov_OpenDoors: DoorDown is not set"},
      {"a door trigger without doors", R"({"name":"BadProp","components":[{"type":"DoorTriggerScript"}]})",
       "DoorTriggerScript: Jov_OpenDoors is not set"},
      {"a rod without its end marker", R"({"name":"BadProp","components":[{"type":"RodMovementScript","startObj":"#m"}],
          "children":[{"name":"M","id":"m"}]})",
       "RodMovementScript: endObj is not set (the other marker)"},
      {"hinged steel without a hinge", R"({"name":"BadProp","components":[{"type":"WoodBlastScript","steel_1":"#m",
          "steel_2":"#m"}],"children":[{"name":"M","id":"m"}]})",
       "WoodBlastScript: steel_1 is not set (a steel piece with a HingeJoint)"},
      {"a steel block without a body", R"({"name":"BadProp","components":[{"type":"SteelDropScript"}]})",
       "SteelDropScript: Body is not set"},
      {"a plank without a sprite", R"({"name":"BadProp","components":[{"type":"Jov_WoodScript"}]})",
       "Jov_WoodScript: SpriteRenderer is not set"},
      {"a power switch without its second pin", R"({"name":"BadProp","components":[{"type":"PowerOffScript",
          "Electriceffect":"#m","iron_pin1":"#m"}],"children":[{"name":"M","id":"m"}]})",
       "PowerOffScript: iron_pin2 is not set"},
      {"a current without its effect", R"({"name":"BadProp","components":[{"type":"Jov_ElectricCurrent"}]})",
       "Jov_ElectricCurrent: Electriceffect is not set"},
      {"a door pair from a template that does not resolve", R"({"template":"NoSuchDoorPair","name":"BadProp"})",
       "no template named 'NoSuchDoorPair'"},
      {"a rod marker that does not resolve", R"({"name":"BadProp","components":[{"type":"RodMovementScript",
          "startObj":"#nowhere","endObj":"#nowhere"}]})",
       "RodMovementScript.startObj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      w.load(R"({"objects":[)" + c.object + "]}", "levels/Bad.json");
      // Reached only when the load does not throw. It is a non-fatal failure, so the remaining
      // cases still run.
      ADD_FAILURE() << "the file was accepted";
    } catch (const rc::LoadError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("levels/Bad.json"), std::string::npos) << "names the file: " << m;
      EXPECT_NE(m.find("BadProp"), std::string::npos) << "names the object: " << m;
      EXPECT_NE(m.find(c.expected), std::string::npos) << "names the component and field: " << m;
    }
  }
}

TEST_F(Props, PropsBuiltInCodeWithoutWhatTheyNeedSaySoAndStayIdle) {
  level("", 0);
  rc::SceneObject& o = w->createObject("CodeProp");
  // A trigger lets the ball pass through, so the contact handlers of the incomplete props run as
  // well as their per-frame code.
  o.addComponent<rc::BoxCollider>().setTrigger(true);
  // Already open before the first frame, so the script is asked to move leaves it does not have.
  o.addComponent<Jov_OpenDoors>().OpenDoor = true;
  o.addComponent<RodMovementScript>();
  o.addComponent<WoodBlastScript>();
  o.addComponent<PowerOffScript>();
  throwBall("Laser", {-2, 0}, {10, 0});
  // Many frames pass here, so the counts of one below also prove that a message is not repeated
  // every frame.
  w.stepSeconds(0.4);
  EXPECT_EQ(w.log().count("Jov_OpenDoors on 'CodeProp': DoorUp is not set (the upper door leaf); the doors never open"),
            1);
  EXPECT_EQ(w.log().count("RodMovementScript on 'CodeProp': startObj is not set"), 1);
  EXPECT_EQ(w.log().count("WoodBlastScript on 'CodeProp': steel_1 is not set"), 1);
  EXPECT_EQ(w.log().count("PowerOffScript on 'CodeProp': Electriceffect is not set"), 1);
  EXPECT_EQ(o.placement().position().x, 0) << "the rod without markers stays put";
}

}  // namespace
}  // namespace objects_test

namespace objects_test {
namespace {

// The shipped templates of the props and gun variants, each copied into a small level with the level camera.
TEST_F(Props, EveryPropAndGunTemplateLoadsAsACopyAndRunsWithoutAnError) {
  for (const char* name : {"WoodPlank", "HangingSteel", "DoorPair", "SteelBall", "PowerSwitch", "SlidingRod",
                           "ClickGun", "FreeAimCannon", "CannonLift"}) {
    SCOPED_TRACE(name);
    // Cleared before each load, so an error found below belongs to the template named in the
    // trace, whether it came from loading or from running.
    w.log().clear();
    EXPECT_NO_THROW(level(R"({"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera"}]},
                             {"template":")" +
                              std::string(name) + R"(","position":[0,1,0]})",
                          0))
        << "the template loads";
    w.step(30);
    EXPECT_FALSE(w.log().contains("ERROR")) << "and runs without errors: " << w.log().entries().size();
  }
}

}  // namespace
}  // namespace objects_test
