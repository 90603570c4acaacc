// The app leaving the player's sight and coming back, as the window's event loop reports it: on the shipped
// launch scene and Level1, the level holds behind the pause panel, the sounds and the music hold, the settings
// reach the database file, nothing jumps on the way back and the touch that brings the app back is no shot.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppLifecycle.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutRect.h"
#include "publisher/panels/Quon_BgmManager.h"
#include "publisher/panels/Quon_CanvasController.h"
#include "publisher/panels/Quon_PausePanelManager.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;
using Reason = AppLifecycle::Reason;

// What the database file alone holds under `key`, as a copy of it without its write-ahead log would read.
int fileAloneHolds(const TestWorld& w, const char* key) {
  const fs::path copy = w.tempDir() / "file-alone.db";
  fs::remove(copy);
  fs::remove(copy.string() + "-wal");
  fs::copy_file(w.settingsPath(), copy);
  return SettingsStore(copy.string()).getInt(key, -1);
}

Vec2 centreOf(const SceneObject& o) {
  Rect r = LayoutRect::screenRectOf(o);
  return {r.x + r.w / 2, r.y + r.h / 2};
}

class AppLifecycleTest : public ::testing::Test {
protected:
  // Level1 as a player reaches it: the launch scene's publisher managers survive into the level.
  void enterLevel(bool throughLaunch) {
    if (throughLaunch) {
      ASSERT_TRUE(w->loadSceneNow(w->project().scene(0)->name));
      w.step(5);
      ASSERT_NE(Quon_PausePanelManager::instance.get(), nullptr) << "the launch scene holds the panel manager";
      Quon_CanvasController::ALL_Quon_Panel_Close.emit();  // as its start button does: no home panel over the level
    }
    ASSERT_TRUE(w->loadSceneNow("Level1"));
    w.step(30);
    gm = w->findObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
  }
  // A tap anywhere is a shot in a level (the HUD fires on every release); this one lands mid-screen.
  void tap() { w.tap({640, 200}); }
  void fireNow() { w.step(3); }

  TestWorld w;
  GameManager* gm = nullptr;
};

TEST_F(AppLifecycleTest, ALevelLeftIsHeldBehindThePausePanelAndComesBackWithoutAJumpOrAShot) {
  enterLevel(true);
  Audio& audio = *w->service<Audio>();
  SettingsStore& store = *w->service<SettingsStore>();
  auto* bgm = w->findObjectOfType<Quon_BgmManager>();
  ASSERT_NE(bgm, nullptr) << "the launch scene's music survives into the level";
  AudioSource* music = bgm->getComponent<AudioSource>();
  ASSERT_TRUE(music && music->isPlaying()) << "the music plays (stored choice: on)";
  store.setInt("AppLifecycleProbe", 7);
  w.step();
  ASSERT_EQ(fileAloneHolds(w, "AppLifecycleProbe"), -1) << "a commit lives in the log until the file is synced";

  // A finger held when the call comes: its release, whenever it arrives, fires nothing.
  w.pointerDown({640, 200});
  w.step();
  const double gameTime = w->clock().time(), realTime = w->clock().realTime();
  w->lifecycle().leave(Reason::Background);
  w.step();
  Quon_PausePanelManager& panels = *Quon_PausePanelManager::instance.get();
  EXPECT_TRUE(panels.PausePanel->activeInHierarchy()) << "the level's pause panel is up";
  EXPECT_FALSE(panels.TipPanel->activeInHierarchy()) << "with no tip";
  EXPECT_EQ(w->clock().timeScale(), 0) << "it holds game time";
  EXPECT_TRUE(audio.suspended()) << "every sound holds, the music too";
  EXPECT_TRUE(music->isPlaying()) << "the music's own state is kept for the return";
  EXPECT_FALSE(store.pending());
  EXPECT_EQ(fileAloneHolds(w, "AppLifecycleProbe"), 7) << "the settings are in the database file itself";
  EXPECT_EQ(w.log().count("app: away"), 1) << testing::PrintToString(w.log().texts());

  w.pointerUp({640, 200});
  w.step(600);  // ten seconds of the app's frames away (a desktop's window keeps drawing)
  EXPECT_EQ(w->clock().time(), gameTime) << "game time held";
  EXPECT_EQ(w->clock().realTime(), realTime) << "real time too: no wait comes due while the app is away";

  // The touch that brings the app back arrives with the return.
  w.pointerDown({640, 200});
  w->lifecycle().comeBack(Reason::Background);
  w.step();
  EXPECT_EQ(w->clock().realTime(), realTime) << "the first frame back counts nothing";
  EXPECT_FALSE(audio.suspended());
  EXPECT_TRUE(music->isPlaying()) << "the music goes on, as its stored choice says";
  EXPECT_TRUE(panels.PausePanel->activeInHierarchy()) << "the panel waits for the player";
  w.pointerUp({640, 200});
  fireNow();
  EXPECT_EQ(gm->shotsFired, 0) << "neither the cut-off press nor the returning touch fired";

  // "继续游戏" answers after its first 2 s of real time; then play goes on and a tap is a shot again.
  Button* resume = panels.PausePanel->getComponentInChildren<Button>(true);
  ASSERT_NE(resume, nullptr);
  w.stepSeconds(2.1);
  w.tap(centreOf(resume->object()));
  w.step();
  EXPECT_FALSE(panels.PausePanel->activeInHierarchy()) << testing::PrintToString(w.log().texts());
  EXPECT_EQ(w->clock().timeScale(), 1) << "game time runs again";
  tap();
  fireNow();
  ASSERT_EQ(w->findObjectOfType<GameManager>(), gm) << "still in the level";
  EXPECT_EQ(gm->shotsFired, 1) << "the player's own tap fires";
}

