// Level27 (a charged wire to power) and Level28 (a hanging weight to drop), played through the scenario runner
// on the real assets: each won with its documented shot (and a quarter unit off), each started undecided with
// its budget, and each lost the way its notes say (docs/levels/Level27.md, docs/levels/Level28.md).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "tests/game/levels/LevelIndex.h"
#include "tests/support/ScenarioTrace.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace rc::test::scenario;

// Gives the frame of the first log entry whose whole text equals the argument, not one that merely
// contains it. With no such entry the result is -1, which matches neither entry's panelFrame, so a
// record that was never logged fails the comparison in the win test.
int frameOfLog(const json& trace, const std::string& text) {
  for (const auto& l : trace["log"])
    if (l["text"] == text) return l["frame"];
  return -1;
}

// One documented win: the scenario to play, the level it should complete, and the state it should
// end in.
struct Win {
  const char* file;
  const char* level;
  int shotsLeft;
  int panelFrame;  // the frame the completion record is logged (the panel shows)
};
// The panel frames are exact, with no tolerance: a change to a level or to the physics that delays
// the last kill by one frame also moves them. At 60 frames a second, 306 is about 5.1 seconds into
// the run and 160 about 2.7.
const Win kWins[] = {{"level27-win.json", "Level27", 1, 306}, {"level28-win.json", "Level28", 1, 160}};

// Works on the end state alone, so it serves both the exact wins and the shifted ones. The trace
// is const, and nlohmann's const operator[] requires the key to exist, so each scenario passed
// here has to watch these four values.
void expectWon(const json& t, const Win& w, const std::string& how) {
  const json& v = t["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 0) << how << ": no enemy left";
  EXPECT_EQ(v["#LevelCompletePanel.active"], true) << how << ": the completion panel shows";
  EXPECT_EQ(v["#GameOverPanel.active"], false) << how << ": and the loss panel does not";
  EXPECT_EQ(v["GameManager.currentShot"], w.shotsLeft) << how << ": one shot spent";
  // The default of 0 makes a level that was never stored fail as 0 against 1 instead of throwing.
  EXPECT_EQ(t["settings"].value(w.level, 0), 1) << how << ": stored as completed";
}

// Shared by both losing scenarios, which must watch the gun as well as the counters and panels. An
// active gun together with a counter of 0 separates running out of shots from a shot that came
// back.
void expectLost(const json& t, const std::string& level) {
  EXPECT_EQ(t["watch"]["#GameOverPanel.active"], true) << "the loss panel shows";
  EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], false) << "the completion panel does not";
  EXPECT_EQ(t["watch"]["GameManager.currentShot"], 0) << "every shot spent";
  EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 2) << "both enemies left";
  EXPECT_EQ(t["watch"]["#Gun.active"], true) << "lost on shots, not by a hit on the gun";
  // Tests for the key itself, so even a stored 0 would fail.
  EXPECT_FALSE(t["settings"].contains(level)) << "not stored as completed";
  EXPECT_EQ(hostCalls(t, "ShowADOnFinish"), 0) << "no finish ad";
}

TEST(WireStringLevels, EachIsWonByItsDocumentedShot) {
  for (const Win& w : kWins) {
    SCOPED_TRACE(w.file);
    json t = run(scenarioFile(w.file), w.file);
    expectWon(t, w, w.file);
    // The completion record is the level name followed by 1, so Level27 is looked up as
    // "Level271".
    EXPECT_EQ(frameOfLog(t, std::string(w.level) + "1"), w.panelFrame) << "the panel shows on the documented frame";
    EXPECT_EQ(hostCalls(t, "ShowADOnFinish"), 1) << "the finish ad is asked for once";
  }
  // What the wins are made of.
  json l27 = runFile("level27-win.json", {"#WireSwitchDestroyer.WireSwitch.thrown", "#RoofWire.Rope.chargePercent",
                                          "#BarrelWire.Rope.chargePercent", "#RoofPort.WireSwitch.delivered",
                                          "#GuardA.EnemyCharacter.dead", "#GuardB.EnemyCharacter.dead"});
  // These values come from a second run of the same scenario, with the extra watches added to its
  // own.
  const json& v27 = l27["watch"];
  EXPECT_EQ(v27["#WireSwitchDestroyer.WireSwitch.thrown"], true) << "the shot threw the switch";
  EXPECT_GE(v27["#RoofWire.Rope.chargePercent"].get<double>(), 1.0) << "the charge ran the roof wire";
  EXPECT_GE(v27["#BarrelWire.Rope.chargePercent"].get<double>(), 1.0) << "and the wire down to the barrel";
  EXPECT_EQ(v27["#RoofPort.WireSwitch.delivered"], true) << "which set the barrel off";
  EXPECT_EQ(v27["#GuardA.EnemyCharacter.dead"], true) << "the blast killed both guards";
  EXPECT_EQ(v27["#GuardB.EnemyCharacter.dead"], true) << "the blast killed both guards";
  json l28 = runFile("level28-win.json", {"#StickmanLeft.active", "#StickmanRight.active", "#Weight.position",
                                          "#HookButtonDestroyer.position"});
  const json& v28 = l28["watch"];
  // The crushed stickmen are expected to read null, not false: false would mean an object that
  // still exists but is switched off.
  EXPECT_TRUE(v28["#StickmanLeft.active"].is_null()) << "the weight crushed the left stickman";
  EXPECT_TRUE(v28["#StickmanRight.active"].is_null()) << "and the right one";
  // Index 1 is the height. The weight hangs at about 1.3, so passing -2.0 takes a drop of more
  // than 3.3 units.
  EXPECT_LT(v28["#Weight.position"][1].get<double>(), -2.0) << "the weight fell to the floor";
  EXPECT_LT(v28["#HookButtonDestroyer.position"][1].get<double>(), -2.0) << "with its hook";
}

