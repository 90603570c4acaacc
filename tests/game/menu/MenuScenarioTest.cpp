// The way into the game through the scenario runner, as a tester scripts it: from build index 0, start, the
// loading minimum, "进入游戏", the menu, the level list and a rewarded unlock, with the trace as the record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "tests/support/TestWorld.h"

namespace {

using json = nlohmann::json;

json run(const std::string& scenario) {
  rc::app::ScenarioOutcome out = rc::app::runScenario(scenario, "road.json",
                                                      rc::test::TestWorld::sourceDir() + "/assets");
  EXPECT_EQ(out.exitStatus, 0) << out.message;
  return out.trace.empty() ? json() : json::parse(out.trace);
}

bool serviceQuery(const json& call) {
  return call["method"] == "SetEmail" || call["method"] == "SetMoreGame" || call["method"] == "SetPolicy";
}

// The host calls but the menu's service queries (their own tests are in tests/publisher/panels).
std::vector<std::string> hostMethods(const json& trace) {
  std::vector<std::string> out;
  for (const auto& c : trace["host"])
    if (!serviceQuery(c)) out.push_back(c["method"]);
  return out;
}

int frameOfLog(const json& trace, const std::string& text) {
  for (const auto& l : trace["log"])
    if (l["text"] == text) return l["frame"];
  return -1;
}

TEST(MenuScenario, StartLoadingMenuGridAndARewardedUnlock) {
  json t = run(R"({"scene":0,"frames":330,
    "host":{"methods":"all","replies":[{"method":"ShowVideo","after":0.5}]},
    "input":[{"frame":5,"click":"StartButton"},
             {"frame":150,"click":"closeallPanel"},
             {"frame":160,"click":"PlayButton"},
             {"frame":170,"click":"Level2"}],
    "watch":["#Quon_Canvas.active","#PausePanel.active","#LevelSelectionUI.active","#MenuUI.active",
             "#Lock01.active","#Lock02.active","#Lock03.active"]})");
  ASSERT_TRUE(t.is_object());
  EXPECT_TRUE(t["errors"].empty()) << t["errors"].dump();
  ASSERT_GE(t["scenes"].size(), 2u);
  EXPECT_EQ(t["scenes"][0]["name"], "Launch") << "build index 0 first";
  EXPECT_EQ(t["scenes"][1]["name"], "MainMenu") << "then build index 1";
  int loadedAt = t["scenes"][1]["frame"];
  EXPECT_LT(loadedAt, 15) << "the headless load itself is quick";

  // The pause panel with "进入游戏" comes with the OPPO and VIVO ads, 2 s of real time after the press.
  std::vector<std::string> methods = hostMethods(t);
  ASSERT_GE(methods.size(), 5u) << json(methods).dump();
  EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 2),
            (std::vector<std::string>{"ShowOPPO", "ShowVIVO"}));
  int enteredAt = -1;
  for (const auto& c : t["host"])
    if (!serviceQuery(c)) {
      enteredAt = c["frame"];
      break;
    }
  EXPECT_NEAR(enteredAt - 6, 120, 3) << "MINI_LOADING_TIME of 2 s at 60 frames a second from the press";

  // PlayButton: the start ad, and the registry's anywhere ad for a button in no list.
  EXPECT_NE(std::find(methods.begin(), methods.end(), "ShowADOnStart"), methods.end());
  EXPECT_NE(std::find(methods.begin(), methods.end(), "ShowADOnAnyWhere"), methods.end());
  // The locked Level2 asks for the rewarded video, with the reward manager's address.
  const json* video = nullptr;
  for (const auto& c : t["host"])
    if (c["method"] == "ShowVideo") video = &c;
  ASSERT_NE(video, nullptr) << "a locked button asks for the video";
  EXPECT_EQ((*video)["args"], json({"Quon_RewardManager", "RewardCallBack", ""}));
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "ShowADOnAnyWhere"), 1)
      << "a level button is in the rewarded list: no anywhere ad on top of the video";

  EXPECT_GT(frameOfLog(t, "新场景已加载，场景名字MainMenu"), 0) << "the registry hooked the menu's buttons";
  const json& w = t["watch"];
  EXPECT_EQ(w["#Quon_Canvas.active"], true) << "the canvas lives on";
  EXPECT_EQ(w["#PausePanel.active"], false) << "closed by its button";
  EXPECT_EQ(w["#LevelSelectionUI.active"], true);
  EXPECT_EQ(w["#MenuUI.active"], false);
  EXPECT_EQ(w["#Lock01.active"], false) << "Level1 open from the start";
  EXPECT_EQ(w["#Lock02.active"], false) << "Level2 opened by the reward";
  EXPECT_EQ(w["#Lock03.active"], true) << "Level3 still locked";
}

}  // namespace
