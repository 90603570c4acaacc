// The shipped levels played through the scenario runner on the real assets: each won with the shots its notes
// give (docs/levels.md), each kind of loss, and each level's starting state. The scenarios are the files in
// tests/scenarios/, the same ones `ricochet run --scenario` plays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "tests/support/ScenarioTrace.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace rc::test::scenario;

struct Win {
  const char* file;
  const char* level;
  int shotsLeft;  // the budget less the shots the win spends
};
const Win kWins[] = {{"level1-win.json", "Level1", 1},
                     {"level2-win.json", "Level2", 1},
                     {"level3-win.json", "Level3", 1},
                     {"level4-win.json", "Level4", 1},
                     {"level5-win.json", "Level5", 1}};

void expectWon(const json& t, const Win& w, const std::string& how) {
  const json& v = t["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 0) << how << ": no enemy left";
  EXPECT_EQ(v["#LevelCompletePanel.active"], true) << how << ": the completion panel shows";
  EXPECT_EQ(v["#GameOverPanel.active"], false) << how << ": and the loss panel does not";
  EXPECT_EQ(t["settings"].value(w.level, 0), 1) << how << ": the level is stored as completed";
}

TEST(LevelScenarios, EachLevelIsWonByItsDocumentedShots) {
  for (const Win& w : kWins) {
    SCOPED_TRACE(w.file);
    json t = runFile(w.file);
    expectWon(t, w, w.file);
    EXPECT_EQ(t["watch"]["GameManager.currentShot"], w.shotsLeft) << "the win spends only its documented shots";
    EXPECT_TRUE(logged(t, std::string(w.level) + "1")) << "the completion record is logged: " << t["log"].dump();
    EXPECT_EQ(hostCalls(t, "ShowADOnFinish"), 1) << "the finish ad is asked for once";
    EXPECT_EQ(t["scenes"].size(), 1u) << "the level was played where it loaded";
  }
  // What each win is made of, beyond the counter.
  json l2 = runFile("level2-win.json", {"#Hidden.EnemyCharacter.dead"});
  EXPECT_EQ(l2["watch"]["#Hidden.EnemyCharacter.dead"], true) << "the bounced shot killed the hidden stickman";
  json l3 = runFile("level3-win.json", {"#GuardA.EnemyCharacter.dead", "#GuardB.EnemyCharacter.dead"});
  EXPECT_EQ(l3["watch"]["#GuardA.EnemyCharacter.dead"], true) << "the chain reached the first guard";
  EXPECT_EQ(l3["watch"]["#GuardB.EnemyCharacter.dead"], true) << "and the second, behind the next barrel";
  json l4 = runFile("level4-win.json", {"#WalkingStickman.position", "#ClayBall.position"});
  EXPECT_TRUE(l4["watch"]["#WalkingStickman.position"].is_null()) << "the clay ball crushed the walker";
  EXPECT_LT(l4["watch"]["#ClayBall.position"][1].get<double>(), -2.5) << "the ball fell to the floor";
  json l5 = runFile("level5-win.json", {"#StickmanLeft.active", "#StickmanRight.active", "#Box.active"});
  EXPECT_TRUE(l5["watch"]["#StickmanLeft.active"].is_null()) << "the ball crushed the left stickman";
  EXPECT_TRUE(l5["watch"]["#StickmanRight.active"].is_null()) << "and the right one";
  EXPECT_EQ(l5["watch"]["#Box.active"], false) << "the shot took the crate away";
}

// The documented aim points are not knife edges: a finger a quarter unit off still wins.
TEST(LevelScenarios, TheWinsSurviveAQuarterUnitOfAimError) {
  for (const Win& w : kWins)
    forEachQuarterUnitOff(w.file, [&](const json& t, const std::string& how) { expectWon(t, w, how); });
}

TEST(LevelScenarios, EachLevelStartsUndecidedWithItsEnemiesAndBudget) {
  struct Start {
    int buildIndex;
    const char* name;
    int enemies;
    int shots;
  };
  for (const Start& s : {Start{2, "Level1", 1, 2}, Start{3, "Level2", 1, 2}, Start{4, "Level3", 2, 2},
                         Start{5, "Level4", 1, 2}, Start{6, "Level5", 2, 2}}) {
    SCOPED_TRACE(s.name);
    // Two seconds without a touch: nothing in a level may decide it by itself (a barrel on the floor, a
    // walker that dies on its own, a clay ball that falls).
    json t = run({{"scene", s.buildIndex},
                  {"frames", 120},
                  {"watch",
                   {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
                    "#GameOverPanel.active", "#Gun.active"}}},
                 s.name);
    ASSERT_FALSE(t["scenes"].empty());
    EXPECT_EQ(t["scenes"][0]["name"], s.name) << "build index " << s.buildIndex << " is " << s.name;
    const json& v = t["watch"];
    EXPECT_EQ(v["GameManager.StickManCount"], s.enemies) << "enemies counted at the start";
    EXPECT_EQ(v["GameManager.currentShot"], s.shots) << "the budget from the level data";
    EXPECT_EQ(v["#LevelCompletePanel.active"], false) << "not won";
    EXPECT_EQ(v["#GameOverPanel.active"], false) << "not lost";
    EXPECT_EQ(v["#Gun.active"], true) << "the gun is live";
  }
}

void expectLost(const json& t, const std::string& level) {
  EXPECT_EQ(t["watch"]["#GameOverPanel.active"], true) << "the loss panel shows";
  EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], false) << "the completion panel does not";
  EXPECT_FALSE(t["settings"].contains(level)) << "the level is not stored as completed";
  EXPECT_EQ(hostCalls(t, "ShowADOnFinish"), 0) << "no finish ad";
}

