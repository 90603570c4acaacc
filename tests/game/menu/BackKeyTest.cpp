// The back key (Escape on the desktop, the phone's back button) in each kind of scene, played through the
// scenario runner on the shipped scenes: one press is one step back, and the menu asks before the app closes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/ScenarioRunner.h"
#include "tests/support/TestWorld.h"

namespace {

using json = nlohmann::json;

json run(const json& scenario) {
  rc::app::ScenarioOutcome out = rc::app::runScenario(scenario.dump(), "back.json",
                                                      rc::test::TestWorld::sourceDir() + "/assets");
  EXPECT_EQ(out.exitStatus, 0) << out.message;
  return out.trace.empty() ? json() : json::parse(out.trace);
}

// A press of `key` at `frame` (held one frame).
json press(int frame, const char* key = "Escape") {
  return json::array({{{"frame", frame}, {"keys", {key}}}, {{"frame", frame + 1}, {"keys", json::array()}}});
}

int calls(const json& trace, const std::string& method) {
  int n = 0;
  for (const auto& c : trace["host"]) n += c["method"] == method;
  return n;
}

TEST(BackKey, InTheMenuEachPressIsOneStepAndTheMenuAsksBeforeQuitting) {
  struct Case {
    const char* what;
    json input;
    bool menu, levels, exit;  // which panel shows at the end
  };
  json playThenBack = press(30);
  playThenBack.insert(playThenBack.begin(), json{{"frame", 10}, {"click", "PlayButton"}});
  json settingsThenBack = press(30);
  settingsThenBack.insert(settingsThenBack.begin(), json{{"frame", 10}, {"click", "SettingsButton"}});
  json twice = press(10);
  for (const auto& e : press(20)) twice.push_back(e);
  const Case cases[] = {
      {"back on the menu asks whether to quit", press(10), false, false, true},
      {"back on that question closes it", twice, true, false, false},
      {"back on the level list returns to the menu", playThenBack, true, false, false},
      {"back on the open settings closes them and stays on the menu", settingsThenBack, true, false, false},
  };
  for (const Case& c : cases) {
    json t = run(
        {{"scene", "MainMenu"},
         {"frames", 60},
         {"input", c.input},
         {"watch", {"#MenuUI.active", "#LevelSelectionUI.active", "#ExitUi.active", "#SettingsPanel.active"}}});
    EXPECT_EQ(t["watch"]["#SettingsPanel.active"], false) << c.what;
    EXPECT_EQ(t["watch"]["#MenuUI.active"], c.menu) << c.what;
    EXPECT_EQ(t["watch"]["#LevelSelectionUI.active"], c.levels) << c.what;
    EXPECT_EQ(t["watch"]["#ExitUi.active"], c.exit) << c.what;
    EXPECT_EQ(calls(t, "VeltExit"), 0) << c.what << ": nothing closes the app without the player's yes";
  }
}

// Key events as a window feeds them: a tap between two frames (two `keys` events at one frame) is a press, and a
// key that stays held is not pressed again when another key goes down.
TEST(BackKey, ATapWithinOneFrameIsAPressAndAHeldKeyIsNotPressedAgain) {
  struct Case {
    const char* what;
    json input;
  };
  const Case cases[] = {
      {"down and up before the same frame",
       json::array({{{"frame", 10}, {"keys", {"Escape"}}}, {{"frame", 10}, {"keys", json::array()}}})},
      {"Escape held while A goes down and both are let go", json::array({{{"frame", 10}, {"keys", {"Escape"}}},
                                                                         {{"frame", 20}, {"keys", {"Escape", "A"}}},
                                                                         {{"frame", 30}, {"keys", json::array()}}})},
  };
  for (const Case& c : cases) {
    json t = run({{"scene", "MainMenu"}, {"frames", 40}, {"input", c.input}, {"watch", {"#ExitUi.active"}}});
    EXPECT_EQ(t["watch"]["#ExitUi.active"], true) << c.what << ": one press of the back key asks whether to quit";
  }
}

TEST(BackKey, InALevelBackLeadsToTheLevelGrid) {
  // As the level-list button: "menuStatus" 1 and build index 0, which leads a returning player to the grid.
  json t = run({{"scene", "Level1"}, {"frames", 30}, {"input", press(10, "AC Back")}});
  ASSERT_GE(t["scenes"].size(), 2u) << t["scenes"].dump();
  EXPECT_EQ(t["scenes"][1]["index"], 0) << t["scenes"].dump();
  EXPECT_EQ(t["settings"]["menuStatus"], 1) << "the menu is to open on the level grid";
  json idle = run({{"scene", "Level1"}, {"frames", 30}});
  EXPECT_EQ(idle["scenes"].size(), 1u) << "only the key leaves the level";
}

TEST(BackKey, APanelThatHoldsTheGameIsAnsweredByItsOwnButtonNotByTheBackKey) {
  // A tip shown by the host on the launch screen, where the back key would otherwise close the app.
  json input = press(20);
  input.insert(input.begin(),
               json{{"frame", 5},
                    {"message", {{"object", "Quon_PausePanelManager"}, {"method", "ShowTip"}, {"value", "休息一下"}}}});
  json t = run({{"scene", 0}, {"frames", 30}, {"input", input}, {"watch", {"#TipPanel.active"}}});
  EXPECT_EQ(t["watch"]["#TipPanel.active"], true) << "the tip is still up";
  EXPECT_EQ(calls(t, "VeltExit"), 0) << "and the app was not closed under it";
  ASSERT_EQ(t["scenes"].size(), 1u) << "nor was the scene left";
}

TEST(BackKey, OnTheLaunchScreenTheHostClosesTheApp) {
  json t = run({{"scene", 0}, {"frames", 20}, {"input", press(5)}});
  EXPECT_EQ(calls(t, "VeltExit"), 1) << t["host"].dump();
  json idle = run({{"scene", 0}, {"frames", 20}});
  EXPECT_EQ(calls(idle, "VeltExit"), 0) << "only the key does it";
}

}  // namespace
