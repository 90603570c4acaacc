// Level37, the level of the moving obstacles: a spinning cross over the lane to the bunker and a pulsing block
// in the bunker's window. Played through the scenario runner on the real assets with the win the solver wrote
// (tests/scenarios/level37-win.json): won within its budget, with the aim a quarter unit off too; the same aim
// fired while the block is grown reaches nobody; the shot a new player tries first comes back into the gun.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "tests/game/levels/BudgetedWin.h"
#include "tests/game/levels/LevelIndex.h"
#include "tests/support/ScenarioTrace.h"

namespace {

using namespace rc::test::scenario;

constexpr const char* kWin = "level37-win.json";
constexpr int kBudget = 2;
constexpr int kShotsLeft = 1;  // the solver's best is one shot

const std::vector<std::string> kCounts = {"GameManager.currentShot", "GameManager.StickManCount",
                                          "#LevelCompletePanel.active", "#GameOverPanel.active"};

void expectWon(const json& t, const std::string& how) {
  EXPECT_EQ(t["watch"]["#Guard.EnemyCharacter.dead"], true) << how << ": the guard was killed";
  rc::test::expectCompletedWin(t, how, "Level37", kShotsLeft);
}

// One shot at the world point (x, y), released at `release` (pressed two frames before, as the solver does).
json shotAt(float x, float y, int release, int frames, const std::vector<std::string>& watch) {
  json s = {{"scene", "Level37"},
            {"frames", frames},
            {"input",
             {{{"frame", release - 2}, {"pointer", "down"}, {"world", {x, y}}},
              {{"frame", release}, {"pointer", "up"}, {"world", {x, y}}}}},
            {"watch", kCounts}};
  return run(watching(s, watch), "Level37 shot at (" + std::to_string(x) + ", " + std::to_string(y) + ") on frame " +
                                     std::to_string(release));
}

TEST(MovingObstacleLevel, IsWonByTheSolversWinWithinItsBudgetAtItsBuildIndex) {
  json t = rc::test::expectBudgetedWin("Level37", kWin, kBudget, 1,
                                       {"#Guard.EnemyCharacter.dead", "#ExplosiveBarrel.active"});
  expectWon(t, kWin);
  EXPECT_EQ(t["watch"]["#ExplosiveBarrel.active"], false)
      << "the guard's cell is walled: the barrel's blast killed him";
  EXPECT_EQ(hostCalls(t, "ShowADOnFinish"), 1) << "the finish ad is asked for once";
}

// The movers run on level time from the first frame, so an aim a quarter unit off, released on the same frame,
// meets them where the documented aim does: the win is timed, not a knife edge.
TEST(MovingObstacleLevel, TheWinSurvivesAQuarterUnitOfAimError) {
  forEachQuarterUnitOff(kWin, [](const json& t, const std::string& how) { expectWon(t, how); },
                        {"#Guard.EnemyCharacter.dead"});
}

// The win's own aim, released while the block fills the window: the shot spends itself and the guard lives.
TEST(MovingObstacleLevel, TheWinsAimAtTheWrongMomentReachesNobody) {
  json win = scenarioFile(kWin);
  const json& up = win["input"][1];
  ASSERT_EQ(up["pointer"], "up");
  const float x = up["world"][0].get<float>(), y = up["world"][1].get<float>();
  const json v = shotAt(x, y, 67, 300,
                        {"#Guard.EnemyCharacter.dead", "#PulseGuard.Jov_TrignometricScale.FinalScale"})["watch"];
  EXPECT_EQ(v["#Guard.EnemyCharacter.dead"], false) << "the block was grown when the shot came";
  EXPECT_EQ(v["GameManager.StickManCount"], 1);
  EXPECT_EQ(v["GameManager.currentShot"], kBudget - 1) << "the shot is spent";
  EXPECT_EQ(v["#LevelCompletePanel.active"], false);
  EXPECT_EQ(v["#GameOverPanel.active"], false) << "one shot left";
  EXPECT_NE(v["#PulseGuard.Jov_TrignometricScale.FinalScale"][0].get<double>(), 2.05) << "the block keeps pulsing";
}

// Straight at the guard at once: the grown block sends the shot back along its line into the gun, a loss with a
// shot still left.
TEST(MovingObstacleLevel, AnEarlyShotStraightAtTheGuardComesBackIntoTheGun) {
  const json v = shotAt(8.069f, -2.2f, 22, 200, {"#Guard.EnemyCharacter.dead", "GameManager.lossReason"})["watch"];
  EXPECT_EQ(v["#Guard.EnemyCharacter.dead"], false);
  EXPECT_EQ(v["GameManager.StickManCount"], 1);
  EXPECT_EQ(v["#GameOverPanel.active"], true) << "the loss panel shows";
  EXPECT_EQ(v["#LevelCompletePanel.active"], false);
  EXPECT_EQ(v["GameManager.lossReason"], "子弹打回了枪");
  EXPECT_EQ(v["GameManager.currentShot"], kBudget - 1) << "lost by the gun's own shot, with a shot left";
}

// Left alone, the cross and the block move for ever but the level is never decided by itself, and nothing logs
// an error.
TEST(MovingObstacleLevel, IsNotDecidedWithoutAShot) {
  json t = run({{"scene", rc::test::buildIndexOf("Level37")}, {"frames", 660}, {"watch", kCounts}}, "Level37 idle");
  ASSERT_FALSE(t["scenes"].empty());
  EXPECT_EQ(t["scenes"][0]["name"], "Level37");
  const json& v = t["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 1);
  EXPECT_EQ(v["GameManager.currentShot"], kBudget);
  EXPECT_EQ(v["#LevelCompletePanel.active"], false);
  EXPECT_EQ(v["#GameOverPanel.active"], false);
  EXPECT_FALSE(logged(t, "ERROR")) << "no errors";
}

// The sky's bird (a tangent: it crosses the view and comes back from the other side) and the vane on the
// bunker's roof (a sine of ±25°) move by level time, without colliders: they dress the level, the win ignores them.
TEST(MovingObstacleLevel, TheBirdCrossesTheSkyAndTheVaneSwings) {
  const std::vector<std::string> watch = {"#Bird.position", "#WeatherVane.Jov_TrignometricRotation.FinalRotation"};
  auto at = [&](int frames) {
    return run({{"scene", rc::test::buildIndexOf("Level37")}, {"frames", frames}, {"watch", watch}}, "Level37 sky");
  };
  const json early = at(30)["watch"], late = at(150)["watch"];
  const float x0 = early["#Bird.position"][0].get<float>(), x1 = late["#Bird.position"][0].get<float>();
  EXPECT_GT(x1, x0 + 1) << "the bird flies on";
  EXPECT_EQ(early["#Bird.position"][1], late["#Bird.position"][1]) << "at one height";
  const float a0 = early["#WeatherVane.Jov_TrignometricRotation.FinalRotation"][2].get<float>();
  const float a1 = late["#WeatherVane.Jov_TrignometricRotation.FinalRotation"][2].get<float>();
  EXPECT_NE(a0, a1) << "the vane turns";
  for (float a : {a0, a1}) EXPECT_LE(std::fabs(a), 25.001f);
}

}  // namespace
