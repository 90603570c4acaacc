// The portal and motion levels (Level23..Level26) played through the scenario runner on the real assets: each
// won with the shots its notes give (docs/levels/LevelN.md), also with the aim a quarter unit off, each one's
// loss, and each level's starting state. A shot through the portals spends one from the counter: the one that
// comes out carries the shot that went in.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "tests/game/levels/LevelIndex.h"
#include "tests/support/ScenarioTrace.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace rc::test::scenario;

// Plays recorded scenario files, plus a short idle run built in code, and checks the trace each
// run returns: watched values, stored settings, host calls, log lines and loaded scenes. The kWins
// table drives both win tests, and expectWon holds the conditions that must be true for the exact
// aim and the shifted ones alike. deadFlag builds the watch key of a level's enemy, which has to
// be requested for a run before it can be read from the trace. The starting-state and loss tests
// carry their own tables, so the tests share nothing but constants.
struct Win {
  const char* file;
  const char* level;
  const char* target;  // the enemy the win kills
  int shotsLeft;       // the budget less what the win spends
};
// Each win spends one shot of a budget of two, 2 - 1 = 1. The budgets themselves stand in the
// starting-state test, so a changed budget has to be updated in both tables.
const Win kWins[] = {{"level23-win.json", "Level23", "Prisoner", 1},
                     {"level24-win.json", "Level24", "Guard", 1},
                     {"level25-win.json", "Level25", "Sentry", 1},
                     {"level26-win.json", "Level26", "Lookout", 1}};

// For the Level23 row this gives "#Prisoner.EnemyCharacter.dead". The watch list and the lookup
// must use the same string.
std::string deadFlag(const Win& w) { return std::string("#") + w.target + ".EnemyCharacter.dead"; }

