// Level34, the paired explosive: a charge on the floor whose zone holds the stone block that shuts the hermit's
// bunker. A shot on the charge removes the block and the charge; the next shot goes in and kills the hermit.
// Played through the scenario runner on the real assets with the solver's win (tests/scenarios/level34-win.json).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/levels/BudgetedWin.h"
#include "tests/game/levels/LevelIndex.h"
#include "tests/support/ScenarioTrace.h"

namespace {

using namespace rc::test::scenario;

constexpr const char* kWin = "level34-win.json";
constexpr int kBudget = 3;
constexpr int kShotsLeft = 1;  // the win spends two of three

const std::vector<std::string> kIdea = {"#StoneExplosive.active", "#ChargeWall.active", "#Hermit.EnemyCharacter.dead"};

void expectWon(const json& t, const std::string& how) { rc::test::expectCompletedWin(t, how, "Level34", kShotsLeft); }

json shotsAt(const std::vector<std::pair<float, float>>& aims, int frames, const std::vector<std::string>& watch) {
  json input = json::array();
  int frame = 20;
  for (auto [x, y] : aims) {
    input.push_back({{"frame", frame}, {"pointer", "down"}, {"world", {x, y}}});
    input.push_back({{"frame", frame + 2}, {"pointer", "up"}, {"world", {x, y}}});
    frame += 40;
  }
  json s = {{"scene", "Level34"},
            {"frames", frames},
            {"input", input},
            {"watch",
             {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
              "#GameOverPanel.active", "GameManager.lossReason"}}};
  return run(watching(s, watch), "Level34 shots");
}

TEST(PairedExplosiveLevel, TheSolversWinWinsWithinTheBudgetAtItsBuildIndex) {
  json t = rc::test::expectBudgetedWin("Level34", kWin, kBudget, 2);
  expectWon(t, kWin);
}

TEST(PairedExplosiveLevel, TheWinGoesThroughTheCharge) {
  const json t = runFile(kWin, kIdea);
  const json& v = t["watch"];
  EXPECT_TRUE(v["#StoneExplosive.active"].is_null()) << "the charge removed the block in its zone";
  EXPECT_TRUE(v["#ChargeWall.active"].is_null()) << "and, with no stickman in its zone, itself";
  EXPECT_EQ(v["#Hermit.EnemyCharacter.dead"], true) << "the laser killed the hermit";
  EXPECT_TRUE(logged(t, "+++++++++++++++++++++++++++++")) << "the charge's line for a removed explosive";
}

TEST(PairedExplosiveLevel, TheWinSurvivesAQuarterUnitOfAimError) {
  forEachQuarterUnitOff(kWin, [&](const json& t, const std::string& how) { expectWon(t, how); });
}

TEST(PairedExplosiveLevel, NothingIsDecidedWithoutAShot) {
  json t = run({{"scene", rc::test::buildIndexOf("Level34")},
                {"frames", 600},
                {"watch",
                 {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
                  "#GameOverPanel.active", "#StoneExplosive.active"}}},
               "Level34 idle");
  ASSERT_FALSE(t["scenes"].empty());
  EXPECT_EQ(t["scenes"][0]["name"], "Level34");
  const json& v = t["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 1);
  EXPECT_EQ(v["GameManager.currentShot"], kBudget);
  EXPECT_EQ(v["#StoneExplosive.active"], true) << "the block stands in the doorway";
  EXPECT_EQ(v["#LevelCompletePanel.active"], false);
  EXPECT_EQ(v["#GameOverPanel.active"], false);
  EXPECT_FALSE(logged(t, "ERROR")) << "no errors";
}

// The shot a new player tries first, straight at the hermit, ends on the block: three of them lose the level
// with the block still standing and the hermit alive.
TEST(PairedExplosiveLevel, ShotsAtTheBlockLoseWithTheHermitAlive) {
  const float x = 6.5f, y = -2.5f;
  const json t = shotsAt({{x, y}, {x, y}, {x, y}}, 300, kIdea);
  const json& v = t["watch"];
  EXPECT_EQ(v["#StoneExplosive.active"], true) << "the laser does not break the block";
  EXPECT_EQ(v["#ChargeWall.active"], true) << "the charge was never hit";
  EXPECT_EQ(v["#Hermit.EnemyCharacter.dead"], false);
  EXPECT_EQ(v["GameManager.StickManCount"], 1);
  EXPECT_EQ(v["GameManager.currentShot"], 0);
  EXPECT_EQ(v["#GameOverPanel.active"], true) << "lost once the shots are spent";
  EXPECT_EQ(v["#LevelCompletePanel.active"], false);
  EXPECT_EQ(v["GameManager.lossReason"], "敌人还活着，子弹用完了");
}

}  // namespace
