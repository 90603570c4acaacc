#include "app/TraceParts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/host/HostService.h"
#include "platform/host/SimulatedHost.h"
#include "platform/physics/Body.h"

// Defined only by a program that links a counting allocator (the bench program's CountingAllocator.cpp): the
// heap allocations made so far. Absent (null) in the game itself.
extern "C" int64_t ricochet_allocation_count() __attribute__((weak));

namespace rc::app {

using json = nlohmann::ordered_json;

bool allocationsCounted() { return ricochet_allocation_count != nullptr; }
int64_t allocationCount() { return ricochet_allocation_count ? ricochet_allocation_count() : 0; }

namespace {

// Nearest-rank percentile of sorted values (p in 0..1).
double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::string bodyPath(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace

// The "timing" entry of a trace: each frame's wall time and a summary, with allocations when counted.
json timingJson(const std::vector<double>& frameMs, const std::vector<int64_t>& allocations) {
  json t = json::object();
  t["frameMs"] = frameMs;
  std::vector<double> sorted = frameMs;
  std::sort(sorted.begin(), sorted.end());
  t["p50Ms"] = percentile(sorted, 0.5);
  t["p95Ms"] = percentile(sorted, 0.95);
  t["worstMs"] = sorted.empty() ? 0.0 : sorted.back();
  t["worstFrame"] = frameMs.empty() ? 0 : std::max_element(frameMs.begin(), frameMs.end()) - frameMs.begin() + 1;
  if (ricochet_allocation_count) {
    t["allocations"] = allocations;
    int64_t total = 0, worst = 0;
    for (int64_t a : allocations) {
      total += a;
      worst = std::max(worst, a);
    }
    t["allocationsPerFrame"] = allocations.empty()
                                   ? 0.0
                                   : static_cast<double>(total) / static_cast<double>(allocations.size());
    t["worstFrameAllocations"] = worst;
  } else {
    t["allocationsPerFrame"] = nullptr;
    t["allocationsNote"] = "not counted: this program has no counting allocator (the bench program has one)";
  }
  return t;
}

json bodiesJson(Engine& engine) {
  json out = json::array();
  for (Body* b : engine.findObjectsOfType<Body>(FindScope::LoadedScenes)) {
    const Placement& pl = b->object().placement();
    Vec3 p = pl.position();
    out.push_back(json::array({bodyPath(b->object()), p.x, p.y, pl.eulerAngles().z}));
  }
  return out;
}

// Where the replay's bodies differ from the recording's (at most a few lines), empty when they match.
std::vector<std::string> bodyDifferences(const json& recorded, const json& replayed) {
  std::vector<std::string> out;
  if (recorded.size() != replayed.size())
    out.push_back("the recording ends with " + std::to_string(recorded.size()) + " bodies, the replay with " +
                  std::to_string(replayed.size()));
  for (size_t i = 0; i < std::min(recorded.size(), replayed.size()) && out.size() < 5; ++i)
    if (recorded[i] != replayed[i])
      out.push_back("body " + std::to_string(i) + ": recorded " + recorded[i].dump() + ", replayed " +
                    replayed[i].dump());
  return out;
}

// Every call the game made of the simulated host, in order: { frame, method, args, ok }.
json hostCallsJson(Engine& engine) {
  json calls = json::array();
  auto* hosts = engine.service<HostService>();
  if (auto* simulated = hosts ? dynamic_cast<SimulatedHost*>(&hosts->host()) : nullptr)
    for (const auto& c : simulated->calls())
      calls.push_back({{"frame", c.frame}, {"method", c.method}, {"args", c.args}, {"ok", c.result.ok()}});
  return calls;
}

// Where the replay's host calls differ from the recording's: the counts, and the first call that differs.
std::vector<std::string> hostDifferences(const json& recorded, const json& replayed) {
  std::vector<std::string> out;
  if (recorded.size() != replayed.size())
    out.push_back("the recording made " + std::to_string(recorded.size()) + " host calls, the replay " +
                  std::to_string(replayed.size()));
  for (size_t i = 0; i < std::max(recorded.size(), replayed.size()); ++i) {
    json a = i < recorded.size() ? recorded[i] : json(), b = i < replayed.size() ? replayed[i] : json();
    // Compared as values: the members' order in the file is not part of the call.
    if (nlohmann::json::parse(a.dump()) != nlohmann::json::parse(b.dump())) {
      out.push_back("host call " + std::to_string(i) + ": recorded " + a.dump() + ", replayed " + b.dump());
      break;
    }
  }
  return out;
}

std::string bodySnapshot(Engine& engine) { return bodiesJson(engine).dump(); }
std::string hostCallSnapshot(Engine& engine) { return hostCallsJson(engine).dump(); }

}  // namespace rc::app
