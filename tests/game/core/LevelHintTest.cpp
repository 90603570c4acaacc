// The hint a stuck player can buy, played through the scenario runner on the real assets
// (tests/scenarios/level1-hint-after-two-losses.json): Level1 lost twice (a restart between), the loss panel's
// "提示" asks for the rewarded video, the simulated host pays out, the level restarts with the ghost of its
// committed win's first shot, and a press on its marker wins. The offer waits for the second loss, a level without a
// hint (its win begins with a cut) never offers one, and a video that never pays out changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "tests/support/ScenarioTrace.h"

namespace {

using namespace rc::test::scenario;
using json = nlohmann::json;

const char* kFile = "level1-hint-after-two-losses.json";

json cutAt(json s, int frames) {
  s["frames"] = frames;
  json kept = json::array();
  for (const json& e : s["input"])
    if (e["frame"].get<int>() < frames) kept.push_back(e);
  s["input"] = kept;
  return s;
}

TEST(LevelHint, TwoLossesThenTheRewardedHintShowsTheGhostAimAndAPressThereWins) {
  json t = runFile(kFile);
  ASSERT_TRUE(t["errors"].empty()) << t["errors"].dump();
  const json& v = t["watch"];
  EXPECT_EQ(v["#HintGhost.active"], true) << "the ghost aim shows after the rewarded restart";
  EXPECT_NEAR(v["#HintGhost.HintGhost.aim"][0].get<double>(), -0.736, 1e-3) << "the committed win's first aim";
  EXPECT_NEAR(v["#HintGhost.HintGhost.aim"][1].get<double>(), -4.731, 1e-3);
  // The marker: on the line from the gun's pivot (-6.95, -2.5) to that aim, 3 units out, where the scenario
  // presses.
  EXPECT_NEAR(v["#HintMarker.position"][0].get<double>(), -4.126, 1e-3);
  EXPECT_NEAR(v["#HintMarker.position"][1].get<double>(), -3.514, 1e-3);
  EXPECT_EQ(v["#LevelCompletePanel.active"], true) << "the press at the ghost aim wins";
  EXPECT_EQ(v["GameManager.StickManCount"], 0);
  EXPECT_EQ(hostCalls(t, "ShowVideo"), 1) << "the hint is paid by one rewarded video";
  EXPECT_EQ(t["settings"].value("Level1.losses", 0), 2) << "a restart keeps the count";
  EXPECT_EQ(t["settings"].value("Level1.hint", 0), 1) << "the hint stays bought";
}

TEST(LevelHint, TheOfferWaitsForTheSecondLossAndNeedsAHintAndAPaidVideo) {
  const json s = watching(scenarioFile(kFile), {"#HintButton.active"});
  struct Case {
    const char* what;
    json scenario;
    bool offered;
  };
  json level29 = cutAt(s, 100);
  level29["scene"] = "Level29";
  level29["settings"] = {{"Level29.losses", 5}};
  json unpaid = s;
  unpaid["host"]["replies"] = json::array();
  const Case cases[] = {
      {"after one loss", cutAt(s, 100), false},
      {"after the second loss", cutAt(s, 225), true},
      {"a level whose win begins with a cut has no hint", level29, false},
      {"a video that never pays out", unpaid, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json t = run(c.scenario, c.what);
    ASSERT_TRUE(t["errors"].empty()) << t["errors"].dump();
    EXPECT_EQ(t["watch"]["#GameOverPanel.active"], true) << "the level is lost";
    EXPECT_EQ(t["watch"]["#HintButton.active"], c.offered);
    EXPECT_TRUE(t["watch"]["#HintGhost.active"].is_null()) << "no ghost: no such object in the level";
  }
}

}  // namespace