// The trace must already hold every key read here, deadFlag(w) included, because looking up a
// missing key in a const json is undefined behaviour. Shots left and the ad call are checked by
// the exact-aim test alone.
void expectWon(const json& t, const Win& w, const std::string& how) {
  const json& v = t["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 0) << how << ": no enemy left";
  EXPECT_EQ(v[deadFlag(w)], true) << how << ": " << w.target << " killed";
  EXPECT_EQ(v["#LevelCompletePanel.active"], true) << how << ": the completion panel shows";
  EXPECT_EQ(v["#GameOverPanel.active"], false) << how << ": and the loss panel does not";
  // The default of 0 makes a level that was never stored fail the comparison with 1 instead of
  // throwing.
  EXPECT_EQ(t["settings"].value(w.level, 0), 1) << how << ": the level is stored as completed";
}

TEST(PortalMotionLevels, EachLevelIsWonByItsDocumentedShot) {
  for (const Win& w : kWins) {
    SCOPED_TRACE(w.file);
    json t = runFile(w.file, {deadFlag(w)});
    expectWon(t, w, w.file);
    EXPECT_EQ(t["watch"]["GameManager.currentShot"], w.shotsLeft) << "the win spends only its documented shots";
    EXPECT_EQ(hostCalls(t, "ShowADOnFinish"), 1) << "the finish ad is asked for once";
    EXPECT_EQ(t["scenes"].size(), 1u) << "played where it loaded";
  }
  // Each level is replayed with watches on its own props, to show that the win came about through
  // them and not by some other route.
  json l23 = runFile("level23-win.json", {"#PortalHint.active", "#ExplosiveBarrel.active"});
  EXPECT_EQ(l23["watch"]["#PortalHint.active"], false) << "the portal hint went at the release";
  // Comparing with false also requires that the barrel still exists, switched off: a null value
  // would fail.
  EXPECT_EQ(l23["watch"]["#ExplosiveBarrel.active"], false)
      << "the prisoner's cell is sealed: the barrel's blast killed him";
  json l24 = runFile("level24-win.json", {"#ExplosiveBarrel.active"});
  EXPECT_EQ(l24["watch"]["#ExplosiveBarrel.active"], false)
      << "the curtain seals the guard's corridor: the detonator outside set off the barrel";
  json l25 = runFile("level25-win.json", {"#Shutter.position", "#ExplosiveBarrel.active"});
  // Element 1 is the height, and the tolerance accepts only -2.101 to -2.099, so a shutter still
  // on its way down fails.
  EXPECT_NEAR(l25["watch"]["#Shutter.position"][1].get<double>(), -2.1, 1e-3) << "the shutter closed after the shot";
  EXPECT_EQ(l25["watch"]["#ExplosiveBarrel.active"], false) << "the shot through the window set off the barrel";
}

TEST(PortalMotionLevels, TheWinsSurviveAQuarterUnitOfAimError) {
  for (const Win& w : kWins)
    forEachQuarterUnitOff(w.file, [&](const json& t, const std::string& how) { expectWon(t, w, how); }, {deadFlag(w)});
}

TEST(PortalMotionLevels, EachLevelStartsUndecidedWithItsEnemyAndBudget) {
  struct Start {
    const char* name;
    int shots;
    bool hint;                     // the portal hint shows only in Level23, its own build index
    std::vector<std::string> log;  // every line the level logs by itself: no error from any of its objects
  };
  for (const Start& s : {Start{"Level23", 2, true, {}}, Start{"Level24", 2, false, {}}, Start{"Level25", 2, false, {}},
                         Start{"Level26", 2, false, {"gyroscope supported: false"}}}) {
    SCOPED_TRACE(s.name);
    // Looked up by name, so scenes inserted earlier in the list do not break the test. A name
    // missing from the list gives -1.
    int buildIndex = rc::test::buildIndexOf(s.name);
    json t = run({{"scene", buildIndex},
                  {"frames", 120},
                  {"watch",
                   {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
                    "#GameOverPanel.active", "#Gun.active", "#PortalHint.active"}}},
                 s.name);
    // An assertion, since the next line reads entry 0. Its failure ends the test, leaving the
    // remaining levels unchecked.
    ASSERT_FALSE(t["scenes"].empty());
    EXPECT_EQ(t["scenes"][0]["name"], s.name) << "build index " << buildIndex << " is " << s.name;
    const json& v = t["watch"];
    EXPECT_EQ(v["GameManager.StickManCount"], 1) << "one enemy";
    EXPECT_EQ(v["GameManager.currentShot"], s.shots) << "the budget from the level data";
    EXPECT_EQ(v["#LevelCompletePanel.active"], false) << "not won";
    EXPECT_EQ(v["#GameOverPanel.active"], false) << "not lost";
    EXPECT_EQ(v["#Gun.active"], true) << "the gun is live";
    // Outside Level23 the hint must be null, not merely inactive.
    if (s.hint) EXPECT_EQ(v["#PortalHint.active"], true) << "the hint waits for the first release";
    else EXPECT_TRUE(v["#PortalHint.active"].is_null()) << "no hint here";
    std::vector<std::string> lines;
    for (const auto& l : t["log"]) lines.push_back(l["text"]);
    // The whole list is compared, so an extra, missing or reordered line fails, not just an error.
    EXPECT_EQ(lines, s.log) << "the parallax backdrop says the desktop has no gyroscope; nothing else is logged";
  }
}

TEST(PortalMotionLevels, ShotsAtTheWrongMomentLoseWithTheEnemyAlive) {
  struct Loss {
    const char* file;
    const char* level;
    const char* target;
  };
  for (const Loss& l : {Loss{"level23-loss-no-shots.json", "Level23", "Prisoner"},
                        Loss{"level24-loss-gate-closed.json", "Level24", "Guard"},
                        Loss{"level25-loss-too-late.json", "Level25", "Sentry"},
                        Loss{"level26-loss-portal-low.json", "Level26", "Lookout"}}) {
    SCOPED_TRACE(l.file);
    // No extra watches are passed here, so each loss file has to list its enemy's dead flag
    // itself.
    json t = run(scenarioFile(l.file), l.file);
    const json& v = t["watch"];
    EXPECT_EQ(v["#GameOverPanel.active"], true) << "the loss panel shows";
    EXPECT_EQ(v["#LevelCompletePanel.active"], false);
    EXPECT_EQ(v["GameManager.currentShot"], 0) << "every shot spent, each once";
    EXPECT_EQ(v[std::string("#") + l.target + ".EnemyCharacter.dead"], false) << "the enemy lives";
    // Stricter than reading with a default: even a stored 0 would fail.
    EXPECT_FALSE(t["settings"].contains(l.level)) << "not stored as completed";
  }
}

}  // namespace
