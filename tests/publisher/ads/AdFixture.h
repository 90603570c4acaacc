#pragma once
// A headless world with the ad types registered and a simulated host whose methods each test chooses.
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostService.h"
#include "platform/host/SimulatedHost.h"
#include "publisher/ads/AdTypes.h"
#include "publisher/ads/QuonRewardManager.h"
#include "tests/support/TestWorld.h"

namespace rc::test {

class AdFixture {
public:
  // `hostConfig`: the simulated host's JSON configuration.
  explicit AdFixture(const std::string& hostConfig = R"({"methods":"all"})", TestWorldOptions options = {})
      : world(options) {
    if (!world->types().find("QuonADManager")) registerAdTypes(world->types());
    // The reward statics outlive engines; each test starts with none pending.
    QuonRewardManager::rewardAction = nullptr;
    auto owned = std::make_unique<SimulatedHost>(SimulatedHostConfig::parse(hostConfig, "test host").value());
    host = owned.get();
    world->service<HostService>()->setHost(std::move(owned));
  }
  ~AdFixture() { QuonRewardManager::rewardAction = nullptr; }

  // The host methods called so far, in order.
  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const HostCall& c : host->calls()) out.push_back(c.method);
    return out;
  }
  // Log lines that start with `prefix`.
  std::vector<std::string> linesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& t : world.log().texts())
      if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }

  TestWorld world;
  SimulatedHost* host = nullptr;
};

}  // namespace rc::test
