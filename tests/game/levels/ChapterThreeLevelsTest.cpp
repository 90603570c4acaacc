// The night levels (Level41 to Level60), played through the scenario runner on the real assets: each won by
// its committed win with every aim a quarter unit off, each win going through the gadget its notes name
// (docs/levels/LevelN.md), and, where the first shots open the way, the last shot alone not winning: the
// order is the puzzle, not the aim.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/support/ScenarioTrace.h"

namespace {

using namespace rc::test::scenario;

std::string winOf(int level) { return "level" + std::to_string(level) + "-win.json"; }

void expectWon(const json& t, const std::string& how) {
  const json& v = t["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 0) << how << ": no enemy left";
  EXPECT_EQ(v["#LevelCompletePanel.active"], true) << how << ": the completion panel shows";
  EXPECT_EQ(v["#GameOverPanel.active"], false) << how << ": and the loss panel does not";
}

// A finger a quarter unit off still wins, though a shot that comes off one more wall may win a little later
// than the committed win's last frame: each try runs two seconds longer.
TEST(ChapterThreeLevels, EveryWinSurvivesAQuarterUnitOfAimError) {
  for (int level = 41; level <= 60; ++level) forEachQuarterUnitOff(winOf(level), expectWon, {}, 120);
}

// What the win was made of: a value the level's gadget leaves behind once it has done its work. A removed
// object reads null, a switched-off one false.
struct Mark {
  int level;
  const char* watch;
  json expected;
  const char* why;
};
const Mark kMarks[] = {
    {42, "#ElectricFieldDestroyer.active", false, "the shot through the switch cut the field"},
    {43, "#LidBox.active", false, "the panel's first shot broke the crate over the gap"},
    {44, "#StoneExplosive.active", nullptr, "the charge on the roof took the doorway's block"},
    {45, "#ElectricFieldDestroyer.active", false, "the switch went before the portal"},
    {48, "#SteelHookL.HingeJoint.connectedBody", nullptr, "the touched plank let the steel go"},
    {50, "#ElectricFieldDestroyer.active", false, "the field before the detonator was cut"},
    {53, "#SpikeBall.Body.bodyType", "dynamic", "the panel's shot pressed the button: the ball left its rope"},
    {54, "#SkylightExplosive.active", nullptr, "the far charge took the lid off the skylight"},
    {55, "#ElectricFieldDestroyer.active", false, "the field before the panel was cut"},
    {56, "#ElectricFieldDestroyer.active", false, "the one shot cut the field on its way to the portal"},
    {57, "#SteelHookR.HingeJoint.connectedBody", nullptr, "the panel's shot touched the plank"},
    {58, "#ElectricFieldDestroyer.active", false, "the field before the wall was cut"},
    {59, "#SpikeBall.Body.bodyType", "dynamic", "the button behind the dead field let the ball go"},
    {60, "#StoneExplosive.active", nullptr, "the charge went off once the field was down"},
};

TEST(ChapterThreeLevels, EachWinGoesThroughItsGadget) {
  for (const Mark& m : kMarks) {
    SCOPED_TRACE(winOf(m.level));
    const json t = runFile(winOf(m.level), {m.watch});
    expectWon(t, winOf(m.level));
    EXPECT_EQ(t["watch"][m.watch], m.expected) << m.why;
  }
}

// The committed win with only its last press and lift: the shot that finishes the level, played on a level
// nothing has opened yet.
json lastShotAlone(const std::string& file) {
  json s = scenarioFile(file);
  json input = json::array();
  const json& all = s["input"];
  if (all.size() >= 2) {
    input.push_back(all[all.size() - 2]);
    input.push_back(all[all.size() - 1]);
  }
  s["input"] = input;
  return s;
}

TEST(ChapterThreeLevels, TheFinishingShotAloneDoesNotWinWhereTheFirstShotsOpenTheWay) {
  // The field, the block, the crate or the lid stands in the last shot's way until the earlier shots remove it.
  for (int level : {42, 43, 44, 45, 50, 54, 55, 58, 59, 60}) {
    SCOPED_TRACE(winOf(level));
    const json scenario = scenarioFile(winOf(level));
    ASSERT_GE(scenario["input"].size(), 4u) << "a win of two shots or more";
    const json t = run(lastShotAlone(winOf(level)), winOf(level) + " (its last shot alone)");
    const json& v = t["watch"];
    EXPECT_GT(v["GameManager.StickManCount"].get<int>(), 0) << "an enemy is left";
    EXPECT_EQ(v["#LevelCompletePanel.active"], false) << "not won";
  }
}

}  // namespace
