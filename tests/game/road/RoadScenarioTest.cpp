// The whole road through the shipped levels, played through the scenario runner on the real assets as a
// player would: build index 0, start, the loading minimum and "进入游戏", the menu, the level grid, Level1 won
// with the shot of its notes (docs/levels.md), the completion panel, the next level, and the ways back (the
// level-list button, the home button, restart). The ad requests are read from the trace's host calls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "tests/support/ScenarioTrace.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace rc::test::scenario;
using Scenes = std::vector<std::string>;
using PerFrame = std::map<int, int>;

Scenes scenes(const json& trace) {
  Scenes out;
  for (const auto& s : trace["scenes"]) out.push_back(s["name"]);
  return out;
}

// The frame of the n-th load of `name` (n from 0), or -1.
int loadFrame(const json& trace, const std::string& name, int n = 0) {
  for (const auto& s : trace["scenes"])
    if (s["name"] == name && n-- == 0) return s["frame"];
  return -1;
}

// How many times `method` was asked of the host on each frame.
PerFrame callsByFrame(const json& trace, const std::string& method) {
  PerFrame out;
  for (const auto& c : trace["host"])
    if (c["method"] == method) ++out[c["frame"].get<int>()];
  return out;
}

int logFrame(const json& trace, const std::string& text) {
  for (const auto& l : trace["log"])
    if (l["text"] == text) return l["frame"];
  return -1;
}

json click(int frame, const char* name) { return {{"frame", frame}, {"click", name}}; }
json pointer(int frame, const char* state, double x, double y) {
  return {{"frame", frame}, {"pointer", state}, {"world", {x, y}}};
}
// A shot as the level notes play it: finger down on the aim point, lifted two frames later (the shot fires then).
void shoot(json& input, int downFrame, double x, double y) {
  input.push_back(pointer(downFrame, "down", x, y));
  input.push_back(pointer(downFrame + 2, "up", x, y));
}

// The way from build index 0 to the level grid, the same in every run: start at 5, the pause panel with
// "进入游戏" after the 2 s loading minimum (frame 126), closed at 140, the play button at 150.
json roadToGrid() {
  return json::array({click(5, "StartButton"), click(140, "closeallPanel"), click(150, "PlayButton")});
}
constexpr int kEntered = 126;     // "进入游戏": 2 s of real time after the press of frame 5
constexpr int kLevelPress = 160;  // the level button, pressed on the grid
constexpr int kLevelIn = 219;     // the level after the 1 s fade to black (60 frames) that the press starts

// Level1: the solver's win (tests/scenarios/level1-win.json), pressed at level frame 20 (the gun's cooldown is
// over): off the floor up through the stickman; the completion panel comes 94 level frames after the load. Level2's loss: straight at the wall, the shot comes back into the gun.
constexpr double kL1Aim[2] = {-0.736, -4.731};
constexpr double kL2IntoTheGun[2] = {-3, -2.6};

