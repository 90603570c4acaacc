// Any bytes as the simulated host's configuration (`ricochet play --host FILE`, a scenario's "host"): refused
// with an error naming the source, or a host that plays two seconds each of the menu and a level, calling
// and answering as configured — answers reaching any object and operation the configuration names.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/FuzzWorld.h"
#include "platform/host/HostService.h"
#include "platform/host/SimulatedHost.h"

using rc::fuzz::FuzzWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld::quiet();
  rc::Result<rc::SimulatedHostConfig> parsed = rc::SimulatedHostConfig::parse(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!parsed) return 0;
  const rc::SimulatedHostConfig config = std::move(*parsed);
  auto engine = FuzzWorld::engine(FuzzWorld::shippedAssets());
  engine->service<rc::HostService>()->setHost(std::make_unique<rc::SimulatedHost>(config));
  for (const char* scene : {"MainMenu", "Level1"}) {
    if (!engine->loadSceneNow(scene)) continue;
    // The level asks the host for things as it starts; the menu's buttons ask when pressed.
    FuzzWorld::run(*engine, 120);
  }
  return 0;
}
