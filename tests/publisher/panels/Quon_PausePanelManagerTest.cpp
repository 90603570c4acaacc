// The pause-panel manager: the hierarchy its editor set-up builds and stores, the timed reminder in game time,
// the countdown on the tip's button in real time, tips with a callback, the pause panel's frozen time and its
// 2-second lock, the singleton, and a tip asked for by the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/host/HostService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Text.h"
#include "publisher/panels/Quon_BgmManager.h"
#include "publisher/panels/Quon_PausePanelController.h"
#include "publisher/panels/Quon_PausePanelManager.h"
#include "tests/platform/core/Probe.h"
#include "tests/publisher/panels/PanelFixture.h"

namespace {

using rc::test::AdFixture;
using rc::test::Probe;
using rc::test::tapObject;
using M = Quon_PausePanelManager;

// The flag goes into the JSON unquoted, so it is read as a boolean, and the tail after it closes
// the component, its list, the object, the object list and the root in that order. TipDelay is not
// set here, so the timing tests run on the component's own default. The two Probe objects are
// added after authoredScene() has run on the manager's part of the scene.
std::string managerScene(bool reminder) {
  std::string on = reminder ? "true" : "false";
  std::string authored = rc::test::authoredScene(
      R"({"objects":[{"name":"GameObject","components":[{"type":"Quon_PausePanelManager","定时提示":)" + on + "}]}]}");
  return rc::test::withObjects(authored, R"([
    {"name":"Receiver","components":[{"type":"Probe","label":"receiver"}]},
    {"name":"Other","components":[{"type":"Probe","label":"other"}]}])");
}

struct PausePanel : ::testing::Test {
  // The pending callback lives in static members of the manager, so it outlasts the world of a
  // single test. It is cleared both before and after, because one left over would block the plain
  // tips of the next test.
  void SetUp() override {
    rc::test::clearPendingCallback();
    // Probes are registered only when the world does not know the type yet, and this must come
    // before load(), whose scene names Probe components.
    if (!f.world->types().find("Probe")) rc::test::registerProbes(f.world->types());
  }
  void TearDown() override { rc::test::clearPendingCallback(); }

  // Steps one frame before it reads M::instance. It returns void because a fatal gtest assertion
  // cannot be used in a function that returns a value.
  void load(bool reminder = false, const std::string& sceneName = "Test") {
    f.world.load(managerScene(reminder), sceneName);
    f.world.step();
    manager = M::instance.get();
    ASSERT_NE(manager, nullptr);
  }
  // Goes by activeInHierarchy, so a panel under an inactive parent counts as hidden, and a manager
  // without a stored panel gives false instead of a null access.
  bool tipShown() const { return manager->TipPanel && manager->TipPanel->activeInHierarchy(); }
  bool pauseShown() const { return manager->PausePanel && manager->PausePanel->activeInHierarchy(); }
  // The true argument takes in inactive children. tipLabel() depends on it, since one test reads
  // the countdown while the tip is hidden.
  rc::Button* tipButton() const { return manager->TipPanel->getComponentInChildren<rc::Button>(true); }
  rc::Button* resumeButton() const { return manager->PausePanel->getComponentInChildren<rc::Button>(true); }
  std::string tipLabel() const { return tipButton()->object().getComponentInChildren<rc::Text>(true)->text; }
  float timeScale() { return f.world->clock().timeScale(); }
  // Steps until this much game time has passed since the world started.
  void runUntilGameTime(double t) {
    while (f.world->clock().time() < t) f.world.step();
  }
  // Confirms the tip, waits out the pause button's lock and resumes.
  void confirmAndResume() {
    // The two taps have to be apart: the first opens the pause panel, whose button ignores clicks
    // for 2 real seconds, and 2.1 s steps just past that. The wait works although the pause panel
    // has frozen game time, because the lock counts real time.
    ASSERT_TRUE(tapObject(f.world, &tipButton()->object()));
    f.world.stepSeconds(2.1);
    ASSERT_TRUE(tapObject(f.world, &resumeButton()->object()));
  }

