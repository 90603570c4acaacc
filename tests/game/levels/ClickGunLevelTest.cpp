// Level35, the click gun's level: the gun fires the moment the finger goes down, toward where it touched, and
// has no body for a shot to hit, so a shot sent back by the wall flies through it to the stickman behind it.
// Played through the scenario runner on the real assets with the win the solver wrote
// (tests/scenarios/level35-win.json): won within its budget through that return, with the aim a quarter unit
// off too; the same shot with the gate down does not reach the one in front; two misses lose it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/levels/BudgetedWin.h"
#include "tests/game/levels/LevelIndex.h"
#include "tests/support/ScenarioTrace.h"

namespace {

using namespace rc::test::scenario;

constexpr const char* kWin = "level35-win.json";
constexpr int kBudget = 2;
constexpr int kShotsLeft = 1;  // the win spends one shot

void expectWon(const json& t, const std::string& how) { rc::test::expectCompletedWin(t, how, "Level35", kShotsLeft); }

json tapAt(float x, float y, int frame) {
  return json::array({{{"frame", frame}, {"pointer", "down"}, {"world", {x, y}}},
                      {{"frame", frame + 2}, {"pointer", "up"}, {"world", {x, y}}}});
}

TEST(ClickGunLevel, IsWonByTheSolversWinWithinItsBudgetAtItsBuildIndex) {
  json t = rc::test::expectBudgetedWin("Level35", kWin, kBudget, 1);
  expectWon(t, kWin);
}

// The solver's win goes out to the right under the stickman in front, off the floor and the wall, and back
// over the gun's place to the stickman behind it. A tap on the front stickman's chest sends the shot back
// along the same line, straight through the click gun: nothing there for it to hit, so both die and no loss.
TEST(ClickGunLevel, TheShotComesBackPastTheGunToTheStickmanBehindIt) {
  const std::vector<std::string> idea = {"#Sentry.EnemyCharacter.dead", "#Sneaker.EnemyCharacter.dead",
                                         "#ClickGunStand.active", "GameManager.lossReason"};
  json chest = scenarioFile(kWin);
  chest["input"] = tapAt(3.0f, -2.3f, 20);
  for (const auto& [how, s] : {std::pair{std::string(kWin), scenarioFile(kWin)},
                               std::pair{std::string("a tap on the front stickman's chest"), chest}}) {
    SCOPED_TRACE(how);
    const json v = run(watching(s, idea), how)["watch"];
    EXPECT_EQ(v["#Sentry.EnemyCharacter.dead"], true) << "the stickman in front";
    EXPECT_EQ(v["#Sneaker.EnemyCharacter.dead"], true) << "the one behind the gun, reached only on the way back";
    EXPECT_EQ(v["#ClickGunStand.active"], true) << "the returning shot did not take the gun out";
    EXPECT_EQ(v["GameManager.lossReason"], "");
    EXPECT_EQ(v["#LevelCompletePanel.active"], true);
    EXPECT_EQ(v["GameManager.currentShot"], kShotsLeft);
  }
}

TEST(ClickGunLevel, TheWinSurvivesAQuarterUnitOfAimError) {
  forEachQuarterUnitOff(kWin, [](const json& t, const std::string& how) { expectWon(t, how); });
}

// The gun fires on the press: a finger that goes down and stays down has spent its shot, with no release.
TEST(ClickGunLevel, AShotLeavesOnThePressWithoutARelease) {
  json s = scenarioFile(kWin);
  json down = s["input"][0];
  ASSERT_EQ(down["pointer"], "down");
  s["input"] = json::array({down});
  expectWon(run(s, "level35 press only"), "the press alone");
}

// Straight up twice: both shots are spent in the sky, both stickmen live, and the level is lost for shots.
TEST(ClickGunLevel, TwoShotsIntoTheSkyLoseIt) {
  json in = tapAt(-6.95f, 4.8f, 20);
  for (const json& e : tapAt(-6.95f, 4.8f, 80)) in.push_back(e);
  json s = {{"scene", "Level35"},
            {"frames", 420},
            {"input", in},
            {"watch",
             {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
              "#GameOverPanel.active", "GameManager.lossReason"}}};
  const json v = run(s, "level35 two into the sky")["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 2);
  EXPECT_EQ(v["GameManager.currentShot"], 0);
  EXPECT_EQ(v["#GameOverPanel.active"], true);
  EXPECT_EQ(v["#LevelCompletePanel.active"], false);
  EXPECT_EQ(v["GameManager.lossReason"], "敌人还活着，子弹用完了");
}

// The committed win's shot, fired while the gate between the gun and the stickman in front is down: the gate
// turns it back before it reaches him, and he lives.
TEST(ClickGunLevel, TheWinningShotWithTheGateDownMissesTheOneInFront) {
  json s = scenarioFile(kWin);
  const json& down = s["input"][0];
  s["input"] = tapAt(down["world"][0].get<float>(), down["world"][1].get<float>(), 210);
  s["frames"] = 420;
  s["watch"].push_back("#Sentry.EnemyCharacter.dead");
  const json v = run(s, "level35 gate down")["watch"];
  EXPECT_EQ(v["#Sentry.EnemyCharacter.dead"], false) << "the gate stopped the shot short of him";
  EXPECT_EQ(v["#LevelCompletePanel.active"], false);
  EXPECT_EQ(v["GameManager.currentShot"], kBudget - 1) << "one shot spent";
}

}  // namespace