TEST_F(AppLifecycleTest, WithoutAPausePanelTheLevelStillHoldsAndTheReturningTouchIsNoShot) {
  enterLevel(false);  // a level started on its own (`play --scene Level1`): no publisher managers
  const double gameTime = w->clock().time();
  w->lifecycle().leave(Reason::Minimised);
  w.step(60);
  EXPECT_EQ(w->clock().time(), gameTime);
  EXPECT_TRUE(w->service<Audio>()->suspended());
  enum class Press { WhileAway, TapWithTheReturn, HeldOverTheReturn };
  struct Case {
    const char* what;
    Press press;
  };
  const Case cases[] = {{"a click while away (one that brings a window forward)", Press::WhileAway},
                        {"a tap that came with the return", Press::TapWithTheReturn},
                        {"a press held over the return", Press::HeldOverTheReturn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w->lifecycle().leave(Reason::Minimised);
    w.step();
    if (c.press == Press::WhileAway) {
      w.tap({640, 200});
      w.pointerDown({640, 200});
      w.step();
    }
    if (c.press == Press::TapWithTheReturn || c.press == Press::HeldOverTheReturn) w.pointerDown({640, 200});
    if (c.press == Press::TapWithTheReturn) w.pointerUp({640, 200});
    w->lifecycle().comeBack(Reason::Minimised);
    w.step();
    if (c.press != Press::TapWithTheReturn) w.pointerUp({640, 200});
    fireNow();
    EXPECT_EQ(gm->shotsFired, 0) << "the press fired";
    EXPECT_GT(w->clock().time(), gameTime) << "with no panel to hold it the level runs on";
  }
  tap();
  fireNow();
  EXPECT_EQ(gm->shotsFired, 1) << "the next tap is the player's and fires";
}

// The reasons and their order between two frames, on a bare engine: what the frame delivers and when time holds.
TEST(AppLifecycle, EachLeaveAndReturnIsDeliveredOnceAndTimeHoldsUntilTheFirstFrameBackIsOver) {
  TestWorld w(TestWorldOptions::bare());
  w.load(R"({"objects":[]})");
  std::string heard;  // "L" for each suspended, "B" for each resumed, in order
  w->lifecycle().suspended.connect(&w, [&] { heard += 'L'; });
  w->lifecycle().resumed.connect(&w, [&] { heard += 'B'; });
  struct Step {
    const char* what;
    std::vector<std::pair<bool, Reason>> feed;  // (leave?, reason) in order, before the frame
    const char* heard;                          // everything heard after the frame
    bool timeRuns;                              // the frame counted its delta
  };
  const Step steps[] = {
      {"in front: time runs", {}, "", true},
      {"focus lost", {{true, Reason::Unfocused}}, "L", false},
      {"minimised as well: no second notice", {{true, Reason::Minimised}}, "L", false},
      {"focus back, still minimised: still away", {{false, Reason::Unfocused}}, "L", false},
      {"restored: back, and the first frame back counts nothing", {{false, Reason::Minimised}}, "LB", false},
      {"the next frame runs", {}, "LB", true},
      {"away and back between two frames: both, in order",
       {{true, Reason::Background}, {false, Reason::Background}},
       "LBLB",
       false},
      {"a return never left is nothing", {{false, Reason::Unfocused}}, "LBLB", true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    for (auto [leave, why] : s.feed) leave ? w->lifecycle().leave(why) : w->lifecycle().comeBack(why);
    const double before = w->clock().realTime();
    w.step();
    EXPECT_EQ(heard, s.heard);
    EXPECT_EQ(w->clock().realTime() > before, s.timeRuns);
  }
  w->lifecycle().suspended.disconnect(&w);
  w->lifecycle().resumed.disconnect(&w);
}

}  // namespace
}  // namespace rc::test
