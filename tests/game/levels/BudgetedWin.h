#pragma once
// Test helper: what every level's committed win must show beyond the win itself — its releases are the
// solver's best, the level data's budget leaves at most one shot over them, the level has a name players see
// and the scene is played at the level's build index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/levels/LevelIndex.h"
#include "tests/support/ScenarioTrace.h"

namespace rc::test {

// A played win of `level` (a trace watching the counts and both panels): no enemy left, the completion panel
// and not the loss panel, `shotsLeft` on the counter, the level stored as completed.
inline void expectCompletedWin(const scenario::json& t, const std::string& how, const std::string& level,
                               int shotsLeft) {
  const scenario::json& v = t["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 0) << how << ": no enemy left";
  EXPECT_EQ(v["#LevelCompletePanel.active"], true) << how << ": the completion panel shows";
  EXPECT_EQ(v["#GameOverPanel.active"], false) << how << ": and the loss panel does not";
  EXPECT_EQ(v["GameManager.currentShot"], shotsLeft) << how << ": only the win's shots are spent";
  EXPECT_EQ(t["settings"].value(level, 0), 1) << how << ": stored as completed";
}

// Plays `winFile` (tests/scenarios/) watching `watch` besides the budget and the name, checks the above, and
// returns the trace for the caller's own checks of the win.
inline scenario::json expectBudgetedWin(const std::string& level, const std::string& winFile, int budget, int best,
                                        const std::vector<std::string>& watch = {}) {
  using scenario::json;
  const json s = scenario::scenarioFile(winFile);
  int releases = 0;
  for (const auto& e : s["input"])
    if (e.value("pointer", "") == "up") ++releases;
  EXPECT_EQ(releases, best) << "the solver's best";
  std::vector<std::string> all = watch;
  all.insert(all.end(), {"GameManager.shotBudget", "GameManager.levelName"});
  json t = scenario::runFile(winFile, all);
  EXPECT_EQ(t["watch"]["GameManager.shotBudget"], budget) << "the budget from the level data";
  EXPECT_LE(budget - releases, 1) << "a margin of one shot at most";
  EXPECT_FALSE(t["watch"]["GameManager.levelName"].get<std::string>().empty()) << "a name players see";
  EXPECT_EQ(t["scenes"].size(), 1u);
  if (!t["scenes"].empty()) {
    EXPECT_EQ(t["scenes"][0]["index"], buildIndexOf(level));
  }
  return t;
}

}  // namespace rc::test
