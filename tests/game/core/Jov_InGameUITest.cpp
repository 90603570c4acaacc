// The in-game UI: the shot counter, the loss panel at once, the completion panel 1 s of game time after a
// win with the stored completion and the finish ad, and the buttons that leave the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/core/Jov_InGameUI.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "tests/game/core/LevelUiFixture.h"

namespace rc::test {
namespace {

// Puts a level into a won, lost or open state through the fixture, steps it, and checks what the
// in-game UI shows, stores, logs and asks of the host. The win and loss events repeat every frame,
// so several tests run on after the first one to see that nothing is done twice. Panels are looked
// up with inactive objects included, as they exist while hidden. Clicks come last: a button of the
// completion panel can be pressed only after the 1 s wait, which itself needs running game time.
class InGameUi : public LevelUiFixture {
public:
  // Gives the engine's own store, so a value a test writes here is the one the UI reads, and the
  // reverse.
  SettingsStore& settings() { return *e().service<SettingsStore>(); }
};

TEST_F(InGameUi, TheCompletionPanelComesOneSecondOfGameTimeAfterTheWinAndStoresTheLevelOnce) {
  wonLevel();
  step();  // won on this first frame
  EXPECT_TRUE(shown("HUD")) << "the HUD stays while the panel waits";
  while (e().clock().timeSinceLevelLoad() < 0.95) step();
  // The win falls on the first frame, so level time serves as time since the win. The bounds 0.95
  // and 1.05 leave 0.05 s on either side for whichever frame the wait ends on.
  EXPECT_FALSE(shown("LevelCompletePanel")) << "not before 1 s";
  EXPECT_FALSE(settings().hasKey("Level1")) << "nothing stored before the panel";
  while (e().clock().timeSinceLevelLoad() < 1.05) step();
  EXPECT_TRUE(shown("LevelCompletePanel")) << "shown after 1 s";
  EXPECT_FALSE(shown("HUD")) << "the HUD is hidden";
  EXPECT_FALSE(shown("GameOverPanel")) << "no loss panel";
  EXPECT_EQ(settings().getInt("Level1"), 1) << "the completion is stored under the scene's name";
  // find() gives null for an object that is inactive, unlike the lookup behind shown().
  EXPECT_EQ(e().find("Shoot"), nullptr) << "the shoot area is switched off";
  // Each frame of the first second raised the win again and began a wait of its own. 90 frames are
  // about 1.5 s, long enough for those waits to run out, so a second log line or ad would show
  // below.
  step(90);  // the later raises start more routines that only repeat the showing
  // "Level11" is the scene name Level1 followed directly by the stored 1.
  EXPECT_EQ(world->log().count("Level11"), 1) << "the scene name and the stored value are logged once";
  EXPECT_EQ(hostCalls("ShowADOnFinish"), 1) << "the finish ad is asked for once";
}

TEST_F(InGameUi, FrozenGameTimeHoldsTheCompletionPanelBack) {
  wonLevel();
  // Set before the first step, so the win itself is raised in frozen frames and no part of the
  // wait has passed yet.
  e().clock().setTimeScale(0);
  // In running time 150 frames would be about 2.5 s, far beyond the wait. The 70 frames after the
  // thaw make a little over 1 s, just enough for it.
  step(150);
  EXPECT_FALSE(shown("LevelCompletePanel")) << "the 1 s wait is game time";
  e().clock().setTimeScale(1);
  step(70);
  EXPECT_TRUE(shown("LevelCompletePanel")) << "it comes once time runs again";
}

TEST_F(InGameUi, RepeatedLossesLeaveOneLossPanelShownAndTheHudHidden) {
  lostLevel();
  step();
  EXPECT_TRUE(shown("GameOverPanel")) << "the loss panel comes at once";
  EXPECT_FALSE(shown("HUD")) << "the HUD goes";
  // The loss is raised on each of these 30 frames too, so a UI that made a panel per event would
  // be caught by the count.
  step(30);
  EXPECT_EQ(countNamed("GameOverPanel"), 1) << "one loss panel however often the loss is raised";
  EXPECT_TRUE(shown("GameOverPanel")) << "still shown";
  EXPECT_FALSE(shown("LevelCompletePanel")) << "no completion panel";
  EXPECT_EQ(e().find("Shoot"), nullptr) << "the shoot area is switched off";
  EXPECT_FALSE(settings().hasKey("Level1")) << "a loss stores nothing";
}

TEST_F(InGameUi, TheCounterShowsTheShotsLeftWithTheirSign) {
  playingLevel();
  step();
  Text* counter = e().findObjectOfType<Jov_InGameUI>()->LaserCountText.get();
  ASSERT_NE(counter, nullptr) << "the template binds the counter";
  EXPECT_EQ(counter->text, "3") << "the level's budget";
  // Taken while three shots are left, so it is the steady colour that the pulse is measured
  // against.
  const rc::Color normal = counter->color;
  gm()->currentShot = 1;
  bool pulsed = false, back = false;
  for (int i = 0; i < 60; ++i) {  // a second: the pulse goes red and back
    step();
    // Latches on the first frame where red, green or blue differs; alpha is not looked at.
    pulsed = pulsed || !(counter->color.r == normal.r && counter->color.g == normal.g && counter->color.b == normal.b);
    // Needs pulsed first, or the steady frames before the pulse would already count as a return.
    // Just green and blue are compared, so a difference in red alone does not matter here.
    back = back || (pulsed && counter->color.g == normal.g && counter->color.b == normal.b);
  }
  EXPECT_TRUE(pulsed && back) << "the last shot makes the counter pulse";
  gm()->currentShot = -1;
  step();
  EXPECT_EQ(counter->text, "-1") << "a negative count keeps its minus sign";
  EXPECT_EQ(counter->color.g, normal.g) << "and steady again";
}

TEST_F(InGameUi, TheButtonsLeaveTheLevelTheWayTheyShould) {
  struct Case {
    const char* button;
    const char* state;  // "won", "lost" or "playing"
    float scaleBefore;
    const char* scene;  // expected active scene afterwards
    float scaleAfter;
    const char* key;  // a setting expected afterwards, or null
    int value;
  };
  // The scale columns tell the buttons apart: Restart and HomeButton put game time back to 1, from
  // 0 as well as from 0.5, while NextLevel and Levels leave a 0.5 as it was.
  const Case cases[] = {
      {"Restart", "lost", 0, "Level1", 1, nullptr, 0},           {"Restart", "playing", 0.5f, "Level1", 1, nullptr, 0},
      {"NextLevel", "won", 0.5f, "Level2", 0.5f, nullptr, 0},    {"HomeButton", "lost", 0, "MainMenu", 1, nullptr, 0},
      {"Levels", "lost", 0.5f, "Launch", 0.5f, "menuStatus", 1}, {"SoundToggle", "won", 1, "Level1", 1, "music", 1},
      {"SoundToggle", "won", 1, "Level1", 1, "music", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " when " + c.state);
    if (std::string(c.state) == "won") wonLevel();
    else if (std::string(c.state) == "lost") lostLevel();
    else playingLevel();
    // The toggle flips what is stored: off from on, and on from off (the second case starts off).
    if (std::string(c.button) == "SoundToggle" && c.value == 0) settings().setInt("music", 1);
    step();
    // NextLevel sits on the completion panel, so a click before the panel is shown would not reach
    // it.
    if (std::string(c.state) == "won")
      while (!shown("LevelCompletePanel")) step();
    std::vector<std::pair<std::string, int>> loads;
    // The lambda holds a reference to this round's loads, so it must be disconnected before the
    // round ends; otherwise a load in the next round would write to a dead vector.
    e().sceneLoaded.connect(this, [&](const std::string& n, int i) { loads.emplace_back(n, i); });
    // Set after the wait above, not before: the panel's 1 s is game time, and at scale 0 that loop
    // would never end.
    e().clock().setTimeScale(c.scaleBefore);
    // Kept for its address only: after a reload the object behind it may be gone, so it is
    // compared and not read.
    GameManager* before = gm();
    click(c.button);
    e().sceneLoaded.disconnect(this);
    EXPECT_EQ(e().activeSceneName(), c.scene) << "the scene after the click";
    const bool leaves = std::string(c.button) != "SoundToggle";
    EXPECT_EQ(loads.size(), leaves ? 1u : 0u) << "one scene load for the buttons that leave, none otherwise";
    if (leaves && std::string(c.scene) == "Level1") {
      EXPECT_NE(gm(), before) << "a fresh level";
    }
    EXPECT_FLOAT_EQ(e().clock().timeScale(), c.scaleAfter) << "the time scale afterwards";
    if (c.key) {
      // The default -7 is a value no case expects, so a key that was never written cannot pass for
      // a stored 0.
      EXPECT_EQ(settings().getInt(c.key, -7), c.value) << "the stored setting";
    }
  }
}

// Level2 is the fixture's last level; Level1 is completed or not, and rated, as the case says.
TEST_F(InGameUi, NextLevelAfterTheLastLevelShowsAnEndingThatSaysWhatIsTrueAndTheWayBackToTheGrid) {
  struct Case {
    const char* how;
    int level1Done, level1Stars;
    const char* title;
    const char* message;
  };
  // The level won in this run adds 3 stars to what is stored for Level1: 0 + 3 = 3 in the first
  // case and 2 + 3 = 5 in the second, out of 2 levels times 3 stars.
  const Case cases[] = {
      {"level 1 never completed", 0, 0, "最后一关通过！", "已通过 1 / 2 关，获得 3 / 6 颗星\n还有 1 关等你回来"},
      {"level 1 completed with two stars", 1, 2, "全部通关！", "已通过 2 / 2 关，获得 5 / 6 颗星"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    scene(std::string(kCamera) + "," + manager() + "," + gun(), "Level2");  // the last scene of the list
    start("Level2");
    settings().setInt("Level1", c.level1Done);  // read when the ending shows
    settings().setInt("Stars_Level1", c.level1Stars);
    step();
    while (!shown("LevelCompletePanel")) step();
    SceneObject* caption = e().findIncludingInactive("NextLevel")->findChild("Caption");
    EXPECT_EQ(caption->getComponent<Text>()->text, "结局") << "the last level's way on is the ending";
    // The completion panel has already asked for its own finish ad, so the ending's request is
    // measured as a difference from here.
    int finishAds = hostCalls("ShowADOnFinish");
    click("NextLevel");
    EXPECT_EQ(e().activeSceneName(), "Level2") << "no scene load after the last level";
    ASSERT_TRUE(shown("EndingPanel")) << "the ending instead";
    EXPECT_FALSE(shown("LevelCompletePanel")) << "over the completion panel";
    SceneObject* ending = e().findIncludingInactive("EndingPanel");
    EXPECT_EQ(ending->findChild("Card/Ribbon/Title")->getComponent<Text>()->text, c.title);
    EXPECT_EQ(ending->findChild("Card/Message")->getComponent<Text>()->text, c.message);
    EXPECT_EQ(hostCalls("ShowADOnFinish"), finishAds + 1) << "the ending asks for the finish ad once";
    click("Levels");
    EXPECT_EQ(e().activeSceneName(), "Launch") << "back the way the level-list button goes";
    EXPECT_EQ(settings().getInt("menuStatus", -7), 1) << "so the menu opens on the grid";
  }
}

// Sixty levels: a level before the last leads on to the next one under its usual caption, and only the last
// level of the scene list leads to the ending, which counts all sixty (levels completed, stars of 180).
TEST_F(InGameUi, WithSixtyLevelsOnlyTheLastLeadsToTheEndingAndItCountsThemAll) {
  // Launch and MainMenu take build indices 0 and 1, so Level n has index n + 1 and Level60 is last
  // at 61.
  std::string scenes =
      R"({"name":"Launch","file":"scenes/Launch.json"},{"name":"MainMenu","file":"scenes/MainMenu.json"})";
  // Two filler entries for Launch and MainMenu keep the data in step with the scene list: the
  // entry for Level59 is number 60, counted from 0.
  std::string data = R"({"BulletesForLevel":10},{"BulletesForLevel":10})";
  for (int i = 1; i <= 60; ++i) {
    scenes += R"(,{"name":"Level)" + std::to_string(i) + R"(","file":"scenes/Level)" + std::to_string(i) + R"(.json"})";
    data += R"(,{"BulletesForLevel":3,"par":1})";
  }
  std::ifstream in(std::filesystem::path(TestWorld::sourceDir()) / "assets" / "project.json");
  const std::string project((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Swaps the scene list and keeps the real project text from "layers" onward. This relies on
  // "layers" standing after the scenes; if the key were absent, find() would give npos and
  // substr() would throw.
  writeFile(dir / "project.json", "{\"scenes\":[" + scenes + "]," + project.substr(project.find("\"layers\"")));
  levelData(data);
  // The other 58 levels exist just as names in the list and as stored results; no test step loads
  // them, so they need no scene file.
  for (const char* level : {"Level59", "Level60"}) scene(std::string(kCamera) + "," + manager() + "," + gun(), level);

  start("Level59");
  for (int i = 1; i <= 58; ++i) {
    settings().setInt("Level" + std::to_string(i), 1);
    // The stars follow the remainder of i by 3: level 3 gets 1, level 1 gets 2 and level 2 gets 3.
    settings().setInt("Stars_Level" + std::to_string(i), i % 3 + 1);  // 58 levels: 19·1 + 20·2 + 19·3 = 116 stars
  }
  step();
  while (!shown("LevelCompletePanel")) step();
  EXPECT_EQ(e().findIncludingInactive("NextLevel")->findChild("Caption")->getComponent<Text>()->text, "下一关")
      << "Level59 is not the last";
  // Level59 has to be won and left in this same run: its completion and 3 stars are not among the
  // values stored above, and the ending's totals need them.
  click("NextLevel");
  step();
  EXPECT_EQ(e().activeSceneName(), "Level60") << "it leads on to the next level, not to the ending";

  step();
  while (!shown("LevelCompletePanel")) step();
  EXPECT_EQ(e().findIncludingInactive("NextLevel")->findChild("Caption")->getComponent<Text>()->text, "结局")
      << "no 下一关 on the last level's panel";
  click("NextLevel");
  // An assertion that stops the test, since the lines after it go through the panel's children.
  ASSERT_TRUE(shown("EndingPanel"));
  EXPECT_EQ(e().activeSceneName(), "Level60");
  SceneObject* ending = e().findIncludingInactive("EndingPanel");
  EXPECT_EQ(ending->findChild("Card/Ribbon/Title")->getComponent<Text>()->text, "全部通关！")
      << "all sixty completed, the last two in this run";
  EXPECT_EQ(ending->findChild("Card/Message")->getComponent<Text>()->text, "已通过 60 / 60 关，获得 122 / 180 颗星")
      << "116 stored before, three each for the two won in par";
}

}  // namespace
}  // namespace rc::test