  AdFixture f;
  // Not owned, and null until load() fills it. A test that calls f.world.load() directly leaves it
  // on the manager it already had.
  M* manager = nullptr;
};

TEST_F(PausePanel, TheEditorSetUpBuildsTheNamedPanelsAtTheirSizesOnTopOfEveryCanvas) {
  load();
  rc::SceneObject& root = manager->object();
  // The scene calls the object "GameObject", so this name comes from the set-up. Host messages are
  // addressed to it by this name.
  EXPECT_EQ(root.name(), "Quon_PausePanelManager");
  EXPECT_EQ(root.getComponent<rc::Canvas>()->sortingOrder, 32767);
  auto* scaler = root.getComponent<rc::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->uiScaleMode, rc::CanvasScaler::Mode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution.x, 1280);
  EXPECT_EQ(scaler->referenceResolution.y, 720);

  rc::SceneObject* tip = root.findChild("TipPanel");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(manager->TipPanel.get(), tip);
  auto* tipRect = tip->getComponent<rc::LayoutRect>();
  EXPECT_EQ(tipRect->size().x, 800);
  EXPECT_EQ(tipRect->size().y, 600);
  EXPECT_EQ(tipRect->anchoredPosition.x, 0);
  EXPECT_NE(tip->getComponent<rc::Image>(), nullptr) << "a background image";

  rc::Text* text = manager->TipPanelText.get();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->object().name(), "Text");
  EXPECT_EQ(text->object().parent(), tip);
  EXPECT_EQ(text->text, "记得修改一下这个的尺寸");
  EXPECT_EQ(text->fontSize, 45);
  EXPECT_EQ(text->alignment, rc::TextAlign::MiddleCenter);
  EXPECT_EQ(text->horizontalOverflow, rc::Text::HorizontalOverflow::Wrap);
  EXPECT_EQ(text->verticalOverflow, rc::Text::VerticalOverflow::Overflow);
  auto* textRect = text->object().getComponent<rc::LayoutRect>();
  EXPECT_EQ(textRect->anchoredPosition.y, 50);
  EXPECT_EQ(textRect->size().x, 600);
  EXPECT_EQ(textRect->size().y, 300);

  rc::SceneObject* button = tip->findChild("Button");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->getComponent<rc::Button>(), nullptr);
  // Both rectangles are in canvas space with y growing upwards, so the difference of the y values
  // is the gap between the bottom edges. With a panel 800 wide and a button 225 wide, centred
  // means 287.5 free on either side.
  rc::Rect panel = tipRect->canvasRect(), b = button->getComponent<rc::LayoutRect>()->canvasRect();
  EXPECT_FLOAT_EQ(b.y - panel.y, 63) << "63 up from the panel's bottom edge";
  EXPECT_FLOAT_EQ(b.h, 75);
  EXPECT_FLOAT_EQ(b.w, 225);
  EXPECT_FLOAT_EQ(b.x + b.w / 2, panel.x + panel.w / 2) << "centred";
  rc::Text* label = button->findChild("Text")->getComponent<rc::Text>();
  EXPECT_EQ(label->text, "好的");
  EXPECT_EQ(label->fontSize, 45);

  rc::SceneObject* pause = root.findChild("Quon_PausePanel");
  ASSERT_NE(pause, nullptr) << "the pause panel took its controller's name";
  EXPECT_EQ(manager->PausePanel.get(), pause);
  EXPECT_NE(pause->getComponent<Quon_PausePanelController>(), nullptr);
  // activeSelf reads the panel's own flag, so this holds whatever the state of its parents.
  EXPECT_FALSE(pause->activeSelf()) << "stored hidden";
  rc::Rect full = root.getComponent<rc::Canvas>()->canvasRect(),
           p = pause->getComponent<rc::LayoutRect>()->canvasRect();
  EXPECT_FLOAT_EQ(p.w, full.w) << "the full canvas";
  EXPECT_FLOAT_EQ(p.h, full.h);
  rc::SceneObject* resume = pause->findChild("Button");
  EXPECT_EQ(resume->getComponent<rc::LayoutRect>()->anchoredPosition.y, 350);
  EXPECT_EQ(resume->findChild("Text")->getComponent<rc::Text>()->text, "继续游戏");
  EXPECT_FALSE(tipShown()) << "both panels are hidden once it runs";
}