TEST(LevelScenarios, EnemiesLeftWithNoShotLoses) {
  json t = runFile("level3-loss-no-shots.json");
  expectLost(t, "Level3");
  EXPECT_EQ(t["watch"]["GameManager.currentShot"], 0) << "both shots spent in the sky";
  EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 2) << "both guards left";
  EXPECT_EQ(t["watch"]["#GuardA.EnemyCharacter.dead"], false) << "alive";
}

TEST(LevelScenarios, AShotBouncingBackIntoTheGunLoses) {
  json t = runFile("level2-loss-bounce-into-gun.json");
  expectLost(t, "Level2");
  EXPECT_EQ(t["watch"]["#Gun.active"], false) << "the gun was hit by its own shot and switched off";
  EXPECT_EQ(t["watch"]["#Shoot.active"], false) << "aiming ended with the loss panel";
  EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 1) << "the stickman behind the wall lives";
  EXPECT_GE(t["watch"]["GameManager.currentShot"].get<int>(), 1) << "shots were left: the gun hit lost it";
}

TEST(LevelScenarios, AWalkerReachingItsFriendLoses) {
  // Never shooting, and dropping the ball after the walker has passed under it, end the same way.
  struct Case {
    const char* file;
    int shotsLeft;
  };
  for (const Case& c : {Case{"level4-loss-walker-reaches-friend.json", 2}, Case{"level4-loss-late-drop.json", 1}}) {
    SCOPED_TRACE(c.file);
    json t = runFile(c.file);
    expectLost(t, "Level4");
    const json& walker = t["watch"]["#WalkingStickman.position"];
    ASSERT_TRUE(walker.is_array()) << "the walker lives";
    EXPECT_NEAR(walker[0].get<double>(), 6.5, 0.8) << "it stands at its friend";
    EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 1) << "not killed";
    EXPECT_EQ(t["watch"]["GameManager.currentShot"], c.shotsLeft) << "shots were left: the friend lost it";
  }
  json late = runFile("level4-loss-late-drop.json");
  EXPECT_LT(late["watch"]["#ClayBall.position"][1].get<double>(), -2.5) << "the late ball did fall, behind the walker";
}

TEST(LevelScenarios, NextLevelFromTheCompletionPanelOpensTheFollowingLevel) {
  json t = runFile("level1-win-then-next.json");
  ASSERT_EQ(t["scenes"].size(), 2u) << t["scenes"].dump();
  EXPECT_EQ(t["scenes"][0]["name"], "Level1");
  EXPECT_EQ(t["scenes"][1]["name"], "Level2") << "the next build index";
  EXPECT_EQ(t["scenes"][1]["index"], 3);
  EXPECT_EQ(t["settings"].value("Level1", 0), 1) << "Level1 stored before leaving";
  EXPECT_EQ(t["watch"]["GameManager.currentShot"], 2) << "Level2's manager, with its own budget";
  EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 1) << "and its own enemy";
}

// The player's road: from build index 0 through the menu's grid into Level1, won with its documented shot, and
// back through the completion panel's level list to the grid, where Level2 is now open.
TEST(LevelScenarios, FromTheMenuIntoLevel1WonAndBackToTheGridWithLevel2Open) {
  json t = runFile("road-menu-to-level1-win-and-back.json");
  std::vector<std::string> names;
  for (const auto& s : t["scenes"]) names.push_back(s["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Launch", "MainMenu", "Level1", "Launch", "MainMenu"}))
      << t["scenes"].dump();
  EXPECT_EQ(t["settings"].value("Level1", 0), 1) << "Level1 stored as completed";
  EXPECT_EQ(t["settings"].value("menuStatus", -1), 0) << "the menu opened the grid and reset its request";
  EXPECT_EQ(t["watch"]["#LevelSelectionUI.active"], true) << "back on the level grid";
  EXPECT_EQ(t["watch"]["#Lock02.active"], false) << "Level2 unlocked by the win";
  EXPECT_EQ(t["watch"]["#Lock03.active"], true) << "Level3 still locked";
  EXPECT_EQ(hostCalls(t, "ShowADOnFinish"), 1) << "the finish ad of the won level";
}

}  // namespace
