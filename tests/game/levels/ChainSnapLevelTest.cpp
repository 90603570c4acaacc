// Level38, the chain snapped off its hook: a clay ball hangs on a link chain over a grey stickman, and a shot at
// the red button beside the hook calls the chain's snapOffA, so the whole chain falls with the ball. Played
// through the scenario runner on the real assets with the win the solver wrote (tests/scenarios/level38-win.json):
// won within its budget, through the snap and not a cut, with the aim a quarter unit off too; the shots a new
// player tries first (the ball, the stickman, the chain) spend a shot and kill nobody; two misses lose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/Chain.h"
#include "game/objects/ShotSwitch.h"
#include "platform/core/Engine.h"
#include "platform/physics/HingeJoint.h"
#include "tests/game/levels/BudgetedWin.h"
#include "tests/game/levels/LevelIndex.h"
#include "tests/support/ScenarioTrace.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace rc::test::scenario;

constexpr const char* kWin = "level38-win.json";
constexpr int kBudget = 2;
constexpr int kShotsLeft = 1;  // the solver's best is one shot
constexpr float kHookY = 2.65f;
constexpr float kTopLinkY = 2.45f;  // where the layout put the chain's first link, under the hook

const std::vector<std::string> kCounts = {"GameManager.currentShot", "GameManager.StickManCount",
                                          "#LevelCompletePanel.active", "#GameOverPanel.active"};
// The first object named ChainLinkIron is the chain's top link (the one pinned to the hook).
const std::vector<std::string> kIdea = {"#SnapButtonDestroyer.ShotSwitch.hits", "#ChainLinkIron.position",
                                        "#Hook.position", "#Chain.Chain.links", "#Stickman.active"};

void expectSnappedWin(const json& t, const std::string& how) {
  const json& v = t["watch"];
  EXPECT_EQ(v["#SnapButtonDestroyer.ShotSwitch.hits"], 1) << how << ": one shot hit the button";
  EXPECT_LT(v["#ChainLinkIron.position"][1].get<float>(), kTopLinkY - 2) << how << ": the top link fell too";
  EXPECT_FLOAT_EQ(v["#Hook.position"][1].get<float>(), kHookY) << how << ": the hook stays";
  EXPECT_EQ(v["#Chain.Chain.links"].size(), 4u) << how << ": no link was destroyed";
  EXPECT_TRUE(v["#Stickman.active"].is_null()) << how << ": the stickman was crushed";
  rc::test::expectCompletedWin(t, how, "Level38", kShotsLeft);
}

// One shot at the world point (x, y), pressed at frame `press` and released two frames later.
json shotAt(float x, float y, int press, int frames, const std::vector<std::string>& watch = {}) {
  json s = {{"scene", "Level38"},
            {"frames", frames},
            {"input",
             {{{"frame", press}, {"pointer", "down"}, {"world", {x, y}}},
              {{"frame", press + 2}, {"pointer", "up"}, {"world", {x, y}}}}},
            {"watch", kCounts}};
  return watching(s, watch);
}

TEST(ChainSnapLevel, IsWonByTheSolversWinWithinItsBudgetAtItsBuildIndex) {
  json t = rc::test::expectBudgetedWin("Level38", kWin, kBudget, 1, kIdea);
  expectSnappedWin(t, kWin);
  EXPECT_EQ(hostCalls(t, "ShowADOnFinish"), 1) << "the finish ad is asked for once";
}

TEST(ChainSnapLevel, TheWinSurvivesAQuarterUnitOfAimError) {
  forEachQuarterUnitOff(
      kWin, [](const json& t, const std::string& how) { expectSnappedWin(t, how); }, kIdea);
}

