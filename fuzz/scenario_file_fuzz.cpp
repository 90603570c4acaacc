// Any bytes as a scenario file for `ricochet run`: exit status 1 or 2 with a reason, or a run with a trace, and no
// temporary folder left behind either way. Runs longer than 120 frames are cut to 120 so that one input stays
// quick; everything else reaches the runner as it is.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "fuzz/FuzzWorld.h"

using rc::fuzz::FuzzWorld;

namespace {
// This process's run folders (other programs may run scenarios at the same time).
size_t runnerFolders() {
  static const std::string mine = "ricochet-run-" + std::to_string(getpid()) + "-";
  size_t n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec))
    if (entry.path().filename().string().starts_with(mine)) ++n;
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld::quiet();
  std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_object()) {
    auto frames = doc.find("frames");
    if (frames == doc.end() || (frames->is_number() && !(frames->get<double>() <= 120))) {
      doc["frames"] = 120;
      text = doc.dump();
    }
  }
  const size_t before = runnerFolders();
  const rc::app::ScenarioOutcome outcome = rc::app::runScenario(text, "fuzz.json", FuzzWorld::shippedAssets());
  if (outcome.exitStatus < 0 || outcome.exitStatus > 2) std::abort();
  if (outcome.exitStatus != 0 && (outcome.message.empty() || !outcome.trace.empty())) std::abort();
  if (outcome.exitStatus == 0 && !nlohmann::json::accept(outcome.trace)) std::abort();
  if (runnerFolders() > before) std::abort();
  return 0;
}
