// The loading canvas of the real launch scene: the start button, the minimum loading time with game time frozen,
// the pause panel's "进入游戏" with both ads, the two static events, and a second controller closing the survivor's
// panels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "publisher/panels/Quon_CanvasController.h"
#include "tests/publisher/ads/AdFixture.h"
#include "tests/publisher/ads/UiClick.h"

namespace {

using rc::test::AdFixture;
using rc::test::clickWidget;
using V = std::vector<std::string>;

// An unset panel counts as not shown. A check for true therefore also proves that the reference is
// set, while a check for false doesn't.
bool shown(const rc::Ref<rc::SceneObject>& panel) { return panel && panel->activeSelf(); }

// Starts from the game's real launch scene, one frame in, with no button pressed and a simulated
// host that records the ad calls.
struct LaunchScene : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(f.world->loadSceneNow("Launch"));
    f.world.step();
    // The plain pointer stays good across the scene loads in these tests, because the controller's
    // object is persistent.
    canvas = Quon_CanvasController::instance.get();
    ASSERT_NE(canvas, nullptr) << "the launch scene's controller is the instance";
  }
  // Steps until `done` holds, at most `frames` frames; returns whether it held.
  template <class F>
  bool stepUntil(F done, int frames = 600) {
    // The condition is tested before each step and once more at the end, so one that already holds
    // costs no frame. It must bear being called again after it has turned true.
    for (int i = 0; i < frames && !done(); ++i) f.world.step();
    return done();
  }
  AdFixture f;
  Quon_CanvasController* canvas = nullptr;
};

TEST_F(LaunchScene, StartsOnTheHomePanelAndSurvivesTheLoad) {
  EXPECT_EQ(canvas->object().name(), "Quon_Canvas");
  EXPECT_TRUE(shown(canvas->HomePanel)) << "home panel shown";
  EXPECT_FALSE(shown(canvas->LoadingPanel)) << "loading panel closed";
  EXPECT_FALSE(shown(canvas->PausePanel)) << "pause panel closed";
  EXPECT_FALSE(canvas->LoadingSlider->interactable) << "the bar is display only";
  EXPECT_TRUE(f.world->isPersistent(canvas->object())) << "its object survives scene loads";
}

TEST_F(LaunchScene, AFastLoadKeepsTheLoadingPanelUpWithGameTimeFrozenThenEntersTheGame) {
  // Measured in real time: game time stands still during the wait and could not show how long it
  // took.
  double pressedAt = f.world->clock().realTime();
  ASSERT_TRUE(clickWidget(f.world, "StartButton"));
  EXPECT_TRUE(shown(canvas->LoadingPanel)) << "start shows the loading panel";
  EXPECT_FALSE(shown(canvas->HomePanel)) << "and closes the home panel";

  ASSERT_TRUE(stepUntil([&] { return f.world->activeSceneName() == "MainMenu"; }, 30)) << "build index 1 loads";
  double loadedAt = f.world->clock().realTime();
  EXPECT_LT(loadedAt - pressedAt, 0.5) << "the headless load is fast";
  // The frozen clock is checked one frame after the new scene became active, not in the frame of
  // the change itself.
  f.world.step();
  EXPECT_EQ(f.world->clock().timeScale(), 0.0f) << "game time is frozen for the rest of the minimum";
  EXPECT_TRUE(shown(canvas->LoadingPanel)) << "the loading panel stays up";
  EXPECT_FLOAT_EQ(canvas->LoadingSlider->value(), 1.0f) << "the bar is full once the load passed 90 %";
  double frozenGameTime = f.world->clock().time();

  // Drops earlier host calls, so the later comparisons cover the wait and the entry alone.
  f.host->clearCalls();
  // The load took under 0.5 s, so after one more second about 1.5 s have passed at most and the 2
  // s minimum is still running.
  f.world.stepSeconds(1.0);
  EXPECT_EQ(f.world->clock().time(), frozenGameTime) << "no game time passes during the wait";
  EXPECT_TRUE(shown(canvas->LoadingPanel)) << "still loading after 1 s more";
  EXPECT_FALSE(shown(canvas->PausePanel));
  EXPECT_TRUE(f.methods().empty()) << "no ad yet";

  ASSERT_TRUE(stepUntil([&] { return shown(canvas->PausePanel); }, 120)) << "the pause panel opens";
  double enteredAt = f.world->clock().realTime();
  // The minimum counts from the press and includes the load: a load of 0.1 s leaves a wait of 1.9
  // s. Time moves in whole frames, hence the tolerance of three.
  EXPECT_NEAR(enteredAt - pressedAt, 2.0, 3 * f.world.frameTime())
      << "the loading panel stayed up for MINI_LOADING_TIME in all";
  EXPECT_EQ(f.world->clock().timeScale(), 1.0f) << "game time runs again";
  EXPECT_FALSE(shown(canvas->LoadingPanel)) << "loading panel closed";
  EXPECT_EQ(canvas->_infoText->text, "进入游戏");
  // Compares the whole list, so a third call or the opposite order would fail as well.
  EXPECT_EQ(f.methods(), (V{"ShowOPPO", "ShowVIVO"})) << "both ads, OPPO first";
  f.world.step(3);
  EXPECT_GT(f.world->clock().time(), frozenGameTime) << "game time advances again";

  ASSERT_TRUE(clickWidget(f.world, "closeallPanel")) << "the pause panel's own button";
  EXPECT_FALSE(shown(canvas->PausePanel)) << "closes every panel";
}

