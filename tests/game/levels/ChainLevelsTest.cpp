// The chain levels on the real assets: the swipe levels (Level29, Level30) each won by its documented swipe and
// each starting undecided; every shipped chain (theirs and Level38's, which a shot snaps off its hook: its own
// tests are in ChainSnapLevelTest.cpp) the output of `ricochet author --layout-chain` and holding together at
// rest and under a falling ragdoll.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AuthorCommand.h"
#include "app/ChainLayout.h"
#include "app/ScenarioRunner.h"
#include "game/objects/Chain.h"
#include "game/objects/EnemyCharacter.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"
#include "tests/game/levels/LevelIndex.h"
#include "tests/support/TestWorld.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

std::string source() { return rc::test::TestWorld::sourceDir(); }
std::string assets() { return source() + "/assets"; }

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

json runScenario(const json& scenario, const std::string& name) {
  rc::app::ScenarioOutcome out = rc::app::runScenario(scenario.dump(), name, assets());
  EXPECT_EQ(out.exitStatus, 0) << name << ": " << out.message;
  json trace = out.trace.empty() ? json::object() : json::parse(out.trace);
  EXPECT_TRUE(trace["errors"].empty()) << name << ": " << trace["errors"].dump();
  return trace;
}

struct ChainLevel {
  const char* level;
  const char* winFile;
  std::vector<const char*> chains;  // the objects carrying the level's chains
  rc::Vec2 drop;                    // where a dead ragdoll falls onto a chain (its torso's start)
  int joints;                       // the joints of its chains as laid out (each chain: its links + 1)
};
// The swipe levels. Level29: beside the hanging chain, onto the weight it holds; Level30: onto the left
// chain's middle.
const ChainLevel kLevels[] = {{"Level29", "level29-win.json", {"Chain"}, {3.35f, 3.0f}, 8},
                              {"Level30", "level30-win.json", {"ChainLeft", "ChainRight"}, {1.8f, 3.6f}, 22}};
// Every level that ships a chain. Level38: beside its four-link chain, onto the weight it holds.
const ChainLevel kShippedChains[] = {
    kLevels[0], kLevels[1], {"Level38", "level38-win.json", {"Chain"}, {4.35f, 1.7f}, 5}};

TEST(ChainLevels, EachIsWonByItsDocumentedSwipeWithEveryShotLeft) {
  for (const ChainLevel& l : kLevels) {
    SCOPED_TRACE(l.level);
    json t = runScenario(json::parse(readAll(source() + "/tests/scenarios/" + l.winFile)), l.winFile);
    const json& v = t["watch"];
    EXPECT_EQ(v["GameManager.StickManCount"], 0) << "the stickman is crushed";
    EXPECT_EQ(v["#LevelCompletePanel.active"], true) << "the completion panel shows";
    EXPECT_EQ(v["#GameOverPanel.active"], false);
    EXPECT_EQ(v["GameManager.currentShot"], 1) << "the swipe's release is a cut: it fires no shot";
    EXPECT_EQ(t["settings"].value(l.level, 0), 1) << "stored as completed";
  }
}

// The stroke is not a knife edge: a quarter unit higher or lower still crosses the chain.
TEST(ChainLevels, TheWinsSurviveAQuarterUnitOfStrokeError) {
  for (const ChainLevel& l : kLevels) {
    for (float dy : {-0.25f, 0.25f}) {
      SCOPED_TRACE(std::string(l.level) + " stroke moved by " + std::to_string(dy));
      json s = json::parse(readAll(source() + "/tests/scenarios/" + l.winFile));
      for (size_t i = 0; i < 2; ++i) s["input"][i]["world"][1] = s["input"][i]["world"][1].get<float>() + dy;
      json t = runScenario(s, l.winFile);
      EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 0);
      EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], true);
    }
  }
}

TEST(ChainLevels, WithoutASwipeNothingHappens) {
  for (const ChainLevel& l : kLevels) {
    SCOPED_TRACE(l.level);
    const int buildIndex = rc::test::buildIndexOf(l.level);  // by the level's name: the list is renumbered at merges
    json t = runScenario({{"scene", buildIndex},
                          {"frames", 300},
                          {"watch",
                           {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
                            "#GameOverPanel.active"}}},
                         l.level);
    ASSERT_FALSE(t["scenes"].empty());
    EXPECT_EQ(t["scenes"][0]["name"], l.level) << "build index " << buildIndex;
    EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 1) << "the weight hangs on: 5 s and the stickman lives";
    EXPECT_EQ(t["watch"]["GameManager.currentShot"], 1) << "the budget";
    EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], false);
  }
}

