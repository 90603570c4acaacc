// The level record: what the manager sets up when it wakes and on its first frame, and the outcome events the
// gun raises from it every frame.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/core/Jov_InGameUI.h"
#include "game/core/Jov_LevelData.h"
#include "game/core/SoundController.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/game/core/CoreFixture.h"

namespace rc::test {
namespace {

using LevelRecord = CoreFixture;

// Each test writes a small scene as JSON, starts it, steps whole frames, and reads what the
// manager holds and which outcome events were raised. The level data or shot budget is put in
// place before start(), because the manager takes its count there. An OutcomeLog is made after
// start() and before the first step, so it catches the very first frame. Some tests then change
// currentShot and StickManCount by hand and step again, since the outcome follows these two counts
// frame by frame.
TEST_F(LevelRecord, TheFirstFrameDecidesALevelWithNothingToDoEitherWay) {
  struct Case {
    const char* what;
    int enemies;
    int shots;
    size_t completes, overs;
  };
  const Case cases[] = {
      {"no enemy: won at once", 0, 3, 1, 0},
      {"enemies and a budget of 0: lost at once", 2, 0, 0, 1},
      {"enemies and shots: nothing yet", 2, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string objects = std::string(kCamera) + "," + manager() + "," + gun();
    for (int i = 0; i < c.enemies; ++i) objects += "," + enemy("Dummy" + std::to_string(i));
    scene(objects);
    shots(c.shots);
    start();
    OutcomeLog outcomes(e());
    // One step only: the events repeat on every frame their condition holds, so a second step
    // would turn an expected 1 into 2.
    step();
    EXPECT_EQ(gm()->currentShot, c.shots) << "the budget comes from entry 2 (Level1's build index)";
    EXPECT_EQ(gm()->StickManCount, c.enemies) << "the active objects tagged Enemy are counted";
    EXPECT_EQ(outcomes.completes.size(), c.completes) << "OnGameComplete on the first frame";
    EXPECT_EQ(outcomes.overs.size(), c.overs) << "OnGameOver on the first frame";
  }
}

TEST_F(LevelRecord, OutcomeEventsAreRaisedAgainOnEveryFrameTheConditionHolds) {
  scene(std::string(kCamera) + "," + manager() + "," + gun());
  start();
  OutcomeLog outcomes(e());
  step(5);
  // frameCount() is read after the five steps, so the first of them lies 4 back: with a count of 7
  // the frames are 3, 4, 5, 6 and 7.
  const uint64_t first = e().frameCount() - 4;
  EXPECT_EQ(outcomes.completes, (std::vector<uint64_t>{first, first + 1, first + 2, first + 3, first + 4}))
      << "level-triggered: one OnGameComplete per frame, nothing remembered";
  EXPECT_TRUE(outcomes.overs.empty()) << "no loss alongside";

  // Taking the count below zero ends the win; the enemies the author guards against stay a loss.
  gm()->currentShot = -1;
  step(3);
  EXPECT_EQ(outcomes.completes.size(), 5u) << "a negative count never wins";
  EXPECT_TRUE(outcomes.overs.empty()) << "no enemy left: no loss either";
  // currentShot is still -1 here, so this also pins down that a loss does not need a count of
  // exactly 0.
  gm()->StickManCount = 1;
  step(2);
  EXPECT_EQ(outcomes.overs.size(), 2u) << "enemies and no shot: OnGameOver every frame";
}

TEST_F(LevelRecord, TheAuthorsGuardFieldsHoldBackTheOtherOutcome) {
  // gameWinBool set: never lost by the check; gameOverbool set: never won by it. The manager points at
  // itself: the reference only has to be non-empty.
  std::string text = std::string(kCamera) + R"(,{"name":"GameManager","id":"self","components":[{"type":"GameManager",
      "InGameUITemplate":"@InGameUI","levelData":"$LevelData","bullet":"@Laser","gameWinBool":"#self",
      "gameOverbool":"#self"}]},)" +
                     gun() + "," + enemy();
  scene(text);
  // One enemy and a budget of 0 would lose the level on its first frame, as in the first test, so
  // the missing event comes from the guard field.
  shots(0);
  start();
  OutcomeLog outcomes(e());
  step(3);
  EXPECT_TRUE(outcomes.overs.empty()) << "gameWinBool set: no loss however lost the level looks";
  gm()->StickManCount = 0;
  // 0 and not a negative count: a count below zero never wins anyway and would hide the effect of
  // gameOverbool.
  gm()->currentShot = 0;
  step(3);
  EXPECT_TRUE(outcomes.completes.empty()) << "gameOverbool set: no win either";
}

