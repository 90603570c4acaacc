// One shot fired is one shot counted, on the shipped levels where a shot changes projectile on its way: through
// the portal pair (Level26: the low shot that passes both portals and ends in a stopper), off the rebound panel
// (Level33's win) and out of the click gun (Level35's win). The scenarios are tests/scenarios/shot-count-*.json.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScenarioTrace.h"

namespace {

using namespace rc::test::scenario;

struct ShotCount {
  const char* file;
  const char* how;
  int budget;
  bool won;
};
const ShotCount kCounts[] = {
    {"shot-count-portal.json", "one shot through the portals, twice, into a stopper", 2, false},
    {"shot-count-rebound.json", "one shot into the rebound panel and down onto the hermit", 2, true},
    {"shot-count-click-gun.json", "one press of the click gun", 2, true},
};

TEST(ShotCount, EachShotFiredIsCountedOnceWhateverItPassesThrough) {
  for (const ShotCount& c : kCounts) {
    SCOPED_TRACE(c.file);
    const json t = runFile(c.file);
    const json& v = t["watch"];
    EXPECT_EQ(v["GameManager.shotsFired"], 1) << c.how << ": one shot fired";
    EXPECT_EQ(v["GameManager.currentShot"], c.budget - 1) << c.how << ": one spent from the counter";
    EXPECT_EQ(v["#LevelCompletePanel.active"], c.won);
    EXPECT_EQ(v["#GameOverPanel.active"], false) << c.how << ": a shot is left, nothing lost";
    if (c.won) {
      EXPECT_EQ(v["#LevelCompletePanel.Jov_LevelComplete.stars"], 3) << "one shot is the par";
    }
  }
}

}  // namespace
