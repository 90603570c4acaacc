// The simulated host: its configuration, its record of calls and its timed answers through the inbox.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/HostConsole.h"
#include "platform/host/HostContract.h"
#include "platform/host/HostService.h"
#include "platform/host/SimulatedHost.h"
#include "tests/support/TestWorld.h"

namespace rc {
namespace {

TEST(SimulatedHostConfig, ReadsMethodsAndReplies) {
  // The three replies cover the shapes an entry can take: one that leaves its target to the
  // defaults, one that spells every field out, and one without "on" that no call triggers.
  SimulatedHostConfig c = SimulatedHostConfig::parse(R"({
    "methods": ["ShowVideo", "SetEmail"],
    "replies": [ { "on": "ShowVideo", "after": 1.5 },
                 { "on": "SetEmail", "object": "$1", "method": "$2", "value": "-1" },
                 { "after": 2, "object": "Quon_LogOutButton", "method": "CleanPackageCallBack", "value": "" } ] })")
                              .value();
  EXPECT_EQ(c.methodSet, HostMethodSet::Listed) << "a list of methods";
  EXPECT_TRUE(c.implements("SetEmail")) << "listed";
  EXPECT_FALSE(c.implements("ShowOPPO")) << "not listed";
  ASSERT_EQ(c.replies.size(), 3u) << "three replies";
  EXPECT_EQ(c.replies[0].after, 1.5) << "delay in seconds";
  // "$1" and "$2" stand for the arguments of the call. ShowVideo with Quon_RewardManager and
  // RewardCallBack is therefore answered at that object and that method.
  EXPECT_EQ(c.replies[0].object, "$1") << "answers the object the call named by default";
  EXPECT_EQ(c.replies[1].value, "-1") << "a fixed value";
  // The missing key stays an empty optional, which tells a start reply apart from one tied to a
  // method name. Its delay runs from the moment the host is set.
  EXPECT_FALSE(c.replies[2].on.has_value()) << "a reply sent once at start";
  // "methods" has three meanings: "all" accepts any name, a list accepts just its entries, and a
  // missing key falls back to the contract.
  EXPECT_TRUE(SimulatedHostConfig::parse(R"({"methods":"all"})").value().implements("Anything")) << "\"all\"";
  EXPECT_FALSE(SimulatedHostConfig::parse(R"({})").value().implements("Anything"))
      << "by default the contract's methods";
  EXPECT_TRUE(SimulatedHostConfig::parse(R"({})").value().implements("CleanPackageData")) << "which the contract lists";
  // An empty list is still a list, so the host implements nothing. It must not be treated like the
  // missing key above.
  EXPECT_FALSE(SimulatedHostConfig::parse(R"({"methods":[]})").value().implements("ShowOPPO")) << "an empty list";
}

TEST(SimulatedHostConfig, BadConfigurationsNameTheSourceAndThePlace) {
  // A configuration that must be refused, and a piece of the message that shows where the fault
  // was found.
  struct Case {
    const char* json;
    const char* where;
  };
  // The rows go from broken JSON and a wrong top level down to single fields. Indexes count from
  // zero, so the wrong value in the second reply is reported at [1]. The last row holds a number
  // too large for a double.
  const std::vector<Case> cases = {
      {"{", "byte"},
      {"[]", "top level"},
      {R"({"method":"all"})", "\"method\": unknown key"},
      {R"({"methods":"some"})", "\"methods\""},
      {R"({"methods":[1]})", "\"methods\"[0]"},
      {R"({"replies":[{"on":"ShowVideo","after":-1}]})", "\"replies\"[0].after"},
      {R"({"replies":[{"on":"ShowVideo","afterr":1}]})", "\"replies\"[0].afterr: unknown key"},
      {R"({"replies":[{},{"value":3}]})", "\"replies\"[1].value"},
      {R"({"replies":[{"after":1e999}]})", "a number"},  // once an exception that ended the program
  };
  for (const Case& c : cases) {
    // The second argument only names the source for the messages. The text itself is passed in, so
    // no play.json has to exist.
    Result<SimulatedHostConfig> parsed = SimulatedHostConfig::parse(c.json, "play.json");
    ASSERT_FALSE(parsed) << c.json << " is refused";
    std::string what = parsed.error().text();
    EXPECT_EQ(parsed.error().file(), "play.json") << what;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(what.rfind("play.json: ", 0), 0u) << "names the file: " << what;
    EXPECT_NE(what.find(c.where), std::string::npos) << c.json << " -> " << what;
  }
  EXPECT_FALSE(SimulatedHostConfig::load("/nonexistent/host.json")) << "a missing file";
  // The temporary directory serves as a path that exists but is no file, which must give its own
  // message and not the one for bad JSON.
  Result<SimulatedHostConfig> folder = SimulatedHostConfig::load(std::filesystem::temp_directory_path().string());
  ASSERT_FALSE(folder) << "a directory is refused";
  EXPECT_NE(folder.error().text().find("is a directory"), std::string::npos) << folder.error().text();
}

// Notes the real time at which each answer reached it.
class ReplyProbe : public Component {
public:
  // Real time is noted, not game time, because the host's delays are counted on that clock.
  void Go(const std::string& value) { got.push_back({"Go", value, engine().clock().realTime()}); }
  void RewardCallBack(const std::string& value) {
    got.push_back({"RewardCallBack", value, engine().clock().realTime()});
  }
  // The fields are filled by position in the handlers above, so their order must stay method,
  // value, time.
  struct Got {
    std::string method, value;
    double at;
  };
  std::vector<Got> got;
};

TEST(SimulatedHost, RecordsEveryCallAndAnswersAfterItsDelay) {
  test::TestWorld world;
  world->types()
      .component<ReplyProbe>("ReplyProbe")
      .message("Go", &ReplyProbe::Go)
      .message("RewardCallBack", &ReplyProbe::RewardCallBack);
  world.load(R"({"objects":[{"name":"Start","components":[{"type":"ReplyProbe"}]},
                            {"name":"Quon_RewardManager","components":[{"type":"ReplyProbe"}]}]})");
  // One reply waits for a call and one is sent by itself after the start, so the test can tell the
  // two starting points of a delay apart.
  auto owned = std::make_unique<SimulatedHost>(
      SimulatedHostConfig::parse(
          R"({"methods":["ShowVideo"], "replies":[{"on":"ShowVideo","after":0.5},
                                              {"after":0.25,"object":"Start","method":"Go","value":"v"}]})")
          .value());
  // Taken before the move below. The service then owns the host, and the reference is good for as
  // long as it keeps it.
  SimulatedHost& host = *owned;
  HostService& service = *world->service<HostService>();
  // Read just before the host is set, with no frame between, so it is the moment from which the
  // start reply's 0.25 seconds count.
  double started = world->clock().realTime();
  service.setHost(std::move(owned));
  // A few frames separate the host's start from the call. They must add up to less than 0.25
  // seconds, or the start reply would be gone before the pending count below expects two.
  world.step(3);

  double calledAt = world->clock().realTime();
  HostResult video = service.call("ShowVideo", {"Quon_RewardManager", "RewardCallBack", ""});
  HostResult missing = service.call("ShowOPPO");
  EXPECT_TRUE(video.ok()) << "implemented";
  EXPECT_EQ(missing.failure, HostFailure::NoSuchMethod) << "not in the list";
  // Fatal, because both entries are indexed below. A refused call is recorded as well, so a test
  // can see what the game asked for in vain.
  ASSERT_EQ(host.calls().size(), 2u) << "both calls recorded, implemented or not";
  EXPECT_EQ(host.calls()[0].args, (std::vector<std::string>{"Quon_RewardManager", "RewardCallBack", ""}))
      << "with their arguments";
  EXPECT_EQ(host.calls()[0].frame, world->frameCount()) << "and the frame";
  EXPECT_EQ(host.calls()[0].realTime, calledAt) << "and the real time";
  EXPECT_FALSE(host.calls()[1].result.ok()) << "and what the caller was told";
  EXPECT_EQ(host.callsOf("ShowOPPO").size(), 1u) << "calls of one method";
  EXPECT_EQ(host.pendingReplies(), 2u) << "the video's answer and the start reply wait";

  // Long enough for both: the start reply is due 0.25 seconds after the start and the video's
  // answer 0.5 seconds after the call.
  world.stepSeconds(1);
  auto& start = world->find("Start")->getComponent<ReplyProbe>()->got;
  auto& reward = world->find("Quon_RewardManager")->getComponent<ReplyProbe>()->got;
  ASSERT_EQ(start.size(), 1u) << "the timed reply arrived once";
  ASSERT_EQ(reward.size(), 1u) << "the video's answer arrived once";
  EXPECT_EQ(start[0].value, "v") << "with its configured value";
  // The reply sets no value, so the third argument of the call, here an empty text, comes back as
  // the answer.
  EXPECT_EQ(reward[0].value, "") << "the video answer carries the value the call gave";
  // The tolerance allows for rounding when frame times are added up. Together with the next line
  // it leaves a window of one frame: with frames of 0.02 seconds the reply would have to arrive
  // between 0.25 and 0.27.
  EXPECT_GE(start[0].at - started, 0.25 - 1e-6) << "not before its delay";
  EXPECT_LT(start[0].at - started, 0.25 + world.frameTime()) << "in the first frame after it";
  EXPECT_GE(reward[0].at - calledAt, 0.5 - 1e-6) << "not before its delay";
  EXPECT_LT(reward[0].at - calledAt, 0.5 + world.frameTime()) << "in the first frame after it";
}