TEST_F(PausePanel, TheReminderComesAfter45SecondsOfGameTimeThenEvery30) {
  // The default TipDelay is 30 here: the first reminder is due at 1.5 × 30 = 45 s and the next at
  // 45 + 30 = 75 s. Each due time is bracketed by a check 0.1 s before and one 0.05 s after.
  load(true);
  runUntilGameTime(44.9);
  EXPECT_FALSE(tipShown());
  runUntilGameTime(45.05);
  ASSERT_TRUE(tipShown()) << "first reminder at 1.5 × TipDelay";
  EXPECT_EQ(manager->TipPanelText->text, "健康游戏提醒：请合理安排游戏时间。");
  // Hidden by hand, without a confirm, so that the next reminder can be seen as a change from
  // hidden to shown and no pause panel comes into play.
  manager->TipPanel->setActive(false);
  f.world->clock().setTimeScale(0);
  // 60 real seconds are twice the delay, so a reminder counting real time would have shown by now.
  f.world.stepSeconds(60);
  EXPECT_FALSE(tipShown()) << "frozen game time holds the reminder back";
  // The scale has to be back before the next runUntilGameTime(), whose loop ends only when game
  // time moves on.
  f.world->clock().setTimeScale(1);
  runUntilGameTime(74.9);
  EXPECT_FALSE(tipShown());
  runUntilGameTime(75.05);
  EXPECT_TRUE(tipShown()) << "then every TipDelay seconds";
}

TEST_F(PausePanel, WithTheReminderOffNoTipComes) {
  load(false);
  // 100 s runs past both times at which the reminder would have come, 45 s and 75 s.
  f.world.stepSeconds(100);
  EXPECT_FALSE(tipShown());
}

TEST_F(PausePanel, ADelayedTipCountsDownOnTheButtonInRealTimeThenAcceptsClicks) {
  load();
  f.world->clock().setTimeScale(0);  // real time runs on while game time is frozen
  manager->ShowTip("请稍等", 3);
  EXPECT_TRUE(tipShown());
  EXPECT_EQ(manager->TipPanelText->text, "请稍等");
  // The first label is taken before any time passes, so three one-second steps give four labels:
  // 3, 2, 1 and the plain one.
  std::vector<std::string> labels{tipLabel()};
  EXPECT_FALSE(tipButton()->isInteractable());
  for (int i = 0; i < 3; ++i) {
    f.world.stepSeconds(1.0);
    labels.push_back(tipLabel());
    // Taps only after the first and second seconds. After the third the button is unlocked, and a
    // tap inside the loop would already open the pause panel. tapObject() returns true for a
    // locked button too, so the pause panel staying hidden is what proves the click was ignored.
    if (i < 2) {
      ASSERT_TRUE(tapObject(f.world, &tipButton()->object()));
      EXPECT_FALSE(pauseShown()) << "a locked button ignores the click";
    }
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"好的(3)", "好的(2)", "好的(1)", "好的"}));
  EXPECT_TRUE(tipButton()->isInteractable());
  ASSERT_TRUE(tapObject(f.world, &tipButton()->object()));
  EXPECT_TRUE(pauseShown()) << "accepted once the countdown is over";
  EXPECT_FALSE(tipShown());
  // The list is compared whole, so it also shows that the two ignored taps asked for no ad.
  EXPECT_EQ(f.methods(), (std::vector<std::string>{"ShowOPPO", "ShowVIVO"})) << "the confirm asks for both ads";

  manager->PausePanel->setActive(false);
  manager->ShowTip("马上", 0);
  EXPECT_EQ(tipLabel(), "好的") << "no delay: no countdown";
  EXPECT_TRUE(tipButton()->isInteractable());

  manager->ShowTip("一", 3);
  f.world.stepSeconds(1.0);
  // The running countdown shows 好的(2) at this moment. Adding the new suffix to the label as it
  // stands would give 好的(2)(2), so the plain label has to be the starting point.
  manager->ShowTip("二", 2);
  EXPECT_EQ(tipLabel(), "好的(2)") << "a new countdown starts from the plain label";
  f.world.stepSeconds(2.1);
  EXPECT_EQ(tipLabel(), "好的");
}