TEST(Road, StartMenuGridLevel1WonNextLevelThenTheLevelListShowsLevel2Unlocked) {
  json input = roadToGrid();
  input.push_back(click(kLevelPress, "Level1"));
  const int shotUp = kLevelIn + 22;
  shoot(input, kLevelIn + 20, kL1Aim[0], kL1Aim[1]);
  input.push_back(click(330, "NextLevel"));  // the completion panel is up from frame 313
  const int level2In = 331;                  // the click's release
  shoot(input, level2In + 20, kL2IntoTheGun[0], kL2IntoTheGun[1]);
  const int lossShotUp = level2In + 22;
  input.push_back(click(375, "Levels"));  // on the loss panel, up from level frame 34
  json t = run({{"scene", 0},
                {"frames", 400},
                {"input", input},
                {"watch",
                 {"#LevelSelectionUI.active", "#MenuUI.active", "#Lock01.active", "#Lock02.active", "#Lock03.active",
                  "#Lock05.active", "#PausePanel.active", "#InfoText.Text.text", "#Quon_Canvas.active"}}},
               "road-level1-next-levels");

  ASSERT_EQ(scenes(t), (Scenes{"Launch", "MainMenu", "Level1", "Level2", "Launch", "MainMenu"}))
      << "build 0, the menu, Level1 from the grid, NextLevel, then the level-list button through build 0";
  ASSERT_EQ(loadFrame(t, "Level1"), kLevelIn) << "every input in the level below is timed from this load";
  EXPECT_EQ(loadFrame(t, "Level2"), level2In) << "NextLevel loads build index 3 on its click";
  EXPECT_EQ(loadFrame(t, "MainMenu", 1), loadFrame(t, "Launch", 1) + 1)
      << "the launch scene, met again, sends the player straight on to the menu";

  // Loading and the pause panel: the OPPO and VIVO ads with "进入游戏", closed by its button.
  EXPECT_EQ(callsByFrame(t, "ShowOPPO"), (PerFrame{{kEntered, 1}})) << "once, when the loading minimum is over";
  EXPECT_EQ(callsByFrame(t, "ShowVIVO"), (PerFrame{{kEntered, 1}}));
  EXPECT_EQ(t["watch"]["#InfoText.Text.text"], "进入游戏");
  EXPECT_EQ(t["watch"]["#PausePanel.active"], false) << "closed at frame 140 and not opened again on the way back";
  EXPECT_EQ(t["watch"]["#Quon_Canvas.active"], true) << "the surviving canvas";
  EXPECT_EQ(callsByFrame(t, "ShowADOnStart"), (PerFrame{{151, 1}})) << "the play button's start ad";

  // The win: the completion panel 1 s after the win, the completion stored and logged, the finish ad with it.
  const int completeAt = logFrame(t, "Level11");
  EXPECT_EQ(completeAt, kLevelIn + 94) << "the level notes' frame of the completion panel";
  EXPECT_EQ(callsByFrame(t, "ShowADOnFinish"), (PerFrame{{completeAt, 1}}))
      << "the finish ad once, when the completion panel shows; none for the loss panel of Level2";
  EXPECT_EQ(t["settings"]["Level1"], 1) << "completion stored under the level's scene name";
  EXPECT_FALSE(t["settings"].contains("Level2")) << "Level2 was lost, not completed";

  // Releases in a level: the HUD's gameplay ad on each, once. NextLevel's click is in the gameplay list of
  // the ad registry, so it asks too (the HUD is hidden under the completion panel then, so only once).
  EXPECT_EQ(callsByFrame(t, "ShowADOnPlay"), (PerFrame{{shotUp, 1}, {level2In, 1}, {lossShotUp, 1}}))
      << "one per release of the finger in a level, and one for NextLevel";
  EXPECT_EQ(callsByFrame(t, "ShowADOnAnyWhere"), (PerFrame{{151, 1}, {loadFrame(t, "Launch", 1), 1}}))
      << "PlayButton and Levels are in no ad list; the level button, StartButton and closeallPanel are";

  // Back at the grid through build index 0: Level2 open by Level1's completion, the rest still locked.
  const json& w = t["watch"];
  EXPECT_EQ(w["#LevelSelectionUI.active"], true) << "the level-list button opens the menu on the grid";
  EXPECT_EQ(w["#MenuUI.active"], false);
  EXPECT_EQ(t["settings"]["menuStatus"], 0) << "the menu resets the request when it opens the grid";
  EXPECT_EQ(w["#Lock01.active"], false) << "Level1 is always open";
  EXPECT_EQ(w["#Lock02.active"], false) << "Level1 completed: Level2 unlocked";
  EXPECT_EQ(w["#Lock03.active"], true) << "Level2 not completed: Level3 locked";
  EXPECT_EQ(w["#Lock05.active"], true) << "the last button of the grid, locked";
  EXPECT_EQ(callsByFrame(t, "ShowVideo"), PerFrame{}) << "no locked button was pressed";
}