// A menu whose "more games" answer asks the host for more games again.
class LoopProbe : public Component {
public:
  // Calls through the current engine's service, as game code without a pointer to it does. The
  // result is ignored on purpose, since the test is about the traffic and not about single calls.
  void MoreGame(const std::string&) {
    ++hits;
    (void)HostService::callCurrent("MoreGame");
  }
  int hits = 0;
};

TEST(SimulatedHost, ARepliesLoopThatDoublesEveryFrameStaysWithinTheBounds) {
  // Two replies to each call, each of which calls again: unbounded, the traffic doubles every frame (2^60).
  test::TestWorld world;
  world->types().component<LoopProbe>("LoopProbe").message("MoreGame", &LoopProbe::MoreGame);
  world.load(R"({"objects":[{"name":"Menu","components":[{"type":"LoopProbe"}]}]})");
  auto owned = std::make_unique<SimulatedHost>(
      SimulatedHostConfig::parse(
          R"({"replies":[{"on":"MoreGame","object":"Menu","method":"MoreGame","value":""},
                     {"on":"MoreGame","object":"Menu","method":"MoreGame","value":""}]})")
          .value());
  SimulatedHost& host = *owned;
  HostService& service = *world->service<HostService>();
  service.setHost(std::move(owned));
  // This one call feeds the whole loop: it queues 2 answers, which make 2 calls with 4 answers,
  // then 8, then 16, until one of the limits cuts in.
  ASSERT_TRUE(service.call("MoreGame").ok());
  const LoopProbe& menu = *world->find("Menu")->getComponent<LoopProbe>();
  for (int frame = 0; frame < 60; ++frame) {
    const int before = menu.hits;
    world.step();
    const size_t delivered = size_t(menu.hits - before);
    ASSERT_LE(delivered, HostInbox::kPerDrain) << "frame " << frame << ": a bounded number a frame";
    // The first frames are still growing, so only the upper bound holds there. By frame 30 the
    // doubling has long passed the limit, and a frame that delivers fewer would mean that the
    // flood keeps the game from reading.
    if (frame >= 30) {
      EXPECT_EQ(delivered, HostInbox::kPerDrain) << "frame " << frame << ": the game goes on reading";
    }
    // Three stores could grow here, and each has its own limit: the answers waiting in the inbox,
    // the replies waiting in the host, and the record of calls.
    ASSERT_LE(service.inbox().pending(), HostInbox::kCapacity) << "frame " << frame;
    ASSERT_LE(host.pendingReplies(), SimulatedHost::kMaxPendingReplies) << "frame " << frame;
    ASSERT_LE(host.calls().size(), SimulatedHost::kMaxRecordedCalls) << "frame " << frame;
  }
  // Shows that the limit was really reached. Without this, the bounds checked in the loop could
  // hold just because the traffic stayed small.
  EXPECT_GT(service.inbox().dropped(), 0u) << "the inbox filled up";
  // Drops go on for many frames, and a line for each would flood the log. The number is part of
  // the expected text, so changing the inbox's capacity means changing it here too, as with the
  // 20000 below.
  EXPECT_EQ(world.log().count("host: the inbox holds 16384 answers the game has not read yet, its limit"), 1)
      << "its drops logged once";
  // Calls past the limit are counted but not stored, so a test can tell a full record from a
  // complete one.
  EXPECT_GT(host.unrecordedCalls(), 0u);
  EXPECT_EQ(world.log().count("simulated host: 20000 calls recorded, its limit"), 1);
}