TEST_F(PausePanel, APendingCallbackBlocksPlainTipsWhileTheCountdownStillRuns) {
  load(true);
  rc::SceneObject* receiver = f.world->find("Receiver");
  // Asking for a callback renames the receiver at once, so the test keeps the pointer: a search
  // for "Receiver" would no longer match the object.
  manager->ShowTip(*receiver, "Say", "奖励", "看完广告领取奖励");
  EXPECT_EQ(receiver->name(), "Receiver_Vesk");
  EXPECT_EQ(manager->TipPanelText->text, "看完广告领取奖励");
  EXPECT_TRUE(f.world.log().contains(
      "Receiver(Receiver_Vesk)的 Say 方法调用了弹窗.\n值为：奖励 ,提示信息为： 看完广告领取奖励"));
  // The callback tip itself is on screen, so it is hidden first. Otherwise the checks below could
  // not tell a blocked tip from a shown one.
  manager->TipPanel->setActive(false);

  manager->ShowTip("别的提示");
  EXPECT_FALSE(tipShown()) << "a plain tip shows nothing while a callback is pending";
  EXPECT_TRUE(f.world.log().contains("Receiver")) << "the pending name is logged";
  manager->ShowTip("倒计时", 2);
  EXPECT_FALSE(tipShown());
  EXPECT_EQ(tipLabel(), "好的(2)") << "but the countdown runs on the hidden tip's button";
  // The first reminder is due at 45 s, so by 46 s it has had its turn. The text check after it
  // shows that the blocked tips did not overwrite the message either.
  runUntilGameTime(46);
  EXPECT_FALSE(tipShown()) << "and the reminder shows nothing either";
  EXPECT_EQ(manager->TipPanelText->text, "看完广告领取奖励");
}

TEST_F(PausePanel, TheCallbackArrivesATenthOfASecondAfterResumeWithTheNameBack) {
  load();
  rc::SceneObject* receiver = f.world->find("Receiver");
  manager->ShowTip(*receiver, "Say", "金币", "领取");
  // Resuming also brings the time scale back, which the callback needs: its 0.1 s wait is game
  // time and would not pass while frozen.
  confirmAndResume();
  Probe* probe = receiver->getComponent<Probe>();
  EXPECT_EQ(probe->lastMessage, "") << "not at once";
  EXPECT_EQ(receiver->name(), "Receiver_Vesk");
  // The steps add up to 0.05 s and then 0.12 s, one check on either side of the 0.1 s delay.
  f.world.stepSeconds(0.05);
  EXPECT_EQ(probe->lastMessage, "");
  f.world.stepSeconds(0.07);
  EXPECT_EQ(probe->lastMessage, "金币") << "delivered 0.1 s of game time after resuming";
  EXPECT_EQ(receiver->name(), "Receiver");
  // Delivery has to empty the static request completely, since a request still pending keeps plain
  // tips from showing.
  EXPECT_FALSE(M::callbackPending());
  EXPECT_FALSE(M::GameObjectName);
  EXPECT_TRUE(M::MethodName.empty() && M::CallBackValue.empty());
  EXPECT_TRUE(f.world.log().contains("CallBack：Say金币Receiver"));

  manager->ShowTip("之后");
  EXPECT_TRUE(tipShown()) << "plain tips show again";
}