// What the button does, on the level itself: only the joint of the top link to the hook goes off, so the links
// stay joined to each other and to the ball; a second hit does nothing more.
TEST(ChainSnapLevel, TheButtonSnapsTheChainOffItsHookAndNothingElse) {
  rc::test::TestWorld w;
  ASSERT_TRUE(w->loadSceneNow("Level38"));
  w.step(30);
  rc::SceneObject* button = w->find("SnapButtonDestroyer");
  rc::SceneObject* chainObject = w->find("Chain");
  ASSERT_TRUE(button && chainObject);
  auto* sw = button->getComponent<ShotSwitch>();
  auto* chain = chainObject->getComponent<Chain>();
  ASSERT_TRUE(sw && chain);
  ASSERT_EQ(chain->linksCount(), 4);
  auto enabledJoints = [&] {
    int n = 0;
    for (const LinkInfo& l : chain->links)
      for (rc::HingeJoint* j : {l.hingleJoint_1.get(), l.hingleJoint_2.get()})
        if (j && j->enabled()) ++n;
    return n;
  };
  EXPECT_EQ(enabledJoints(), 5) << "hook, three between links, ball";

  sw->Hit();
  EXPECT_FALSE(chain->links[0].hingleJoint_1->enabled()) << "the top link lets go of the hook";
  EXPECT_EQ(enabledJoints(), 4) << "every other joint holds";
  sw->Hit();
  EXPECT_EQ(sw->hits, 2);
  EXPECT_EQ(enabledJoints(), 4) << "the switch fires once; and there is nothing more on the hook to snap";

  w.stepSeconds(2);
  rc::SceneObject* top = chain->links[0].obj.get();
  ASSERT_TRUE(top);
  EXPECT_LT(top->placement().position().y, kTopLinkY - 2) << "the chain fell with the ball";
  EXPECT_EQ(w->find("Stickman"), nullptr) << "onto the stickman";
}

TEST(ChainSnapLevel, IsNotDecidedWithoutAShot) {
  json t = run({{"scene", rc::test::buildIndexOf("Level38")}, {"frames", 660}, {"watch", kCounts}}, "Level38 idle");
  ASSERT_FALSE(t["scenes"].empty());
  EXPECT_EQ(t["scenes"][0]["name"], "Level38");
  const json& v = t["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 1) << "11 s: the ball hangs on and the stickman lives";
  EXPECT_EQ(v["GameManager.currentShot"], kBudget);
  EXPECT_EQ(v["#LevelCompletePanel.active"], false);
  EXPECT_EQ(v["#GameOverPanel.active"], false);
  EXPECT_FALSE(logged(t, "ERROR")) << "no errors";
}

// The shots a new player tries first. At the ball: it swings on its chain and hangs on. At the stickman: the
// laser goes through a grey stickman. At the chain: the shot kicks the links aside and bounces on up into the
// button, which snaps the chain while the ball swings out, so the ball lands wide of the stickman.
TEST(ChainSnapLevel, ShotsAtTheBallTheStickmanOrTheChainKillNobody) {
  struct Miss {
    const char* what;
    float x, y;
    bool snapped;
  };
  const Miss misses[] = {{"the ball", 4, 0, false}, {"the stickman", 4, -2.2f, false}, {"the chain", 4, 1.8f, true}};
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.what);
    // Released while the shutter in front of the gun is up, as the win's shot is.
    const json v = run(shotAt(m.x, m.y, 140, 420, {"#SnapButtonDestroyer.ShotSwitch.hits", "#ClayBall.position"}),
                       std::string("Level38 shot at ") + m.what)["watch"];
    EXPECT_EQ(v["GameManager.StickManCount"], 1) << "the stickman lives";
    EXPECT_EQ(v["GameManager.currentShot"], kBudget - 1) << "the shot is spent";
    EXPECT_EQ(v["#LevelCompletePanel.active"], false);
    EXPECT_EQ(v["#GameOverPanel.active"], false) << "one shot left";
    EXPECT_EQ(v["#SnapButtonDestroyer.ShotSwitch.hits"], m.snapped ? 1 : 0);
    const float ballX = v["#ClayBall.position"][0].get<float>(), ballY = v["#ClayBall.position"][1].get<float>();
    if (m.snapped) {
      EXPECT_GT(ballX, 5.5f) << "the swinging ball was let go to the right of the stickman";
      EXPECT_LT(ballY, -2.5f) << "onto the floor";
    } else {
      EXPECT_GT(ballY, 0) << "the ball still hangs";
    }
  }
}

// Two shots into the sky: the budget is spent with the stickman alive, and the gun's check loses the level.
TEST(ChainSnapLevel, TwoMissesLose) {
  json s = shotAt(-6.95f, 4.8f, 20, 200);
  s["input"].push_back({{"frame", 60}, {"pointer", "down"}, {"world", {-6.95, 4.8}}});
  s["input"].push_back({{"frame", 62}, {"pointer", "up"}, {"world", {-6.95, 4.8}}});
  const json v = run(s, "Level38 two misses")["watch"];
  EXPECT_EQ(v["GameManager.StickManCount"], 1);
  EXPECT_EQ(v["GameManager.currentShot"], 0);
  EXPECT_EQ(v["#GameOverPanel.active"], true) << "the loss panel shows";
  EXPECT_EQ(v["#LevelCompletePanel.active"], false);
}

}  // namespace