TEST(ChainLevels, Level30CutOnTheWrongSideSwingsTheWeightAway) {
  json s = json::parse(readAll(source() + "/tests/scenarios/level30-win.json"));
  // The same kind of stroke over the left chain (at y = 2.3 it sags to x ≈ 1.3).
  s["input"][0]["world"] = {2.6, 2.3};
  s["input"][1]["world"] = {0.9, 2.3};
  s["input"][2]["world"] = {-3, 2.3};
  json t = runScenario(s, "level30 wrong side");
  EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 1) << "the weight swings right, away from the stickman";
  EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], false);
}

// On a level with a cutter a release that ends a swipe over a chain is the cut, not a shot; a drag that cuts
// nothing (the player aiming) still fires on its release.
TEST(ChainLevels, ASwipeThatCutsFiresNothingAndADragThatCutsNothingFires) {
  const json win = json::parse(readAll(source() + "/tests/scenarios/level30-win.json"));
  json aim = win;
  aim["frames"] = 120;
  for (auto& e : aim["input"]) e["world"] = {-4.0, -1.0};  // pressed, moved and lifted low over the shoot area
  struct Case {
    const char* how;
    json scenario;
    int fired;
  };
  for (const Case& c : {Case{"the winning swipe", win, 0}, Case{"an aim drag", aim, 1}}) {
    SCOPED_TRACE(c.how);
    json s = c.scenario;
    s["watch"].push_back("GameManager.shotsFired");
    json t = runScenario(s, c.how);
    EXPECT_EQ(t["watch"]["GameManager.shotsFired"], c.fired);
  }
}

// The committed chains are the command's output: laying them out again reproduces the file byte for byte.
TEST(ChainLevels, TheShippedChainsAreTheLayoutCommandsOutput) {
  fs::path dir = fs::temp_directory_path() / ("ricochet-chain-levels-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const ChainLevel& l : kShippedChains) {
    SCOPED_TRACE(l.level);
    fs::path shipped = fs::path(assets()) / "scenes" / (std::string(l.level) + ".json");
    fs::path copy = dir / (std::string(l.level) + ".json");
    fs::copy_file(shipped, copy, fs::copy_options::overwrite_existing);
    for (const char* chain : l.chains) {
      rc::app::AuthorOutcome out = rc::app::authorScene(assets(), copy.string(), chain, rc::app::layoutChain);
      EXPECT_EQ(out.exitStatus, 0) << out.message;
      EXPECT_FALSE(out.changed) << chain << ": " << out.message;
    }
    EXPECT_EQ(readAll(copy), readAll(shipped)) << "byte for byte";
  }
  fs::remove_all(dir);
}

// The largest gap between the two anchor points of any enabled joint of the level's chains.
float largestGap(rc::Engine& e) {
  float worst = 0;
  for (Chain* c : e.findObjectsOfType<Chain>())
    for (const LinkInfo& l : c->links)
      for (rc::HingeJoint* j : {l.hingleJoint_1.get(), l.hingleJoint_2.get()})
        if (j && j->isActive())
          worst = std::max(worst, rc::Vec2::distance(j->anchorWorldPosition(), j->connectedAnchorWorldPosition()));
  return worst;
}

TEST(ChainLevels, EveryShippedChainHoldsAtRestAndUnderAFallingRagdoll) {
  for (const ChainLevel& l : kShippedChains) {
    SCOPED_TRACE(l.level);
    rc::test::TestWorld w;
    ASSERT_TRUE(w->loadSceneNow(l.level));
    int joints = 0;
    for (Chain* c : w->findObjectsOfType<Chain>()) joints += c->linksCount() + 1;
    ASSERT_EQ(joints, l.joints) << "the level has its chains";
    w.stepSeconds(10);
    float atRest = largestGap(w.engine());
    EXPECT_LT(atRest, 0.01f) << "after 10 s at rest";
    rc::Vec3 at{l.drop.x, l.drop.y, 0};
    rc::SceneObject& ragdoll = w->copy(*w->findTemplate("RagdollStickman"), at, rc::Quat{});
    // Killed by a shot: its parts turn solid and fall under physics.
    ragdoll.getComponent<EnemyCharacter>()->Dead(at.xy(), rc::Quat{}, *ragdoll.findChild("EnemyTorso"));
    float during = 0, after = 0;
    for (int frame = 0; frame < 300; ++frame) {
      w.step();
      (frame < 120 ? during : after) = std::max(frame < 120 ? during : after, largestGap(w.engine()));
    }
    EXPECT_LT(after, 0.01f) << "once it has landed";
    EXPECT_LT(during, 0.02f) << "and the blow of the landing stretches a joint by about a centimetre at most";
    std::printf("%s: gap at rest %.5f, while the ragdoll lands %.5f, after %.5f\n", l.level, atRest, during, after);
  }
}

}  // namespace