TEST(SimulatedHost, RealTimeRunsWhileGameTimeIsFrozen) {
  test::TestWorld world;
  auto owned = std::make_unique<SimulatedHost>(
      SimulatedHostConfig::parse(R"({"replies":[{"on":"ShowVideo","after":1}]})").value());
  SimulatedHost& host = *owned;
  world->service<HostService>()->setHost(std::move(owned));
  // With a scale of 0 game time stands still, so a delay counted on it would never run out.
  world->clock().setTimeScale(0);  // a pause panel is open
  // The scene has no object A, and none is needed: a reply leaves the pending list when the host
  // sends it, whoever receives it.
  world->service<HostService>()->call("ShowVideo", {"A", "B", "C"});
  // A little more than the delay of 1 second, so that the frame in which it falls due is included.
  world.stepSeconds(1.1);
  EXPECT_EQ(host.pendingReplies(), 0u) << "the answer came on real time";
}

TEST(SimulatedHost, AnswersTheServiceQueriesLikeAPhonesHostAndTheConfigurationChangesTheAnswers) {
  test::TestWorld world;
  world->types().component<ReplyProbe>("ReplyProbe").message("Go", &ReplyProbe::Go);
  world.load(R"({"objects":[{"name":"Line","components":[{"type":"ReplyProbe"}]}]})");
  // Runs one query against a host with the given configuration and returns the values that came
  // back. An empty result means that no answer came within a quarter of a second.
  auto answerTo = [&](const char* config, const char* query) -> std::vector<std::string> {
    auto owned = std::make_unique<SimulatedHost>(SimulatedHostConfig::parse(config).value());
    // A new host for each case replaces the last one, so neither its configuration nor its waiting
    // replies carry over.
    world->service<HostService>()->setHost(std::move(owned));
    auto& got = world->find("Line")->getComponent<ReplyProbe>()->got;
    // All cases share one world and one probe, so the answers of the case before must be cleared.
    got.clear();
    world->service<HostService>()->call(query, {"Line", "Go", "test"});
    // The two steps bracket the delay: nothing may arrive in the first 0.15 seconds, and the
    // answer must be there by 0.25. The configured reply further down uses 0.2 seconds to fall
    // into the same window.
    world.stepSeconds(0.15);
    EXPECT_TRUE(got.empty()) << query << ": not at once";
    world.stepSeconds(0.1);
    std::vector<std::string> values;
    for (auto& g : got) values.push_back(g.value);
    return values;
  };
  EXPECT_EQ(answerTo("{}", "SetEmail"), std::vector<std::string>{"2865497131"}) << "an e-mail number";
  EXPECT_EQ(answerTo("{}", "SetMoreGame"), std::vector<std::string>{"1"}) << "the button shown";
  EXPECT_EQ(answerTo("{}", "SetPolicy"), std::vector<std::string>{"1"});
  EXPECT_EQ(answerTo("{}", "ShowOPPO"), std::vector<std::string>{}) << "not a service query";
  // A text under "services" replaces the answer to that one query, whereas null, further down,
  // takes the answer away altogether.
  EXPECT_EQ(answerTo(R"({"services":{"SetEmail":"-1"}})", "SetEmail"), std::vector<std::string>{"-1"});
  EXPECT_EQ(answerTo(R"({"services":{"SetEmail":"-1"}})", "SetPolicy"), std::vector<std::string>{"1"})
      << "the others keep their default";
  EXPECT_EQ(answerTo(R"({"services":{"SetPolicy":null}})", "SetPolicy"), std::vector<std::string>{}) << "removed";
  // Exactly one value is expected. If the built-in answer were sent beside the configured one, the
  // list would hold two.
  EXPECT_EQ(answerTo(R"({"replies":[{"on":"SetEmail","value":"777","after":0.2}]})", "SetEmail"),
            std::vector<std::string>{"777"})
      << "an explicit reply takes the service answer's place";
  EXPECT_EQ(answerTo(R"({"methods":[]})", "SetEmail"), std::vector<std::string>{})
      << "a missing method answers nothing";
  // A service answer is given as text or as null. A bare number is refused, not turned into text.
  EXPECT_FALSE(SimulatedHostConfig::parse(R"({"services":{"SetEmail":5}})"));
}