TEST_F(LaunchScene, ALoadLongerThanTheMinimumAddsNoWait) {
  // Set on this instance before the press. The load outlasts 0.01 s, so nothing of the minimum is
  // left to wait for.
  canvas->MINI_LOADING_TIME = 0.01f;
  ASSERT_TRUE(clickWidget(f.world, "StartButton"));
  bool everFrozen = false;
  ASSERT_TRUE(stepUntil(
      [&] {
        // Remembers a freeze seen at any check. Looking at the clock only at the end would miss
        // one that had already been lifted.
        everFrozen = everFrozen || f.world->clock().timeScale() == 0.0f;
        return shown(canvas->PausePanel);
      },
      30));
  EXPECT_FALSE(everFrozen) << "game time never froze";
  EXPECT_EQ(f.world->activeSceneName(), "MainMenu");
  EXPECT_EQ(canvas->_infoText->text, "进入游戏");
}

TEST_F(LaunchScene, TheStaticEventsOpenThePausePanelWithATextAndCloseEverything) {
  Quon_CanvasController::ShowPausePanel.emit("继续游戏");
  EXPECT_TRUE(shown(canvas->PausePanel));
  EXPECT_EQ(canvas->_infoText->text, "继续游戏") << "the raiser's text";
  // The record was not cleared before this, so the exact list also shows that the launch scene
  // asks for no ad by itself.
  EXPECT_EQ(f.methods(), (V{"ShowOPPO", "ShowVIVO"})) << "asks for both ads";
  EXPECT_TRUE(shown(canvas->HomePanel)) << "opening the pause panel closes nothing";

  Quon_CanvasController::ALL_Quon_Panel_Close.emit();
  EXPECT_FALSE(shown(canvas->HomePanel));
  EXPECT_FALSE(shown(canvas->LoadingPanel));
  EXPECT_FALSE(shown(canvas->PausePanel));
}

