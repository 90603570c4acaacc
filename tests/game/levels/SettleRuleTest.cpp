// The outcome rules a player meets on the shipped levels: a win with the last shot (a barrel's blast, a clay
// ball's fall) waits for the level to settle and is never shown as a loss first; each loss says why; stars
// follow the shots fired; ragdolls killed by a blast land above the floor.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "app/LevelWorld.h"
#include "app/ScenarioRunner.h"
#include "game/core/GameManager.h"
#include "game/objects/EnemyCharacter.h"
#include "platform/physics/Body.h"
#include "tests/support/TestWorld.h"

namespace {

using json = nlohmann::json;

std::string assets() { return rc::test::TestWorld::sourceDir() + "/assets"; }

json runFile(const std::string& file, const std::vector<std::string>& watch = {}) {
  std::ifstream in(rc::test::TestWorld::sourceDir() + "/tests/scenarios/" + file);
  EXPECT_TRUE(in.good()) << file;
  std::stringstream text;
  text << in.rdbuf();
  json s = json::parse(text.str());
  for (const auto& w : watch) s["watch"].push_back(w);
  rc::app::ScenarioOutcome out = rc::app::runScenario(s.dump(), file, assets());
  EXPECT_EQ(out.exitStatus, 0) << out.message;
  return out.trace.empty() ? json::object() : json::parse(out.trace);
}

bool everShownLoss(const json& t) {
  // The loss panel, once shown, is never hidden again in a level: shown at the end means it showed.
  return t["watch"]["#GameOverPanel.active"] == true;
}

TEST(SettleRule, AWinWithTheLastShotWaitsForTheBlastOrTheBallAndNeverShowsTheLoss) {
  // A shot into the sky first, then the last shot: Level3's barrel chain, Level5's crate under the clay ball.
  for (const char* file : {"level3-win-with-the-last-shot.json", "level5-win-with-the-last-shot.json"}) {
    SCOPED_TRACE(file);
    json t = runFile(file);
    const json& v = t["watch"];
    EXPECT_EQ(v["GameManager.currentShot"], 0) << "both shots spent";
    EXPECT_EQ(v["GameManager.StickManCount"], 0) << "the kills landed after the last shot was spent";
    EXPECT_EQ(v["#LevelCompletePanel.active"], true) << "won";
    EXPECT_FALSE(everShownLoss(t)) << "the exhausted-shots loss waited and then never came";
    EXPECT_EQ(v["GameManager.lossReason"], "") << "no loss was ever called";
    EXPECT_EQ(v["Jov_LevelComplete.stars"], 2) << "one shot over the level's par of one";
  }
}

TEST(SettleRule, EachLossSaysWhy) {
  struct Case {
    const char* file;
    const char* reason;
  };
  for (const Case& c : {Case{"level3-loss-no-shots.json", GameManager::kLossNoShots},
                        Case{"level2-loss-bounce-into-gun.json", GameManager::kLossGunHit},
                        Case{"level4-loss-walker-reaches-friend.json", GameManager::kLossFriendReached}}) {
    SCOPED_TRACE(c.file);
    json t = runFile(c.file, {"GameManager.lossReason"});
    EXPECT_EQ(t["watch"]["#GameOverPanel.active"], true);
    EXPECT_EQ(t["watch"]["GameManager.lossReason"], c.reason);
  }
}

TEST(SettleRule, AWinWithinParEarnsThreeStarsKeptUnderTheLevel) {
  json t = runFile("level3-win.json", {"Jov_LevelComplete.stars"});
  EXPECT_EQ(t["watch"]["Jov_LevelComplete.stars"], 3);
  EXPECT_EQ(t["settings"].value("Stars_Level3", 0), 3) << "stored for the grid";
}

// Level3's and Level7's barrels kill their guards limp; two seconds later every part of every ragdoll lies
// above the floor line (y = −3.5), none has fallen through it.
TEST(RagdollLanding, AfterABlastEveryPartOfTheKilledIsAboveTheFloor) {
  struct Case {
    const char* level;
    rc::Vec2 aim;
  };
  for (const Case& c : {Case{"Level3", {-2.2f, -2.9f}}, Case{"Level7", {-1.5f, 2.7f}}}) {
    SCOPED_TRACE(c.level);
    rc::app::LevelWorld world(assets(), c.level);
    rc::app::PlayResult r = world.play({{rc::app::LevelWorld::kFirstShotFrame, c.aim, {}}});
    ASSERT_EQ(r.outcome, rc::app::PlayOutcome::Won);
    rc::Engine& e = world.engine();
    for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);
    int parts = 0;
    for (EnemyCharacter* enemy : e.findObjectsOfType<EnemyCharacter>()) {
      EXPECT_TRUE(enemy->dead) << enemy->object().name();
      for (const auto& part : enemy->bodypart) {
        ASSERT_TRUE(part);
        ++parts;
        EXPECT_GT(part->object().placement().position().y, -3.5f)
            << enemy->object().name() << "/" << part->object().name();
        EXPECT_LT(part->object().placement().position().y, -1.0f) << "it fell, it did not hang in the air";
      }
    }
    EXPECT_EQ(parts, 12) << "two ragdolls of six parts";
  }
}

}  // namespace
