// The host bridge on the main thread: what an ad request costs when the host has the method and when it lacks
// it (the failure line), and what the start of a frame pays to deliver a burst of the host's answers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/HostService.h"
#include "platform/host/SimulatedHost.h"
#include "publisher/ads/AdTypes.h"
#include "publisher/ads/QuonADManager.h"

namespace {

class Sink : public rc::Component {
public:
  void Hit(const std::string& v) { total += v.size(); }
  size_t total = 0;
};

struct BenchEngine {
  rc::EngineConfig config() {
    rc::EngineConfig c;
    c.assetDir = std::string(RICOCHET_SOURCE_DIR) + "/assets";
    c.loadProject = false;
    return c;
  }
  rc::Engine engine{config()};
  explicit BenchEngine(const char* hostConfig) {
    rc::Log::setStderr(false);
    rc::registerPlatformTypes(engine.types());
    registerAdTypes(engine.types());
    engine.types().component<Sink>("Sink").message("Hit", &Sink::Hit);
    engine.addService(std::make_unique<rc::HostService>(engine));
    engine.service<rc::HostService>()->setHost(
        std::make_unique<rc::SimulatedHost>(rc::SimulatedHostConfig::parse(hostConfig).value()));
    engine.createObject("Target").addComponent<Sink>();
  }
};

void BM_AdRequestHostHasMethod(benchmark::State& state) {
  BenchEngine b(R"({"methods":"all"})");
  auto* host = static_cast<rc::SimulatedHost*>(&b.engine.service<rc::HostService>()->host());
  for (auto _ : state) {
    QuonADManager::ShowADOnPlay();
    if (host->calls().size() > 4096) host->clearCalls();
  }
}
BENCHMARK(BM_AdRequestHostHasMethod);

void BM_AdRequestHostLacksMethod(benchmark::State& state) {
  BenchEngine b(R"({"methods":[]})");
  auto* host = static_cast<rc::SimulatedHost*>(&b.engine.service<rc::HostService>()->host());
  for (auto _ : state) {
    QuonADManager::ShowAD("ShowVideo", "Quon_RewardManager", "RewardCallBack", "");
    if (host->calls().size() > 4096) host->clearCalls();
  }
}
BENCHMARK(BM_AdRequestHostLacksMethod);

// One frame that delivers `n` answers posted by 4 threads (posting time excluded).
void BM_DeliverAnswersInOneFrame(benchmark::State& state) {
  BenchEngine b(R"({"methods":"all"})");
  rc::HostInbox& inbox = b.engine.service<rc::HostService>()->inbox();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < n / 4; ++i) inbox.post("Target", "Hit", "value");
      });
    for (auto& th : threads) th.join();
    state.ResumeTiming();
    b.engine.frame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DeliverAnswersInOneFrame)->Arg(16)->Arg(rc::HostInbox::kPerDrain);  // a frame delivers at most that many

// Posting from several threads at once: the inbox's lock under contention.
void BM_InboxPostContended(benchmark::State& state) {
  static rc::HostInbox inbox;
  for (auto _ : state) {
    inbox.post("Target", "Hit", "value");
    if (state.thread_index() == 0 && inbox.pending() > rc::HostInbox::kCapacity / 2)
      inbox.drain(rc::HostInbox::kCapacity);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InboxPostContended)->Threads(1)->Threads(4);

}  // namespace