TEST_F(LaunchScene, ASecondControllerClosesTheSurvivorsPanelsAndDisappears) {
  // Opens a panel first; otherwise there would be nothing for the duplicate to close.
  Quon_CanvasController::ShowPausePanel.emit("继续游戏");
  ASSERT_TRUE(shown(canvas->PausePanel));
  // The survivor stays through this load while the scene brings its own controller, so two meet
  // and the new one has to go.
  ASSERT_TRUE(f.world->loadSceneNow("Launch")) << "the launch scene again, as the in-game level list does";
  f.world.step();
  EXPECT_EQ(Quon_CanvasController::instance.get(), canvas) << "the survivor stays the instance";
  EXPECT_FALSE(shown(canvas->PausePanel)) << "the duplicate closed the survivor's panels";
  EXPECT_FALSE(shown(canvas->HomePanel));
  int canvases = 0;
  for (rc::SceneObject* r : f.world->roots(rc::FindScope::All)) canvases += r->name() == "Quon_Canvas" ? 1 : 0;
  EXPECT_EQ(canvases, 1) << "the duplicate's object is gone";

  // Removes the two ad calls made when the panel was opened at the start of this test. A duplicate
  // still listening would then show as four entries instead of two.
  f.host->clearCalls();
  Quon_CanvasController::ShowPausePanel.emit("x");
  EXPECT_EQ(f.methods(), (V{"ShowOPPO", "ShowVIVO"})) << "only the survivor still listens";
}

}  // namespace

namespace {

// A launch scene whose build index 1 names a file that is not there.
TEST(LaunchSceneLoadFailure, AFailedLoadGoesBackToTheHomePanelInsteadOfEnteringTheGame) {
  auto dir = std::filesystem::temp_directory_path() / ("ricochet-launchfail-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier run may be there and would make the
  // copy below fail.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "scenes");
  // The launch scene is an exact copy, so the one thing that differs from a normal start is the
  // file behind build index 1.
  std::filesystem::copy_file(rc::test::TestWorld::sourceDir() + "/assets/scenes/Launch.json",
                             dir / "scenes/Launch.json");
  // The start button loads build index 1, the second entry here. Its name is the usual one; just
  // its file doesn't exist.
  std::ofstream(dir / "project.json") << R"({"scenes":[{"name":"Launch","file":"scenes/Launch.json"},
                                                      {"name":"MainMenu","file":"scenes/Missing.json"}]})";
  {
    rc::test::TestWorldOptions o;
    o.assetDir = dir.string();
    // Lives in the inner block, so the world is gone before the folder it reads from is deleted.
    AdFixture f(R"({"methods":"all"})", o);
    ASSERT_TRUE(f.world->loadSceneNow("Launch"));
    f.world.step();
    auto* canvas = Quon_CanvasController::instance.get();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(clickWidget(f.world, "StartButton"));
    // Longer than the 2 s minimum, so a controller that ignored the failure would have opened the
    // pause panel by now.
    f.world.stepSeconds(3);
    EXPECT_EQ(f.world->activeSceneName(), "Launch") << "nothing else loaded";
    EXPECT_TRUE(f.world.log().contains("did not load; back to the home panel")) << "the failure is named";
    EXPECT_TRUE(shown(canvas->HomePanel)) << "the start button is offered again";
    EXPECT_FALSE(shown(canvas->LoadingPanel));
    EXPECT_FALSE(shown(canvas->PausePanel)) << "no \"进入游戏\" for a game that was not entered";
    // A clock left at zero would leave the game frozen after a failed load, so the scale has to be
    // back at 1.
    EXPECT_EQ(f.world->clock().timeScale(), 1.0f) << "game time runs";
    EXPECT_TRUE(f.methods().empty()) << "no ad for it";
  }
  std::filesystem::remove_all(dir);
}

TEST(QuonCanvasReset, NamesItsObjectAndPutsItsCanvasOnTop) {
  AdFixture f;
  f.world.load(R"({"objects":[{"name":"Anything","components":[{"type":"Canvas","sortingOrder":3}]}]})");
  rc::SceneObject* o = f.world->find("Anything");
  ASSERT_NE(o, nullptr);
  // The object already has a Canvas with order 3. The set-up must change that one, from 3 to
  // 32767, and rename the object whatever it was called.
  auto& c = o->addComponent<Quon_CanvasController>();
  c.reset();
  EXPECT_EQ(o->name(), "Quon_Canvas");
  EXPECT_EQ(o->getComponent<rc::Canvas>()->sortingOrder, 32767) << "above every other canvas";
}

}  // namespace
