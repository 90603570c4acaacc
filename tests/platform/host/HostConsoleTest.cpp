// The simulated host's console and video prompt, clicked through the real UI (headless, console forced on).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/HostConsole.h"
#include "platform/host/HostService.h"
#include "platform/host/SimulatedHost.h"
#include "tests/support/TestWorld.h"

namespace rc {
namespace {

// Counts the callbacks that reach the scene, so a test reads a payout as a number: 0 while a video
// waits or after it is skipped, 1 once it is watched. The method takes no parameter, so the value
// sent with an answer is dropped.
class RewardProbe : public Component {
public:
  void RewardCallBack() { ++rewards; }
  int rewards = 0;
};

class HostConsoleTest : public ::testing::Test {
protected:
  // The order matters: the probe type is registered before the scene that names it is loaded, and
  // the host is in place before the frame that builds its console.
  void start(const std::string& config) {
    world_->types().component<RewardProbe>("RewardProbe").message("RewardCallBack", &RewardProbe::RewardCallBack);
    world_.load(R"({"objects":[{"name":"Quon_RewardManager","components":[{"type":"RewardProbe"}]}]})");
    auto owned = std::make_unique<SimulatedHost>(SimulatedHostConfig::parse(config).value());
    // The pointer is taken before the move. Only the ownership passes to the service, so the host
    // stays at the same address and host_ can be used for as long as the service keeps it.
    host_ = owned.get();
    world_->service<HostService>()->setHost(std::move(owned));
    world_.step();
  }
  // A press and release on a control of the console's strip, as the window hands them over.
  void click(HostConsole& console, HostConsole::Control control) {
    // The strip is measured anew for each click, because opening or closing the panel changes its
    // height and with it the place of the controls.
    Vec2 strip{1280, console.stripHeight()};
    Rect r = console.controlRect(control, strip);
    // An ASSERT in a helper leaves only the helper: no pointer event is sent, and the test itself
    // goes on with a recorded failure.
    ASSERT_GT(r.w, 0) << "the control is shown";
    console.pointerDown(r.center(), strip);
    console.pointerUp(r.center(), strip);
  }
  int rewards() { return world_->find("Quon_RewardManager")->getComponent<RewardProbe>()->rewards; }