TEST_F(PausePanel, ASecondCallbackTipReplacesTheFirst) {
  load();
  rc::SceneObject* first = f.world->find("Receiver");
  rc::SceneObject* second = f.world->find("Other");
  manager->ShowTip(*first, "Say", "一", "第一个");
  // There is a single pending request, shared through static members, so the second call
  // overwrites the object, method and value of the first. Only the name belonging to the current
  // request is put back on delivery.
  manager->ShowTip(*second, "Say", "二", "第二个");
  EXPECT_EQ(M::preGameObjectName, "Other");
  EXPECT_EQ(manager->TipPanelText->text, "第二个");
  confirmAndResume();
  // Twice the delivery delay, so a message to the first receiver would have arrived as well.
  f.world.stepSeconds(0.2);
  EXPECT_EQ(second->getComponent<Probe>()->lastMessage, "二");
  EXPECT_EQ(second->name(), "Other");
  EXPECT_EQ(first->getComponent<Probe>()->lastMessage, "") << "the first request was replaced";
  EXPECT_EQ(first->name(), "Receiver_Vesk") << "and keeps its suffix";
}

TEST_F(PausePanel, ThePausePanelFreezesTimeAndIgnoresClicksForTwoRealSeconds) {
  load();
  manager->ShowTip("暂停");
  ASSERT_TRUE(tapObject(f.world, &tipButton()->object()));
  ASSERT_TRUE(pauseShown());
  EXPECT_EQ(timeScale(), 0) << "game time frozen while the pause panel is up";
  // The lock is probed at 1 s, when the tap does nothing, and again at 2 s, when the same tap
  // resumes. The clicks come from real time passing, as game time stands at 0 throughout.
  f.world.stepSeconds(1.0);
  ASSERT_TRUE(tapObject(f.world, &resumeButton()->object()));
  EXPECT_TRUE(pauseShown()) << "继续游戏 ignores clicks for its first 2 s";
  f.world.stepSeconds(1.0);
  ASSERT_TRUE(tapObject(f.world, &resumeButton()->object()));
  EXPECT_FALSE(pauseShown());
  EXPECT_EQ(timeScale(), 1);
  // The full-width colon matters: a delivery logs "CallBack：" followed by method, value and name,
  // while the bare word "CallBack" is expected further down with nothing pending.
  EXPECT_FALSE(f.world.log().contains("CallBack：")) << "nothing pending, nothing delivered";

  f.world->clock().setTimeScale(0);
  // Showing the tip saves the current scale, here 0, and resuming restores that value instead of
  // setting 1.
  manager->ShowTip("冻结中");
  confirmAndResume();
  EXPECT_EQ(timeScale(), 0) << "a tip shown while frozen leaves game time frozen";

  // Three different scales are in play, 0.5 now, 0.75 saved and 1 as normal, so only a restore
  // from m_TimeScale gives the expected result. Both fractions are exact in binary, so comparing
  // for equality is sound.
  f.world->clock().setTimeScale(0.5f);
  manager->m_TimeScale = 0.75f;
  manager->CallBack();
  EXPECT_EQ(timeScale(), 0.75f) << "CallBack with nothing pending restores the saved scale";
  EXPECT_TRUE(f.world.log().contains("CallBack"));
}

// The timed reminder in a scene of that name: the time scale while it is up and the game time 5 s of frames
// move on; after confirm and resume the saved scale is back.
void reminderIn(PausePanel& t, const std::string& scene, float whileShown) {
  t.load(true, scene);
  // Must not aim past 45 s: in a level the tip stops the clock, and the loop would wait for a time
  // that never comes. The two plain steps that follow give the reminder its frames to appear.
  t.runUntilGameTime(45);  // the reminder is due now; in a level game time stops as it shows
  t.f.world.step(2);
  ASSERT_TRUE(t.tipShown()) << "the timed reminder";
  EXPECT_EQ(t.timeScale(), whileShown);
  const double at = t.f.world->clock().time();
  // 300 frames for 5 s means 60 frames a second. Game time should then move by 5 × 0 = 0 in a
  // level and 5 × 1 = 5 elsewhere.
  t.f.world.step(300);  // 5 s of frames
  EXPECT_NEAR(t.f.world->clock().time() - at, 5 * whileShown, 1e-3) << "game time while the player reads";
  t.f.world->clock().setTimeScale(1);  // as a restart of the level under the tip does
  t.f.world.step();
  EXPECT_EQ(t.timeScale(), whileShown) << "held again while the tip is up";
  t.confirmAndResume();
  EXPECT_FALSE(t.tipShown());
  EXPECT_FALSE(t.pauseShown());
  // In a level this shows that the scale was saved before the tip set it to 0; saving it
  // afterwards would leave the game frozen.
  EXPECT_EQ(t.timeScale(), 1) << "the scale saved with the tip is back";
}