TEST_F(LevelRecord, ALevelThatCarriesItsOwnUiAndSoundHolderEndsUpWithFreshCopiesOnly) {
  scene(std::string(kCamera) + "," + manager() + R"(,{"template":"InGameUI"},{"template":"SoundHolder"},)" + gun() +
        "," + enemy());
  start();
  step();
  auto uis = e().findObjectsOfType<Jov_InGameUI>();
  auto sounds = e().findObjectsOfType<SoundController>();
  ASSERT_EQ(uis.size(), 1u) << "exactly one in-game UI";
  ASSERT_EQ(sounds.size(), 1u) << "exactly one sound holder";
  EXPECT_EQ(countNamed("InGameUI"), 1) << "the scene's own UI object is gone, not just hidden";
  EXPECT_EQ(countNamed("SoundHolder"), 1) << "the scene's own sound holder is gone";
  // Counts listeners, not raises: a scene UI that was removed but stayed subscribed would make
  // this 2.
  EXPECT_EQ(Jov_GameEvents::OnGameComplete.size(), 1) << "only the fresh UI listens";
  EXPECT_EQ(gm()->placement().position(), (Vec3{0, 0, 0})) << "the manager moved itself to the origin";
}

TEST_F(LevelRecord, ANewLevelDataEntryGivesTenShots) {
  // Level1 has build index 2, so the third {} is its entry. The 4 sits at index 3, where reading
  // one entry too far would show up.
  levelData(R"({},{},{},{"BulletesForLevel":4})");
  scene(std::string(kCamera) + "," + manager() + "," + enemy());
  start();
  EXPECT_EQ(gm()->currentShot, 10) << "an entry without a value is a new entry: 10 shots";
}

TEST_F(LevelRecord, ALevelWithoutItsEntryKeepsItsAuthoredCountAndSaysWhy) {
  // Only entries 0 and 1 exist, so index 2 lies just past the end. Both hold 1 while the scene
  // authors 2, so a count of 1 would mean that another entry had been used.
  levelData(R"({"BulletesForLevel":1},{"BulletesForLevel":1})");
  scene(std::string(kCamera) + "," + manager(R"("currentShot":2)") + "," + enemy());
  start();
  EXPECT_EQ(gm()->currentShot, 2) << "no entry for build index 2: the count is left alone";
  EXPECT_TRUE(world->log().contains("has no entry for build index 2")) << "and the log names the problem";
  EXPECT_TRUE(world->log().contains("LevelData")) << "and the asset";
}

TEST_F(LevelRecord, ArchersAreTintedByACaseSensitiveSubstringTest) {
  const char* sprite = R"("components":[{"type":"SpriteRenderer","sprite":"$Stickman"}])";
  scene(std::string(kCamera) + "," + manager(R"("enemycolor":[0.2,0.4,0.6,1])") + R"(,{"name":"BlueArcherLeft",)" +
        sprite + R"(},{"name":"archer",)" + sprite + R"(},{"name":"Group","children":[{"name":"Archer",)" + sprite +
        R"(}]},{"name":"ArcherNoSprite","tag":"Enemy"})");
  start();
  step();
  const Color tint{0.2f, 0.4f, 0.6f, 1};
  EXPECT_EQ(e().find("BlueArcherLeft")->getComponent<SpriteRenderer>()->color, tint) << "\"Archer\" inside a name";
  EXPECT_EQ(e().find("Archer")->getComponent<SpriteRenderer>()->color, tint) << "a child is found too";
  EXPECT_EQ(e().find("archer")->getComponent<SpriteRenderer>()->color, Color::white()) << "lower case is not";
  // The tint goes by name but the count by tag: of these objects just ArcherNoSprite carries the
  // Enemy tag, so the total is 1.
  EXPECT_EQ(gm()->StickManCount, 1) << "an Archer without a sprite is still counted";
}

}  // namespace
}  // namespace rc::test