// "VeltExit" is the app closing: the simulated host says so (the window then ends), but only when it
// implements the method, as a phone's host without it would not close.
TEST(SimulatedHost, ACompletedExitCallAsksToClose) {
  for (bool implemented : {true, false}) {
    // The host is used directly, without a world or a service: recording a call and noting the
    // wish to close need no frame.
    SimulatedHost host(
        SimulatedHostConfig::parse(implemented ? R"({"methods":"all"})" : R"({"methods":["ShowOPPO"]})").value());
    // Both configurations implement ShowOPPO, so this check depends on which method is called and
    // not on whether it exists.
    host.call("ShowOPPO", {});
    EXPECT_FALSE(host.closeRequested()) << "an ad is no exit";
    host.call("VeltExit", {});
    EXPECT_EQ(host.closeRequested(), implemented) << (implemented ? "implemented" : "not implemented");
  }
}

// By default the host is the phone's activity: each method of the contract, with its own number of text
// arguments (JNI finds a method by name and signature), and nothing else.
TEST(SimulatedHost, ImplementsTheContractsMethodsWithTheirOwnArguments) {
  // Built without a configuration, which means the methods of the contract.
  SimulatedHost host;
  for (const HostMethodSpec& m : hostContract()) {
    // The texts do not matter, only how many there are: the host matches a call by its name and
    // its number of arguments.
    std::vector<std::string> args(m.arguments.size(), "x");
    EXPECT_TRUE(host.call(m.name, args).ok()) << m.name << " with " << args.size() << " argument(s)";
    args.push_back("one too many");
    // A method that already takes kMaxHostArgs is left out, because one more would break the
    // general limit and no longer test this method's own signature.
    if (args.size() <= kMaxHostArgs) {
      EXPECT_EQ(host.call(m.name, args).failure, HostFailure::NoSuchMethod) << m.name << " with " << args.size();
    }
  }
  struct Case {
    const char* method;
    std::vector<std::string> args;
  };
  // Too few arguments, one of several arguments, and an unknown name all give the same failure, as
  // a lookup by name and signature misses in the same way each time.
  for (const Case& c : {Case{"ShowVideo", {}}, Case{"SetEmail", {"Quon_EmailManager"}}, Case{"NotAHostMethod", {}}})
    EXPECT_EQ(host.call(c.method, c.args).failure, HostFailure::NoSuchMethod) << c.method << " " << c.args.size();
  EXPECT_NE(findHostMethod("ShowVideo"), nullptr);
  // The consent test below shows the same split: ShowVideo has no effect before the player
  // accepts, while SetEmail is answered.
  EXPECT_TRUE(findHostMethod("ShowVideo")->ad) << "a rewarded video is the ad network's";
  EXPECT_FALSE(findHostMethod("SetEmail")->ad) << "a service query is not";
}