// The scene name is all that differs between this test and the next, so it decides whether a tip
// holds game time.
TEST_F(PausePanel, InALevelATipHoldsGameTimeUntilThePlayerResumes) { reminderIn(*this, "Level7", 0); }

TEST_F(PausePanel, OutsideALevelATipLeavesGameTimeRunning) { reminderIn(*this, "MainMenu", 1); }

TEST_F(PausePanel, ASecondManagerDestroysItselfAndTheFirstKeepsItsReminder) {
  load(true);
  // Goes round the fixture's load(), which would reassign `manager`, so the pointer still means
  // the first one and can be compared with the instance.
  f.world.load(managerScene(true), "Again");
  f.world.step();
  EXPECT_EQ(M::instance.get(), manager) << "the first stays the instance";
  int managers = 0;
  // Searches inactive roots too, so a second manager that was merely switched off would still be
  // counted.
  for (rc::SceneObject* r : f.world->roots(rc::FindScope::All))
    if (r->name() == "Quon_PausePanelManager") ++managers;
  EXPECT_EQ(managers, 1) << "the second destroyed its whole object";
  // The limit is game time since the world started, not since the second scene loaded, so it shows
  // that the load did not restart the survivor's timer.
  runUntilGameTime(45.1);
  EXPECT_TRUE(manager->TipPanel->activeSelf()) << "the survivor's reminder runs on";
}

TEST_F(PausePanel, AHostMessageShowTipShowsThatText) {
  load();
  // The message is addressed by object and method name and carries one string. It waits in the
  // inbox until the next step, so the tip cannot be checked before that.
  f.world->service<rc::HostService>()->inbox().post("Quon_PausePanelManager", "ShowTip", "来自宿主的提示");
  f.world.step();
  EXPECT_TRUE(tipShown());
  EXPECT_EQ(manager->TipPanelText->text, "来自宿主的提示");
}

TEST(LaunchScenePanels, TheShippedLaunchSceneHoldsTheBuiltManagerWithTheReminderOnAndTheMusic) {
  // This test does not use the fixture, so it has to clear the static callback itself.
  rc::test::clearPendingCallback();
  AdFixture f;
  ASSERT_TRUE(f.world->loadSceneNow("Launch"));
  f.world.step();
  M* manager = M::instance.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->定时提示) << "the healthy-gaming reminder is on";
  // The first reminder follows the rule of 1.5 × TipDelay: 1.5 × 600 = 900 s, which is 15 minutes.
  EXPECT_EQ(manager->TipDelay, 600) << "every 10 minutes of game time, the first after 15";
  ASSERT_TRUE(manager->TipPanel && manager->TipPanelText && manager->PausePanel) << "built and stored by the set-up";
  EXPECT_EQ(manager->PausePanel->name(), "Quon_PausePanel");
  EXPECT_FALSE(manager->宣传图.empty()) << "promotional pictures to draw from";
  EXPECT_TRUE(f.world->isPersistent(manager->object()));
  Quon_BgmManager* music = Quon_BgmManager::instance.get();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->object().name(), "Quon_BGM Manager");
  EXPECT_EQ(music->_backGroundMusic.name(), "BGM");
  EXPECT_TRUE(music->_aud && music->_aud->loop && music->_aud->isPlaying());
  EXPECT_TRUE(f.world->isPersistent(music->object()));
}

}  // namespace