TEST(WireStringLevels, TheWinsSurviveAQuarterUnitOfAimError) {
  // The panel frame is not compared here, so a shifted shot may win earlier or later than the
  // documented one.
  for (const Win& w : kWins)
    forEachQuarterUnitOff(w.file, [&](const json& t, const std::string& how) { expectWon(t, w, how); });
}

TEST(WireStringLevels, EachStartsUndecidedWithItsEnemiesAndBudget) {
  struct Start {
    const char* name;
  };
  for (const Start& s : {Start{"Level27"}, Start{"Level28"}}) {
    SCOPED_TRACE(s.name);
    // The scene is loaded by index and its name checked afterwards, which ties the level to its
    // place in the scene list.
    int buildIndex = rc::test::buildIndexOf(s.name);
    // Three seconds untouched: nothing in the level decides it by itself.
    json t = run({{"scene", buildIndex},
                  {"frames", 180},
                  {"watch",
                   {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
                    "#GameOverPanel.active", "#Gun.active"}}},
                 s.name);
    // Guards the [0] below. A failed ASSERT leaves the whole test, so the levels after this one
    // are not run.
    ASSERT_FALSE(t["scenes"].empty());
    EXPECT_EQ(t["scenes"][0]["name"], s.name) << "build index " << buildIndex;
    const json& v = t["watch"];
    EXPECT_EQ(v["GameManager.StickManCount"], 2) << "two enemies";
    EXPECT_EQ(v["GameManager.currentShot"], 2) << "a budget of two shots";
    EXPECT_EQ(v["#LevelCompletePanel.active"], false) << "not won";
    EXPECT_EQ(v["#GameOverPanel.active"], false) << "not lost";
    bool anyError = false;
    // Only log text containing "Rope on" sets this flag; other messages do not affect it.
    for (const auto& l : t["log"]) anyError |= l["text"].get<std::string>().find("Rope on") != std::string::npos;
    EXPECT_FALSE(anyError) << "every wire has its ports: " << t["log"].dump();
  }
}

TEST(WireStringLevels, ShotsAtTheBunkerOrTheWeightLoseWithBothEnemiesLeft) {
  json t27 = run(scenarioFile("level27-loss-bunker.json"), "level27-loss-bunker");
  expectLost(t27, "Level27");
  EXPECT_EQ(t27["watch"]["#WireSwitchDestroyer.WireSwitch.thrown"], false) << "the switch was never thrown";
  EXPECT_EQ(t27["watch"]["#RoofWire.Rope.charging"], false) << "so the wire stayed dead";

  json t28 = run(scenarioFile("level28-loss-board.json"), "level28-loss-board");
  expectLost(t28, "Level28");
  // A kinematic body is not pulled by gravity, so the hook stays up, and the weight with it, for
  // as long as it has this type.
  EXPECT_EQ(t28["watch"]["#HookButtonDestroyer.Body.bodyType"], "kinematic") << "the hook still holds";
  EXPECT_NEAR(t28["watch"]["#Weight.position"][1].get<double>(), 1.3, 0.05) << "the weight still hangs";
  // Measures the sideways offset from x = 3.0 in either direction at the last frame only. A board
  // swinging through 2.9 to 3.1 at that moment would fail, so the result depends on the scenario's
  // frame count.
  EXPECT_GT(std::abs(t28["watch"]["#HangingBoard.position"][0].get<double>() - 3.0), 0.1)
      << "the hanging board took the shot aimed at the weight and swings";
}

}  // namespace