  test::TestWorld world_;
  SimulatedHost* host_ = nullptr;
};

TEST_F(HostConsoleTest, HeadlessThereIsNoConsoleUnlessAsked) {
  start(R"({"replies":[{"on":"ShowVideo"}]})");
  EXPECT_EQ(host_->console(), nullptr) << "no console headless by default";
  host_->call("ShowVideo", {"Quon_RewardManager", "RewardCallBack", ""});
  // An answer goes through the inbox and is read at the start of a later frame, so the count means
  // something only after stepping.
  world_.step(2);
  EXPECT_EQ(rewards(), 1) << "without the prompt the configured reply answers by itself";
}

TEST_F(HostConsoleTest, ListsTheCallsAndClosesAndOpens) {
  // Listing ShowVideo alone makes ShowOPPO a missing method, so the log gets both an accepted and
  // a refused call.
  start(R"({"console":true, "methods":["ShowVideo"]})");
  HostConsole* console = host_->console();
  ASSERT_NE(console, nullptr) << "built at the first frame";
  world_->service<HostService>()->call("ShowOPPO");
  world_->service<HostService>()->call("ShowVideo", {"Quon_RewardManager", "RewardCallBack", ""});
  ASSERT_EQ(console->lines().size(), 2u) << "one line per call";
  EXPECT_NE(console->lines()[0].find("ShowOPPO()  -> no such method"), std::string::npos) << console->lines()[0];
  EXPECT_NE(console->lines()[1].find("ShowVideo(\"Quon_RewardManager\", \"RewardCallBack\", \"\")"), std::string::npos)
      << console->lines()[1];
  // With the two calls above this makes 22, enough to pass the limit as long as kLines is below
  // 22.
  for (int i = 0; i < 20; ++i) world_->service<HostService>()->call("ShowOPPO");
  EXPECT_EQ(console->lines().size(), HostConsole::kLines) << "the oldest lines scroll away";

  // This must come before the collapse, since a video that still waits for its choice would hold
  // the strip at its open height.
  click(*console, HostConsole::Control::No);  // answer the prompt that the video opened
  EXPECT_EQ(console->stripHeight(), HostConsole::kOpenHeight);
  click(*console, HostConsole::Control::Toggle);
  EXPECT_FALSE(console->panelOpen()) << "collapsed by its control";
  EXPECT_EQ(console->stripHeight(), HostConsole::kClosedHeight) << "and the game gets the room back";
  // A press that starts on the control and ends elsewhere clicks nothing, as with any button.
  Vec2 strip{1280, console->stripHeight()};
  console->pointerDown(console->controlRect(HostConsole::Control::Toggle, strip).center(), strip);
  // The panel is closed here, so a release wrongly taken as a click would open it and the check
  // below would see true.
  console->pointerUp({10, 5}, strip);
  EXPECT_FALSE(console->panelOpen()) << "a press dragged off the control does not click it";
  click(*console, HostConsole::Control::Toggle);
  EXPECT_TRUE(console->panelOpen()) << "opened again";
  world_.load(R"({"objects":[{"name":"Quon_RewardManager","components":[{"type":"RewardProbe"}]}]})", "Next");
  world_.step();
  EXPECT_EQ(host_->console(), console) << "the console survives scene loads";
}

TEST_F(HostConsoleTest, ShowsTheServiceQueriesAndTheirAnswers) {
  // No reply is configured, so the answer comes from the host's built-in service answers.
  start(R"({"console":true})");
  HostConsole* console = host_->console();
  ASSERT_NE(console, nullptr);
  world_->service<HostService>()->call("SetEmail", {"Quon_EmailManager", "setEmail", "1234567890"});
  world_.stepSeconds(0.3);
  // One line is the call, the other its answer. The scene has no Quon_EmailManager, so the panel
  // shows what the host sends, whether or not an object receives it.
  ASSERT_EQ(console->lines().size(), 2u);
  EXPECT_NE(console->lines()[0].find("SetEmail(\"Quon_EmailManager\", \"setEmail\", \"1234567890\")"),
            std::string::npos)
      << console->lines()[0];
  EXPECT_EQ(console->lines()[1], "<- Quon_EmailManager.setEmail(\"2865497131\")") << "the answer the host sent";
}

TEST_F(HostConsoleTest, TheVideoPromptRewardsOnlyWhenWatched) {
  start(R"({"console":true, "replies":[{"on":"ShowVideo","after":0.5}]})");
  HostConsole* console = host_->console();
  ASSERT_NE(console, nullptr) << "console on";
  HostService& service = *world_->service<HostService>();

  service.call("ShowVideo", {"Quon_RewardManager", "RewardCallBack", ""});
  EXPECT_TRUE(console->promptOpen()) << "the video asks the player";
  // Twice the configured 0.5 seconds: a delay counted from the call would have paid out by now.
  world_.stepSeconds(1);
  EXPECT_EQ(rewards(), 0) << "no answer while the prompt waits";
  console->setPanelOpen(false);
  EXPECT_EQ(console->stripHeight(), HostConsole::kOpenHeight) << "a waiting video keeps the strip open";
  click(*console, HostConsole::Control::No);
  EXPECT_FALSE(console->promptOpen()) << "skipping closes it";
  world_.stepSeconds(1);
  EXPECT_EQ(rewards(), 0) << "a skipped video earns nothing";

  service.call("ShowVideo", {"Quon_RewardManager", "RewardCallBack", ""});
  click(*console, HostConsole::Control::Yes);
  // No frame runs between the click and this step, so 0.4 seconds after the choice is still short
  // of the 0.5 delay, and the further 0.2 brings it to 0.6, past it.
  world_.stepSeconds(0.4);
  EXPECT_EQ(rewards(), 0) << "the configured delay runs from the choice";
  world_.stepSeconds(0.2);
  EXPECT_EQ(rewards(), 1) << "a watched video earns its reply once";
}

}  // namespace
}  // namespace rc
