// The host's answers, from any thread into the inbox and on to the scene at the start of the next frame.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/HostService.h"
#include "platform/host/NoHost.h"
#include "tests/support/TestWorld.h"

namespace rc {
namespace {

// Records what reaches it by name. Only Hit and Ping are registered as messages; Secret is a public method
// that the host must not be able to call.
class AnswerProbe : public Component {
public:
  // Keeps the frame number beside each value, at the same index, so a test can check when an
  // answer arrived as well as what it said.
  void Hit(const std::string& value) {
    values.push_back(value);
    frames.push_back(engine().frameCount());
  }
  void Ping() { ++pings; }
  void Secret() { ++secrets; }
  std::vector<std::string> values;
  std::vector<uint64_t> frames;
  int pings = 0;
  int secrets = 0;
};

class HostServiceTest : public ::testing::Test {
protected:
  // Types come before the scene that uses them, and the scene before the lookups. A fatal failure
  // in here keeps the test body from running, so the tests can use service_ without checking it.
  void SetUp() override {
    world_ = std::make_unique<test::TestWorld>();
    (*world_)
        ->types()
        .component<AnswerProbe>("AnswerProbe")
        .message("Hit", &AnswerProbe::Hit)
        .message("Ping", &AnswerProbe::Ping);
    // Two objects carry the same component, so Other would show an answer delivered by component
    // type instead of by object name.
    world_->load(R"({"objects":[{"name":"Target","components":[{"type":"AnswerProbe"}]},
                                {"name":"Other","components":[{"type":"AnswerProbe"}]}]})");
    service_ = (*world_)->service<HostService>();
    ASSERT_NE(service_, nullptr) << "the platform installs the host service";
    probe_ = (*world_)->find("Target")->getComponent<AnswerProbe>();
    other_ = (*world_)->find("Other")->getComponent<AnswerProbe>();
  }
  // Owns the engine, the service and both probes. The pointers below are borrowed from it and are
  // good only while it and its loaded scene live.
  std::unique_ptr<test::TestWorld> world_;
  HostService* service_ = nullptr;
  AnswerProbe* probe_ = nullptr;
  AnswerProbe* other_ = nullptr;
};

TEST_F(HostServiceTest, TheDefaultHostIsNoHostAndEveryCallFails) {
  HostResult r = service_->call("ShowADOnPlay");
  EXPECT_EQ(r.failure, HostFailure::NoHost) << r.message;
  EXPECT_EQ(HostService::current(), service_) << "static code finds the current engine's service";
  EXPECT_EQ(HostService::callCurrent("ShowVideo", {"a", "b", "c"}).failure, HostFailure::NoHost)
      << "through the current engine too";
  // Four arguments on a world without a host: the result is BadArguments and not NoHost, so the
  // count is judged first.
  EXPECT_EQ(service_->call("ShowVideo", {"a", "b", "c", "d"}).failure, HostFailure::BadArguments)
      << "more than three arguments is the caller's fault, whatever the host";
}

TEST_F(HostServiceTest, AnswersArriveAtTheStartOfTheNextFrameByName) {
  service_->inbox().post("Target", "Hit", "first");
  service_->inbox().post("Target", "Ping", "dropped for a method without parameters");
  EXPECT_TRUE(probe_->values.empty()) << "nothing is delivered outside a frame";
  // Read before the step, so that the delivery can be pinned to exactly one frame later and not
  // just to some later frame.
  uint64_t frame = (*world_)->frameCount();
  world_->step();
  ASSERT_EQ(probe_->values, std::vector<std::string>{"first"}) << "the value arrives as posted";
  EXPECT_EQ(probe_->frames[0], frame + 1) << "in the very next frame";
  EXPECT_EQ(probe_->pings, 1) << "a method without parameters is called, the value dropped";
  EXPECT_TRUE(other_->values.empty()) << "only the named object receives it";
  EXPECT_EQ(service_->inbox().pending(), 0u) << "the inbox is drained";
}

