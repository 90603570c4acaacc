// The first level's aiming hint on the real Level1: the hand travels the gesture from its press point toward
// the win's aim point while nobody touches the screen, and is gone for good from the first touch on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "tests/support/TestWorld.h"

namespace {

using json = nlohmann::json;

json play(const json& scenario) {
  rc::app::ScenarioOutcome out = rc::app::runScenario(scenario.dump(), "aim hint",
                                                      rc::test::TestWorld::sourceDir() + "/assets");
  EXPECT_EQ(out.exitStatus, 0) << out.message;
  return json::parse(out.trace);
}

TEST(AimHint, TheHandDrawsTheGestureUntilTheFirstTouch) {
  // Frame 90: 1.5 s in, past the press, in the middle of the drag from (-2, -2) toward (4.5, -0.9).
  json idle = play({{"scene", "Level1"}, {"frames", 90}, {"watch", {"#AimHint.active", "#AimHint.position"}}});
  ASSERT_EQ(idle["watch"]["#AimHint.active"], true) << "shown while nobody touches";
  const json& p = idle["watch"]["#AimHint.position"];
  EXPECT_GT(p[0].get<double>(), -2.0) << "on its way";
  EXPECT_LT(p[0].get<double>(), 4.5);

  json touched = play({{"scene", "Level1"},
                       {"frames", 300},
                       {"input",
                        {{{"frame", 40}, {"pointer", "down"}, {"world", {0, 0}}},
                         {{"frame", 42}, {"pointer", "up"}, {"world", {0, 0}}}}},
                       {"watch", {"#AimHint.active"}}});
  EXPECT_EQ(touched["watch"]["#AimHint.active"], false) << "hidden from the first touch, and it stays hidden";
}

}  // namespace
