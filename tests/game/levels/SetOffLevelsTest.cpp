// Level31..Level33, the levels built on what a shot sets off rather than hits: the zone explosive and its fuse
// to a neighbour, the bomb dropper, the rebound panel. Played through the scenario runner on the real assets
// with the wins the solver wrote (tests/scenarios/levelN-win.json): each won within its budget, through its
// idea, with the aim a quarter unit off too; none decided without a shot; the obvious wrong shots spend a shot
// and kill nobody.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/game/levels/LevelIndex.h"
#include "tests/support/ScenarioTrace.h"

namespace {

using namespace rc::test::scenario;

struct Level {
  const char* name;
  int budget;
  int shotsLeft;  // after the win: the budget less what it spends (a shot off the rebound panel spends one)
  int enemies;
  std::vector<std::string> idea;  // watched values that say the level's idea did the work
};
const Level kLevels[] = {
    {"Level31",
     2,
     1,
     2,
     {"#DynamiteShelf.active", "#DynamiteVault.active", "#StickmanShelf.active", "#StickmanVault.active"}},
    {"Level32", 2, 1, 1, {"#BombDropperDestroyer.ShotSwitch.hits", "#StickmanPit.active"}},
    {"Level33", 2, 1, 2, {"#Hermit.EnemyCharacter.dead", "#Cellmate.EnemyCharacter.dead", "#ReboundPanel.active"}},
};

std::string winFile(const Level& l) { return "level" + std::string(l.name).substr(5) + "-win.json"; }

void expectWon(const json& t, const Level& l, const std::string& how) {
  const json& v = t["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 0) << how << ": no enemy left";
  EXPECT_EQ(v["#LevelCompletePanel.active"], true) << how << ": the completion panel shows";
  EXPECT_EQ(v["#GameOverPanel.active"], false) << how << ": and the loss panel does not";
  EXPECT_EQ(v["GameManager.currentShot"], l.shotsLeft) << how << ": only the win's shots are spent";
  EXPECT_EQ(t["settings"].value(l.name, 0), 1) << how << ": stored as completed";
}

json shotAt(const std::string& level, float x, float y, int frames, const std::vector<std::string>& watch) {
  json s = {{"scene", level},
            {"frames", frames},
            {"input",
             {{{"frame", 20}, {"pointer", "down"}, {"world", {x, y}}},
              {{"frame", 22}, {"pointer", "up"}, {"world", {x, y}}}}},
            {"watch",
             {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
              "#GameOverPanel.active"}}};
  return run(watching(s, watch), level + " shot at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

TEST(SetOffLevels, EachIsWonByTheSolversWinWithinItsBudgetAtItsBuildIndex) {
  for (const Level& l : kLevels) {
    SCOPED_TRACE(l.name);
    json s = scenarioFile(winFile(l));
    int releases = 0;
    for (const auto& e : s["input"])
      if (e.value("pointer", "") == "up") ++releases;
    EXPECT_EQ(releases, 1) << "one shot is the solver's best";
    json t = runFile(winFile(l), {"GameManager.shotBudget", "GameManager.levelName"});
    expectWon(t, l, winFile(l));
    EXPECT_EQ(t["watch"]["GameManager.shotBudget"], l.budget) << "the budget from the level data";
    EXPECT_LE(l.shotsLeft, 1) << "a margin of one shot at most";
    EXPECT_FALSE(t["watch"]["GameManager.levelName"].get<std::string>().empty()) << "a name players see";
    ASSERT_EQ(t["scenes"].size(), 1u);
    EXPECT_EQ(t["scenes"][0]["index"], rc::test::buildIndexOf(l.name));
  }
}

TEST(SetOffLevels, EachWinGoesThroughItsLevelsIdea) {
  const json l31 = runFile("level31-win.json", kLevels[0].idea)["watch"];
  EXPECT_TRUE(l31["#DynamiteShelf.active"].is_null()) << "the shot set the shelf's pack off";
  EXPECT_TRUE(l31["#StickmanShelf.active"].is_null()) << "which blew up the stickman beside it";
  EXPECT_TRUE(l31["#DynamiteVault.active"].is_null()) << "and, along the fuse, the pack in the vault";
  EXPECT_TRUE(l31["#StickmanVault.active"].is_null()) << "with the stickman beside that one";

  const json l32 = runFile("level32-win.json", kLevels[1].idea)["watch"];
  EXPECT_EQ(l32["#BombDropperDestroyer.ShotSwitch.hits"], 1) << "one hit on the dropper";
  EXPECT_TRUE(l32["#StickmanPit.active"].is_null()) << "its bomb blew up the stickman in the pit";

  const json l33 = runFile("level33-win.json", kLevels[2].idea)["watch"];
  EXPECT_EQ(l33["#Hermit.EnemyCharacter.dead"], true) << "the barrel the panel's shot set off killed the hermit";
  EXPECT_EQ(l33["#Cellmate.EnemyCharacter.dead"], true) << "and the one beside him";
  EXPECT_EQ(l33["#ReboundPanel.active"], true) << "the panel stays for the next shot";
}

TEST(SetOffLevels, TheWinsSurviveAQuarterUnitOfAimError) {
  for (const Level& l : kLevels)
    forEachQuarterUnitOff(winFile(l), [&](const json& t, const std::string& how) { expectWon(t, l, how); });
}

// Left alone for over ten seconds (twice a bomb's fuse), nothing goes off by itself.
TEST(SetOffLevels, NoneIsDecidedWithoutAShot) {
  for (const Level& l : kLevels) {
    SCOPED_TRACE(l.name);
    json t = run({{"scene", rc::test::buildIndexOf(l.name)},
                  {"frames", 660},
                  {"watch",
                   {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
                    "#GameOverPanel.active"}}},
                 l.name);
    ASSERT_FALSE(t["scenes"].empty());
    EXPECT_EQ(t["scenes"][0]["name"], l.name);
    const json& v = t["watch"];
    EXPECT_EQ(v["GameManager.StickManCount"], l.enemies);
    EXPECT_EQ(v["GameManager.currentShot"], l.budget);
    EXPECT_EQ(v["#LevelCompletePanel.active"], false);
    EXPECT_EQ(v["#GameOverPanel.active"], false);
    EXPECT_FALSE(logged(t, "ERROR")) << "no errors";
  }
}

// The shots a new player tries first.
TEST(SetOffLevels, ShotsThatMissTheIdeaSpendAShotAndKillNobody) {
  // Straight up, past every pack: the laser does not hurt the grey stickmen, only the dynamite does.
  const json sky = shotAt("Level31", -6.95f, 4.8f, 150, {"#DynamiteShelf.active"})["watch"];
  EXPECT_EQ(sky["GameManager.StickManCount"], 2);
  EXPECT_EQ(sky["GameManager.currentShot"], 1);
  EXPECT_EQ(sky["#DynamiteShelf.active"], true) << "the pack is still there";
  EXPECT_EQ(sky["#GameOverPanel.active"], false) << "one shot left";

  // Straight at the shelf's pack while the shutter is up: the screen in front of it takes the shot.
  const json screen = shotAt("Level31", 1.5f, 0.5f, 150, {"#DynamiteShelf.active"})["watch"];
  EXPECT_EQ(screen["#DynamiteShelf.active"], true) << "only a shot off the canopy reaches the pack";
  EXPECT_EQ(screen["GameManager.StickManCount"], 2);

  // Down into the pit, under the dropper: the pit takes the shot, the dropper stays idle, the stickman lives.
  const json pit = shotAt("Level32", 4.5f, -1.0f, 420, {"#BombDropperDestroyer.ShotSwitch.hits"})["watch"];
  EXPECT_EQ(pit["#BombDropperDestroyer.ShotSwitch.hits"], 0) << "the dropper was not hit";
  EXPECT_EQ(pit["GameManager.StickManCount"], 1) << "the laser does not kill him";
  EXPECT_EQ(pit["GameManager.currentShot"], 1);
  EXPECT_EQ(pit["#GameOverPanel.active"], false) << "one shot left";

  // Straight at the hermit: the bunker wall sends the shot straight back into the gun, a loss at once.
  const json wall = shotAt("Level33", 4.05f, -2.4f, 150,
                           {"#Hermit.EnemyCharacter.dead", "GameManager.lossReason"})["watch"];
  EXPECT_EQ(wall["#Hermit.EnemyCharacter.dead"], false);
  EXPECT_EQ(wall["GameManager.StickManCount"], 2) << "the hermit and the one beside him live";
  EXPECT_EQ(wall["#GameOverPanel.active"], true);
  EXPECT_EQ(wall["GameManager.lossReason"], "子弹打回了枪") << "lost by the gun's own shot, with shots left";
}

// A shot through the rebound panel spends one from the counter, when the shot it sends down ends, and the loss
// for exhausted shots waits for that one: a miss and then the panel's shot still win on a budget of two.
TEST(SetOffLevels, AMissThenThePanelsShotStillWinsLevel33) {
  json s = {{"scene", "Level33"},
            {"frames", 300},
            {"input",
             {{{"frame", 20}, {"pointer", "down"}, {"world", {-6.95, 4.8}}},
              {{"frame", 22}, {"pointer", "up"}, {"world", {-6.95, 4.8}}}}},
            {"watch", {"GameManager.StickManCount", "#LevelCompletePanel.active", "#GameOverPanel.active"}}};
  json win = scenarioFile("level33-win.json");
  for (json e : win["input"]) {
    e["frame"] = e["frame"].get<int>() + 60;
    s["input"].push_back(e);
  }
  const json v = run(s, "level33 miss then panel")["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 0);
  EXPECT_EQ(v["#LevelCompletePanel.active"], true);
  EXPECT_EQ(v["#GameOverPanel.active"], false) << "no loss shown first";
}

// The last level of the scene list (the one Demo follows; read from the project, as levels are added after
// these): its "next level" shows the ending.
TEST(SetOffLevels, NextAfterTheLastLevelShowsTheEnding) {
  const int demo = rc::test::buildIndexOf("Demo");
  ASSERT_GT(demo, 0);
  std::ifstream in(rc::test::TestWorld::sourceDir() + "/assets/project.json");
  const std::string last = json::parse(in)["scenes"][demo - 1]["name"];
  ASSERT_EQ(last.rfind("Level", 0), 0u) << last << " is a level";
  json s = scenarioFile("level" + last.substr(5) + "-win.json");
  s["frames"] = s["frames"].get<int>() + 60;
  s["input"].push_back({{"frame", s["frames"].get<int>() - 40}, {"click", "NextLevel"}});
  s["watch"].push_back("#EndingPanel.active");
  json t = run(s, last + " then next");
  EXPECT_EQ(t["watch"]["#EndingPanel.active"], true) << "the ending, not Demo";
  ASSERT_EQ(t["scenes"].size(), 1u) << "no scene was loaded after the last level";
  EXPECT_EQ(t["scenes"][0]["name"], last);
}

}  // namespace
