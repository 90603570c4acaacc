// TipTimer: the self-contained reminder — hidden at start, first shown after 60 s of game time and then every
// 48 s, its confirm button locked behind a 3-2-1 countdown in game time, and the hand-over to the loading
// canvas's pause panel with "继续游戏".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "publisher/panels/Quon_CanvasController.h"
#include "publisher/panels/TipTimer.h"
#include "tests/publisher/panels/PanelFixture.h"

namespace {

// "#confirm" points to the button by its id, not its name. TipPanel has to stay the first child of
// Tips, because that is how the timer finds it; Confirm_Text is not set here, so the timer has to
// find the label too.
const char* kScene = R"({"objects":[
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Tips","components":[{"type":"TipTimer","Confirm_btn":"#confirm"}],"children":[
      {"name":"TipPanel","components":[{"type":"LayoutRect","sizeDelta":[600,400]},{"type":"Image"}],"children":[
        {"name":"Confirm","id":"confirm","components":[
          {"type":"LayoutRect","sizeDelta":[200,80]},{"type":"Image"},{"type":"Button"}],
         "children":[{"name":"Label","components":[{"type":"LayoutRect"},{"type":"Text","text":"确认"}]}]}]}]}]}]})";

TEST(TipTimer, ShowsAfterAMinuteWithACountdownThenHandsOverToThePausePanel) {
  rc::test::AdFixture f;
  std::vector<std::string> raised;
  // The address of `raised` serves as the key of the connection, and the same key removes it at
  // the end. The handler refers to a local vector, so it must not stay connected once the test
  // returns.
  Quon_CanvasController::ShowPausePanel.connect(&raised, [&](const std::string& info) { raised.push_back(info); });
  f.world.load(kScene);
  f.world.step();
  TipTimer* timer = f.world->findObjectOfType<TipTimer>();
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->TipPanel);
  EXPECT_EQ(timer->TipPanel->name(), "TipPanel") << "its first child";
  EXPECT_FALSE(timer->TipPanel->activeSelf()) << "hidden at start";
  ASSERT_TRUE(timer->Confirm_Text);

  auto until = [&](double t) {
    while (f.world->clock().time() < t) f.world.step();
  };
  until(59.9);
  EXPECT_FALSE(timer->TipPanel->activeSelf());
  until(60.05);
  ASSERT_TRUE(timer->TipPanel->activeSelf()) << "first tip after 60 s of game time";
  // The countdown runs on game time: 3 at 60 s, 2 at 61 s, 1 at 62 s, and at 63 s the label's own
  // text returns and the button unlocks.
  EXPECT_EQ(timer->Confirm_Text->text, "3");
  EXPECT_FALSE(timer->Confirm_btn->isInteractable()) << "locked during the countdown";
  until(61.05);
  EXPECT_EQ(timer->Confirm_Text->text, "2");
  until(62.05);
  EXPECT_EQ(timer->Confirm_Text->text, "1");
  until(63.05);
  EXPECT_EQ(timer->Confirm_Text->text, "确认");
  ASSERT_TRUE(timer->Confirm_btn->isInteractable());

  ASSERT_TRUE(rc::test::tapObject(f.world, &timer->Confirm_btn->object()));
  EXPECT_EQ(raised, std::vector<std::string>{"继续游戏"}) << "the pause panel of the loading canvas is asked for";
  EXPECT_FALSE(timer->TipPanel->activeSelf());
  // The 48 s count from the first showing, not from the confirm: 60 + 48 = 108, whereas counting
  // from the confirm at about 63 s would give 111.
  until(107.9);
  EXPECT_FALSE(timer->TipPanel->activeSelf());
  until(108.05);
  EXPECT_TRUE(timer->TipPanel->activeSelf()) << "and again 48 s after the first";
  Quon_CanvasController::ShowPausePanel.disconnect(&raised);
}

}  // namespace
