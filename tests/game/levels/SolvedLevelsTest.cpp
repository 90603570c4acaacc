// Level6..Level16 played through the scenario runner on the real assets with the wins the solver wrote
// (tests/scenarios/levelN-win.json): each is won, spends only its shots, is stored as completed and carries
// the name players see. Their budgets and the solver's best are in docs/levels/LevelN.md.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "tests/support/TestWorld.h"

namespace {

using json = nlohmann::json;

json scenarioFile(const std::string& file) {
  std::ifstream in(rc::test::TestWorld::sourceDir() + "/tests/scenarios/" + file);
  EXPECT_TRUE(in.good()) << file << " is in tests/scenarios";
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

struct Solved {
  int number;
  int budget;
  int best;  // shots the committed win spends: the solver's fewest
};
const Solved kLevels[] = {{6, 1, 1},  {7, 1, 1},  {8, 2, 1},  {9, 1, 1},  {10, 1, 1}, {11, 2, 2},
                          {12, 2, 1}, {13, 3, 2}, {14, 2, 2}, {15, 2, 2}, {16, 2, 2}};

TEST(SolvedLevels, EachIsWonByItsCommittedWinWithinItsBudget) {
  for (const Solved& l : kLevels) {
    const std::string level = "Level" + std::to_string(l.number);
    const std::string file = "level" + std::to_string(l.number) + "-win.json";
    SCOPED_TRACE(file);
    json s = scenarioFile(file);
    s["watch"].push_back("GameManager.levelName");
    s["watch"].push_back("GameManager.shotBudget");
    int releases = 0;
    for (const auto& e : s["input"])
      if (e.value("pointer", "") == "up") ++releases;
    EXPECT_EQ(releases, l.best) << "the win takes the solver's fewest shots";
    EXPECT_LE(l.budget - l.best, 1) << "a margin of at most one shot";
    rc::app::ScenarioOutcome out = rc::app::runScenario(s.dump(), file, rc::test::TestWorld::sourceDir() + "/assets");
    ASSERT_EQ(out.exitStatus, 0) << out.message;
    json t = json::parse(out.trace);
    EXPECT_TRUE(t["errors"].empty()) << t["errors"].dump();
    const json& v = t["watch"];
    EXPECT_EQ(v["GameManager.StickManCount"], 0) << "no enemy left";
    EXPECT_EQ(v["#LevelCompletePanel.active"], true) << "the completion panel shows";
    EXPECT_EQ(v["#GameOverPanel.active"], false) << "and the loss panel never did";
    EXPECT_EQ(v["GameManager.shotBudget"], l.budget) << "the budget from the level data";
    EXPECT_EQ(v["GameManager.currentShot"], l.budget - l.best) << "only the win's shots are spent";
    EXPECT_FALSE(v["GameManager.levelName"].get<std::string>().empty()) << "a name players see";
    EXPECT_EQ(t["settings"].value(level, 0), 1) << "stored as completed";
  }
}

// Left alone, no level decides itself: a lit fuse, a spinning blade or a walker must not win it for the player.
TEST(SolvedLevels, NoneIsWonWithoutAShot) {
  for (const Solved& l : kLevels) {
    const std::string level = "Level" + std::to_string(l.number);
    SCOPED_TRACE(level);
    json s = {
        {"scene", level}, {"frames", 700}, {"watch", {"GameManager.StickManCount", "#LevelCompletePanel.active"}}};
    rc::app::ScenarioOutcome out = rc::app::runScenario(s.dump(), level, rc::test::TestWorld::sourceDir() + "/assets");
    ASSERT_EQ(out.exitStatus, 0) << out.message;
    json t = json::parse(out.trace);
    EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], false);
    EXPECT_GE(t["watch"]["GameManager.StickManCount"].get<int>(), 1);
  }
}

}  // namespace