// The privacy consent: until the player accepts, the ad methods show nothing and answer nothing (the ad
// network has not started), the services work; a refusal closes the app; the console asks.
TEST(SimulatedHost, AdsWaitForThePrivacyConsentAndARefusalCloses) {
  test::TestWorld world;
  auto owned = std::make_unique<SimulatedHost>(
      SimulatedHostConfig::parse(R"({"consent":"ask","replies":[{"on":"ShowVideo"}]})").value());
  SimulatedHost& host = *owned;
  world->service<HostService>()->setHost(std::move(owned));
  world.step();
  // The optional has three states: empty while the question is open, true once accepted and false
  // once refused.
  EXPECT_FALSE(host.consent().has_value()) << "not answered yet";
  // The result says only that the host has the method, not that a video was shown, so the game
  // cannot learn from it that the consent is missing.
  EXPECT_TRUE(host.call("ShowVideo", {"Quon_RewardManager", "RewardCallBack", ""}).ok())
      << "the activity has the method";
  EXPECT_TRUE(host.call("ShowADOnPlay", {}).ok());
  // No frame has run since the calls, so a reply they had queued would still be waiting here and
  // would be counted.
  EXPECT_EQ(host.pendingReplies(), 0u) << "but no video plays, so no reward comes";
  host.call("SetEmail", {"Quon_EmailManager", "setEmail", "0"});
  EXPECT_EQ(host.pendingReplies(), 1u) << "a service answers before the consent";
  host.answerConsent(true);
  host.call("ShowVideo", {"Quon_RewardManager", "RewardCallBack", ""});
  // One is the e-mail answer, still waiting, and one is this video's. A count of 3 would mean that
  // the video asked for before the consent had been kept and played afterwards.
  EXPECT_EQ(host.pendingReplies(), 2u) << "accepted, the video answers";
  EXPECT_FALSE(host.closeRequested());

  struct Case {
    const char* config;
    std::optional<bool> consent;
    bool closes;
  };
  // Without the key the consent counts as accepted. In all three cases the answer is there as soon
  // as the host is set, before any frame.
  for (const Case& c : {Case{R"({})", true, false}, Case{R"({"consent":"accepted"})", true, false},
                        Case{R"({"consent":"refused"})", false, true}}) {
    test::TestWorld w;
    auto h = std::make_unique<SimulatedHost>(SimulatedHostConfig::parse(c.config).value());
    SimulatedHost& pre = *h;
    w->service<HostService>()->setHost(std::move(h));
    // Both sides are optionals, so an unanswered question would differ from either answer,
    // including a refusal.
    EXPECT_EQ(pre.consent(), c.consent) << c.config << " answers for the player";
    EXPECT_EQ(pre.closeRequested(), c.closes) << c.config;
  }
  EXPECT_FALSE(SimulatedHostConfig::parse(R"({"consent":"maybe"})"));

  test::TestWorld shown;
  auto withConsole = std::make_unique<SimulatedHost>(
      SimulatedHostConfig::parse(R"({"consent":"ask","console":true})").value());
  SimulatedHost& asking = *withConsole;
  shown->service<HostService>()->setHost(std::move(withConsole));
  // The console exists only after a first frame, and the question is already open on it by then.
  shown.step();
  ASSERT_NE(asking.console(), nullptr);
  ASSERT_TRUE(asking.console()->promptOpen()) << "the console asks";
  EXPECT_NE(asking.console()->question().find("Privacy policy"), std::string::npos) << asking.console()->question();
  asking.console()->setPanelOpen(false);
  EXPECT_EQ(asking.console()->stripHeight(), HostConsole::kClosedHeight)
      << "unlike a video, the question does not hold the strip open: the game is played while it waits";
  asking.console()->setPanelOpen(true);
  // Names the control directly, without the pointer positions that the console's own tests go
  // through.
  asking.console()->click(HostConsole::Control::No);
  // An empty optional is not equal to false, so this holds only after a real refusal and not while
  // the question is still open.
  EXPECT_EQ(asking.consent(), false) << "refused on the console";
  EXPECT_TRUE(asking.closeRequested()) << "the app closes";
}

}  // namespace
}  // namespace rc