TEST(Road, ASecondLevelButtonDuringTheFadeIsIgnoredRestartReloadsAndHomeReturnsToTheMenu) {
  json input = roadToGrid();
  input.push_back(click(kLevelPress, "Level2"));
  input.push_back(click(kLevelPress + 10, "Level1"));  // open too, pressed while the screen fades to black
  // A locked button pressed during the fade still asks for its video: the grid takes presses while the screen
  // darkens, so it is the transition that ignores the open Level1, not a cover over the buttons.
  input.push_back(click(kLevelPress + 20, "Level3"));
  const int restartUp = kLevelIn + 31;
  input.push_back(click(kLevelIn + 30, "Restart"));  // the HUD's restart button
  const int again = restartUp;
  shoot(input, again + 20, kL2IntoTheGun[0], kL2IntoTheGun[1]);
  const int lossShotUp = again + 22;
  input.push_back(click(again + 45, "HomeButton"));  // on the loss panel
  const int homeUp = again + 46;
  json t = run({{"scene", 0},
                {"frames", homeUp + 10},
                {"settings", {{"Level1", 1}}},
                {"input", input},
                {"watch", {"#MenuUI.active", "#LevelSelectionUI.active", "#ExitUi.active", "#Lock02.active"}}},
               "road-fade-restart-home");

  ASSERT_EQ(scenes(t), (Scenes{"Launch", "MainMenu", "Level2", "Level2", "MainMenu"}))
      << "Level2 from the grid (Level1 never), Restart reloads it, HomeButton goes to the menu";
  ASSERT_EQ(loadFrame(t, "Level2"), kLevelIn) << "the first press's fade runs its full second";
  EXPECT_EQ(loadFrame(t, "Level2", 1), restartUp) << "Restart reloads the active scene on its click";
  EXPECT_EQ(loadFrame(t, "MainMenu", 1), homeUp) << "HomeButton loads \"MainMenu\" directly";
  EXPECT_EQ(callsByFrame(t, "ShowVideo"), (PerFrame{{kLevelPress + 21, 1}}))
      << "only the locked Level3 asks for the video, on its click; Level1 and Level2 are open";

  // The HUD's restart button is a release in the level (the HUD's ad) and in the registry's gameplay list
  // (its own ad): two requests on that frame. The loss shot's release asks once; the loss panel, no finish ad.
  EXPECT_EQ(callsByFrame(t, "ShowADOnPlay"), (PerFrame{{restartUp, 2}, {lossShotUp, 1}}));
  EXPECT_EQ(callsByFrame(t, "ShowADOnFinish"), PerFrame{}) << "no level was completed";
  EXPECT_EQ(callsByFrame(t, "ShowADOnAnyWhere"), (PerFrame{{151, 1}, {homeUp, 1}}))
      << "PlayButton and HomeButton are in no ad list";

  const json& w = t["watch"];
  EXPECT_EQ(w["#MenuUI.active"], true) << "home opens the menu panel, not the grid";
  EXPECT_EQ(w["#LevelSelectionUI.active"], false);
  EXPECT_EQ(w["#ExitUi.active"], false);
  EXPECT_EQ(w["#Lock02.active"], false) << "Level2 stays open: Level1 is completed";
  EXPECT_FALSE(t["settings"].contains("menuStatus")) << "nothing on this road asked for the grid";
}

TEST(Road, RestartOnTheCompletionPanelReplaysTheLevelAndChangesNothingStored) {
  json input = json::array();
  shoot(input, 20, kL1Aim[0], kL1Aim[1]);
  input.push_back(click(100, "Restart"));  // the completion panel's, up from frame 94
  shoot(input, 101 + 20, kL1Aim[0], kL1Aim[1]);
  json t = run({{"scene", "Level1"},
                {"frames", 101 + 100},
                {"settings", {{"Level1", 1}}},
                {"input", input},
                {"watch", {"GameManager.currentShot", "#LevelCompletePanel.active"}}},
               "road-level1-restart");

  ASSERT_EQ(scenes(t), (Scenes{"Level1", "Level1"})) << "Restart reloads the level by its name";
  EXPECT_EQ(loadFrame(t, "Level1", 1), 101);
  EXPECT_EQ(callsByFrame(t, "ShowADOnFinish"), (PerFrame{{94, 1}, {101 + 94, 1}}))
      << "each completion panel asks for the finish ad when it shows";
  // Started in the level, without the launch scene's ad registry: only the HUD asks, and it is hidden under
  // the completion panel, so the release on Restart asks nothing.
  EXPECT_EQ(callsByFrame(t, "ShowADOnPlay"), (PerFrame{{22, 1}, {101 + 22, 1}})) << "each shot's release once";
  EXPECT_EQ(t["settings"]["Level1"], 1) << "the completion written again with the same value";
  EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], true) << "the replay is won again";
  EXPECT_EQ(t["watch"]["GameManager.currentShot"], 1) << "a fresh budget of 2, one shot spent";
}

}  // namespace
