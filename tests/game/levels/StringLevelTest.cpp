// Level36, the level of the load on two strings: a box under a beam holds an iron ball on a short string (drawn
// once, as the level starts, by the box's Jov_strings), and a long tether runs from the ball to a peg on the
// right, inside the view (drawn every frame by the ball's Jov_line). A shot that knocks the box out takes the short string
// with it, and the ball swings down on its tether onto the stickman the laser cannot kill. Played through the
// scenario runner on the real assets with the solver's win (tests/scenarios/level36-win.json).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/levels/BudgetedWin.h"
#include "tests/game/levels/LevelIndex.h"
#include "tests/support/ScenarioTrace.h"

namespace {

using namespace rc::test::scenario;

constexpr const char* kWin = "level36-win.json";
constexpr int kBudget = 2;
constexpr int kShotsLeft = 1;  // the solver's best is one shot

void expectWon(const json& t, const std::string& how) { rc::test::expectCompletedWin(t, how, "Level36", kShotsLeft); }

float at(const json& position, int i) { return position[i].get<float>(); }

TEST(StringLevel, IsWonByTheSolversWinWithinItsBudgetAtItsBuildIndex) {
  json t = rc::test::expectBudgetedWin("Level36", kWin, kBudget, 1);
  expectWon(t, kWin);
}

// The win goes through the strings: the box is gone, the short string went with it, and the ball swung on its
// tether (left of the peg, on the tether's circle, below where it hung) with its line following it there.
TEST(StringLevel, TheWinCutsTheShortStringAndSwingsTheBallOnItsTether) {
  const json v = runFile(kWin, {"#HangerBox.active", "#StickmanSwing.active", "#Load.position",
                                "#Load.PolylineDrawer.positions", "#HangerBox.PolylineDrawer.positions"})["watch"];
  EXPECT_EQ(v["#HangerBox.active"], false) << "the shot knocked the box out";
  EXPECT_TRUE(v["#StickmanSwing.active"].is_null()) << "the ball crushed the stickman";
  const json& ball = v["#Load.position"];
  ASSERT_TRUE(ball.is_array());
  EXPECT_LT(at(ball, 1), -2.0f) << "the ball came down to the floor";
  // The tether is tied to the peg at (8.4, 0), 4.4 right of and 0.5 below where the ball hung.
  const float dx = 8.4f - at(ball, 0), dy = 0.0f - at(ball, 1);
  EXPECT_NEAR(dx * dx + dy * dy, 4.4f * 4.4f + 0.5f * 0.5f, 0.6f) << "still on its tether's circle about the peg";
  const json& line = v["#Load.PolylineDrawer.positions"];
  ASSERT_TRUE(line.is_array() && line.size() == 2) << line.dump();
  EXPECT_NEAR(at(line[0], 0), at(ball, 0), 0.05f) << "the tether's line follows the ball";
  EXPECT_NEAR(at(line[0], 1), at(ball, 1), 0.05f);
  EXPECT_NEAR(at(line[1], 0), 8.4f, 1e-4f) << "to the peg, inside the view";
  EXPECT_NEAR(at(line[1], 1), 0.0f, 1e-4f);
  // The short string was drawn once, from the box down to the ball where they hung, and left there.
  const json& string = v["#HangerBox.PolylineDrawer.positions"];
  ASSERT_TRUE(string.is_array() && string.size() == 2) << string.dump();
  EXPECT_NEAR(at(string[0], 0), 4.0f, 1e-4f);
  EXPECT_NEAR(at(string[0], 1), 2.6f, 1e-4f);
  EXPECT_NEAR(at(string[1], 0), 4.0f, 1e-4f);
  EXPECT_NEAR(at(string[1], 1), 0.5f, 1e-4f);
}

TEST(StringLevel, TheWinSurvivesAQuarterUnitOfAimError) {
  forEachQuarterUnitOff(kWin, [](const json& t, const std::string& how) { expectWon(t, how); });
}

// Two shots into the sky, past the box: the box holds the ball, the laser cannot hurt the stickman, and once the
// second shot is gone the level is lost with him standing.
TEST(StringLevel, TwoShotsPastTheBoxLoseWithTheBallStillHanging) {
  const json s = {{"scene", "Level36"},
                  {"frames", 200},
                  {"input",
                   {{{"frame", 20}, {"pointer", "down"}, {"world", {-6.95, 4.8}}},
                    {{"frame", 22}, {"pointer", "up"}, {"world", {-6.95, 4.8}}},
                    {{"frame", 60}, {"pointer", "down"}, {"world", {-3.0, 4.8}}},
                    {{"frame", 62}, {"pointer", "up"}, {"world", {-3.0, 4.8}}}}},
                  {"watch",
                   {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
                    "#GameOverPanel.active", "#HangerBox.active", "#Load.position", "GameManager.lossReason"}}};
  const json t = run(s, "level36 two shots into the sky");
  const json& v = t["watch"];
  EXPECT_EQ(v["#HangerBox.active"], true) << "the box still holds the ball";
  ASSERT_TRUE(v["#Load.position"].is_array());
  EXPECT_NEAR(at(v["#Load.position"], 0), 4.0f, 0.05f) << "the ball hangs where it hung";
  EXPECT_NEAR(at(v["#Load.position"], 1), 0.5f, 0.05f);
  EXPECT_EQ(v["GameManager.StickManCount"], 1) << "the laser does not kill him";
  EXPECT_EQ(v["GameManager.currentShot"], 0);
  EXPECT_EQ(v["#GameOverPanel.active"], true) << "lost";
  EXPECT_EQ(v["#LevelCompletePanel.active"], false);
  EXPECT_FALSE(logged(t, "ERROR")) << "no errors";
}

}  // namespace