TEST_F(HostServiceTest, BadAnswersAreLoggedAndChangeNothing) {
  const std::string huge(4 << 20, 'x');
  // Eight answers go into one frame. The five that cannot be delivered are posted first, so the
  // three good ones behind them also show that a bad answer does not stop the rest of the drain.
  service_->inbox().post("Nobody", "Hit", "v");
  service_->inbox().post("Target", "NoSuchMethod", "v");
  service_->inbox().post("Target", "Secret", "");  // public, but not registered as a message
  service_->inbox().post("Target", "awake", "");   // a lifecycle hook is no message either
  service_->inbox().post("", "", "");
  service_->inbox().post("Target", "Hit", "");
  service_->inbox().post("Target", "Hit", huge);
  service_->inbox().post("Target", "Hit", "'); DROP TABLE settings; --");
  world_->step();
  EXPECT_EQ(probe_->secrets, 0) << "the host reaches registered messages only";
  // Fatal, because the lines below index the three values.
  ASSERT_EQ(probe_->values.size(), 3u) << "the three good answers arrive";
  EXPECT_EQ(probe_->values[0], "") << "an empty value is a value";
  EXPECT_EQ(probe_->values[1].size(), huge.size()) << "a 4 MiB value arrives whole";
  EXPECT_EQ(probe_->values[2], "'); DROP TABLE settings; --") << "a value is only data";
  EXPECT_TRUE(world_->log().contains("no active object named 'Nobody'")) << "unknown object logged";
  EXPECT_TRUE(world_->log().contains("'NoSuchMethod': nothing on 'Target'")) << "unknown method logged";
  EXPECT_TRUE(world_->log().contains("'Secret': nothing on 'Target'")) << "unregistered method logged";
  // A second frame would show an answer that was left in the inbox, or a refused one that was
  // tried again.
  world_->step();
  EXPECT_EQ(probe_->values.size(), 3u) << "each answer is delivered once";
}

TEST_F(HostServiceTest, ABurstFromManyThreadsWhileFramesRunLosesNothing) {
  // 8 threads with 1250 messages each make 10000. The assertion below ties this to the capacity:
  // with a smaller inbox the drops would be legitimate and the test would prove nothing about
  // loss.
  constexpr int kThreads = 8;
  constexpr int kEach = 1250;
  static_assert(kThreads * kEach <= HostInbox::kCapacity, "a burst the inbox holds");
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, t] {
      // The text carries thread and index, so "3:17" is the eighteenth message of thread 3. The
      // check at the end reads both back.
      for (int i = 0; i < kEach; ++i)
        service_->inbox().post("Target", "Hit", std::to_string(t) + ":" + std::to_string(i));
    });
  // The main thread keeps running frames, draining while the threads post.
  for (int f = 0; f < 20; ++f) world_->step();
  // Joined before the remaining messages are drained: the pending count can only fall to zero for
  // good once no thread posts any more.
  for (auto& th : threads) th.join();
  // A frame delivers at most kPerDrain: what is left takes the next frames.
  for (size_t f = 0; f <= HostInbox::kCapacity / HostInbox::kPerDrain && service_->inbox().pending() > 0; ++f) {
    // The difference in size over one step is the number delivered in that frame.
    const size_t before = probe_->values.size();
    world_->step();
    ASSERT_LE(probe_->values.size() - before, HostInbox::kPerDrain) << "a bounded number a frame";
  }
  // An exact count rules out duplicates as well as losses.
  ASSERT_EQ(probe_->values.size(), size_t(kThreads * kEach)) << "every message delivered, none lost";
  EXPECT_EQ(service_->inbox().dropped(), 0u);
  // The index expected next from each thread. Threads may interleave in any way, so only the order
  // within a thread is checked: "3:17" needs next[3] to be 17 and moves it to 18.
  std::vector<int> next(kThreads, 0);
  for (const std::string& v : probe_->values) {
    int t = std::stoi(v.substr(0, v.find(':')));
    ASSERT_EQ(std::stoi(v.substr(v.find(':') + 1)), next[t]) << "each thread's messages keep their order";
    ++next[t];
  }
}

// A handler that posts again does not run its own answer in the same frame (no endless loop by a host).
class EchoProbe : public Component {
public:
  // Answers its own object by name with the same value, which keeps exactly one message going
  // round.
  void Hit(const std::string& value) {
    ++hits;
    engine().service<HostService>()->inbox().post(object().name(), "Hit", value);
  }
  int hits = 0;
};

TEST(HostService, AnAnswerPostedDuringDeliveryWaitsForTheNextFrame) {
  test::TestWorld world;
  world->types().component<EchoProbe>("EchoProbe").message("Hit", &EchoProbe::Hit);
  world.load(R"({"objects":[{"name":"Echo","components":[{"type":"EchoProbe"}]}]})");
  world->service<HostService>()->inbox().post("Echo", "Hit", "again");
  // The posted answer arrives in the first frame, its echo in the second and the echo of that in
  // the third. A drain that also took messages posted while it ran would count more than three.
  world.step(3);
  EXPECT_EQ(world->find("Echo")->getComponent<EchoProbe>()->hits, 3) << "one delivery per frame";
}

}  // namespace
}  // namespace rc
