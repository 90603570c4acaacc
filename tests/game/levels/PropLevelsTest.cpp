// The levels built on the props and gun variants (Level17 to Level22), played through the scenario runner on
// the real assets: each won with the shots its notes give (docs/levels/LevelN.md), each win surviving a
// quarter unit of aim error, each level starting undecided with its budget, and the misses the notes describe.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "tests/game/levels/LevelIndex.h"
#include "tests/support/ScenarioTrace.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace rc::test::scenario;

struct Level {
  const char* file;
  const char* name;
  int budget;
  int shotsLeft;  // the budget less the shots the win spends
  int enemies;    // at the start
};
const Level kLevels[] = {{"level17-win.json", "Level17", 2, 1, 1}, {"level18-win.json", "Level18", 3, 1, 1},
                         {"level19-win.json", "Level19", 3, 1, 1}, {"level20-win.json", "Level20", 2, 0, 3},
                         {"level21-win.json", "Level21", 2, 1, 1}, {"level22-win.json", "Level22", 3, 1, 1}};

void expectWon(const json& t, const Level& l, const std::string& how) {
  const json& v = t["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 0) << how << ": no enemy left";
  EXPECT_EQ(v["#LevelCompletePanel.active"], true) << how << ": the completion panel shows";
  EXPECT_EQ(v["#GameOverPanel.active"], false) << how << ": and the loss panel does not";
  EXPECT_EQ(t["settings"].value(l.name, 0), 1) << how << ": the level is stored as completed";
}

TEST(PropLevels, EachLevelIsWonByItsDocumentedShotsWithAtMostOneShotToSpare) {
  for (const Level& l : kLevels) {
    SCOPED_TRACE(l.file);
    json t = runFile(l.file);
    expectWon(t, l, l.file);
    EXPECT_EQ(t["watch"]["GameManager.currentShot"], l.shotsLeft) << "the win spends only its documented shots";
    EXPECT_LE(l.shotsLeft, 1) << "the budget leaves a margin of one shot at most";
    EXPECT_TRUE(logged(t, std::string(l.name) + "1")) << "the completion record is logged";
    ASSERT_EQ(t["scenes"].size(), 1u);
    EXPECT_EQ(t["scenes"][0]["index"], rc::test::buildIndexOf(l.name)) << "the level's build index";
  }
}

// What each win is made of, beyond the counter: the idea of the level did the work.
TEST(PropLevels, EachWinGoesThroughItsLevelsIdea) {
  const json l17 = runFile(
      "level17-win.json",
      {"#WoodPlank.Jov_WoodScript.condition", "#SteelBlock.position", "#SteelHookL.HingeJoint.connectedBody",
       "#SteelHookR.HingeJoint.connectedBody", "#GuardStickman.active"})["watch"];
  EXPECT_GE(l17["#WoodPlank.Jov_WoodScript.condition"].get<int>(), 1) << "the banked shot cracked the plank";
  EXPECT_TRUE(l17["#SteelHookL.HingeJoint.connectedBody"].is_null()) << "the hooks let the block go";
  EXPECT_TRUE(l17["#SteelHookR.HingeJoint.connectedBody"].is_null());
  EXPECT_LT(l17["#SteelBlock.position"][1].get<double>(), -2.5) << "the block fell to the floor";
  EXPECT_TRUE(l17["#GuardStickman.active"].is_null()) << "crushing the guard";

  const json l18 = runFile("level18-win.json", {"#SteelBall.position", "#DoorPair.Jov_OpenDoors.OpenDoor",
                                                "#ExplosiveBarrel.active", "#Prisoner.EnemyCharacter.dead"})["watch"];
  EXPECT_LT(l18["#SteelBall.position"][1].get<double>(), -2.5) << "the first shot freed the ball from its crate";
  EXPECT_EQ(l18["#DoorPair.Jov_OpenDoors.OpenDoor"], true) << "the ball reached the pad and opened the doors";
  EXPECT_EQ(l18["#ExplosiveBarrel.active"], false) << "the second shot went through the doorway into the barrel";
  EXPECT_EQ(l18["#Prisoner.EnemyCharacter.dead"], true) << "whose blast reached over the cover";

  const json l19 = runFile("level19-win.json", {"#ElectricFieldDestroyer.active", "#IronPin1.active",
                                                "#IronPin2.active", "#WoodPlank.Jov_WoodScript.condition",
                                                "#SteelBlock.position", "#EngineerStickman.active"})["watch"];
  EXPECT_EQ(l19["#ElectricFieldDestroyer.active"], false) << "the shot through the switch cut the field";
  EXPECT_EQ(l19["#IronPin1.active"], false) << "and its pins";
  EXPECT_EQ(l19["#IronPin2.active"], false);
  EXPECT_GE(l19["#WoodPlank.Jov_WoodScript.condition"].get<int>(), 1) << "the second shot reached the plank";
  EXPECT_LT(l19["#SteelBlock.position"][1].get<double>(), -2.5) << "which let the steel drop";
  EXPECT_TRUE(l19["#EngineerStickman.active"].is_null()) << "onto the engineer";

  const json l20 = runFile(
      "level20-win.json",
      {"#Rod.RodMovementScript.endPosCheck", "#Rod.position", "#ClayBall.position", "#GuardStickman.active",
       "#ExplosiveBarrel.active", "#GuardA.EnemyCharacter.dead", "#GuardB.EnemyCharacter.dead"})["watch"];
  EXPECT_EQ(l20["#Rod.RodMovementScript.endPosCheck"], true) << "a shot sent the bolt to its other marker";
  EXPECT_GT(l20["#Rod.position"][0].get<double>(), 5.5) << "clear of the hole";
  EXPECT_LT(l20["#ClayBall.position"][1].get<double>(), -2.5) << "the ball fell through onto the guard";
  EXPECT_TRUE(l20["#GuardStickman.active"].is_null()) << "and crushed him";
  EXPECT_EQ(l20["#ExplosiveBarrel.active"], false) << "the detonator set off the bunker's barrel";
  EXPECT_EQ(l20["#GuardA.EnemyCharacter.dead"], true);
  EXPECT_EQ(l20["#GuardB.EnemyCharacter.dead"], true);

  const json l21 = runFile("level21-win.json", {"#ExplosiveBarrel.active", "#Lookout.EnemyCharacter.dead"})["watch"];
  EXPECT_EQ(l21["#ExplosiveBarrel.active"], false) << "the banked shot set off the barrel on the ledge";
  EXPECT_EQ(l21["#Lookout.EnemyCharacter.dead"], true) << "whose blast reached the lookout behind the screen";

  const json l22 = runFile("level22-win.json",
                           {"#LiftDestroyer.RodMovementScript.endPosCheck", "#LiftDestroyer.position",
                            "#ExplosiveBarrel.active", "#Sentry.EnemyCharacter.dead"})["watch"];
  EXPECT_EQ(l22["#LiftDestroyer.RodMovementScript.endPosCheck"], true) << "the bell sent the lift up";
  EXPECT_GT(l22["#LiftDestroyer.position"][1].get<double>(), 0.5) << "the lift stands high";
  EXPECT_EQ(l22["#ExplosiveBarrel.active"], false) << "the shot from up there cleared the wall and set off the barrel";
  EXPECT_EQ(l22["#Sentry.EnemyCharacter.dead"], true) << "whose blast reached the sentry under the roof";
}

// The documented aim points are not knife edges: a finger a quarter unit off still wins.
TEST(PropLevels, TheWinsSurviveAQuarterUnitOfAimError) {
  for (const Level& l : kLevels)
    forEachQuarterUnitOff(l.file, [&](const json& t, const std::string& how) { expectWon(t, l, how); });
}

TEST(PropLevels, EachLevelStartsUndecidedWithItsEnemyAndBudget) {
  for (const Level& l : kLevels) {
    SCOPED_TRACE(l.name);
    // Two seconds without a touch: nothing in a level decides it by itself (the steel holds, the ball stays on
    // its crate, the bolt and the lift stay put).
    json t = run({{"scene", rc::test::buildIndexOf(l.name)},
                  {"frames", 120},
                  {"watch",
                   {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
                    "#GameOverPanel.active"}}},
                 l.name);
    ASSERT_FALSE(t["scenes"].empty());
    EXPECT_EQ(t["scenes"][0]["name"], l.name) << "build index " << rc::test::buildIndexOf(l.name);
    const json& v = t["watch"];
    EXPECT_EQ(v["GameManager.StickManCount"], l.enemies) << "its enemies";
    EXPECT_EQ(v["GameManager.currentShot"], l.budget) << "the budget from the level data";
    EXPECT_EQ(v["#LevelCompletePanel.active"], false) << "not won";
    EXPECT_EQ(v["#GameOverPanel.active"], false) << "not lost";
    EXPECT_FALSE(logged(t, "ERROR")) << "no errors";
  }
}

// The two shots a player tries first, and why the levels need their idea.
TEST(PropLevels, AShotStraightAtTheEnemyMisses) {
  const json doors = runFile("level18-shot-at-the-shut-doors-misses.json")["watch"];
  EXPECT_EQ(doors["GameManager.StickManCount"], 1) << "the shut doors stop the shot";
  EXPECT_EQ(doors["GameManager.currentShot"], 2) << "and it is spent";
  EXPECT_EQ(doors["#DoorPair.Jov_OpenDoors.OpenDoor"], false) << "a shot opens no door";

  const json cannon = runFile("level21-straight-at-the-lookout-misses.json")["watch"];
  EXPECT_EQ(cannon["#Lookout.EnemyCharacter.dead"], false) << "the barrel stops at 50 degrees, under the ledge";
  EXPECT_EQ(cannon["GameManager.currentShot"], 1) << "the shot is spent";
  EXPECT_EQ(cannon["#GameOverPanel.active"], false) << "one shot is left to bank";
}

// Level17's wall stands between the gun and the plank: a shot straight at the plank comes back off the wall into
// the gun, the plank untouched, and the level is lost at once (the latch is reached only by a bank shot).
TEST(PropLevels, AShotStraightAtThePlankComesBackOffTheWallIntoTheGun) {
  const json t = runFile("level17-straight-at-the-plank-back-into-the-gun.json");
  const json& v = t["watch"];
  EXPECT_EQ(v["#Gun.active"], false) << "the shot came back into the gun";
  EXPECT_EQ(v["#GameOverPanel.active"], true) << "the loss panel shows";
  EXPECT_EQ(v["#WoodPlank.Jov_WoodScript.condition"], 0) << "the plank was never touched";
  EXPECT_FALSE(v["#SteelHookL.HingeJoint.connectedBody"].is_null()) << "so the steel still hangs";
  EXPECT_EQ(v["GameManager.StickManCount"], 1);
  EXPECT_EQ(t["settings"].value("Level17", 0), 0) << "and the level is not stored as completed";
}

}  // namespace
