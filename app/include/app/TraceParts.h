#pragma once
// The parts of a scenario trace that describe the engine's state (docs/scenario-runner.md): the timing summary,
// every body's pose and every call of the simulated host, and how a replay's differ from a recording's.
// Main thread, between frames.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rc {
class Engine;
}

namespace rc::app {

// The "timing" entry: each frame's wall time (ms) and a summary, with the allocations of each frame where the
// program counts them.
nlohmann::ordered_json timingJson(const std::vector<double>& frameMs, const std::vector<int64_t>& allocations);
// Whether this program counts its heap allocations (the bench program does), and how many it made so far.
bool allocationsCounted();
int64_t allocationCount();

// Every body of the loaded scenes as [path, x, y, degrees], in scene order: what a replay must reproduce.
// The path is the object's name with its parents' ("Ragdoll/Torso").
nlohmann::ordered_json bodiesJson(Engine& engine);
// Where the replay's bodies differ from the recording's (at most a few lines), empty when they match.
std::vector<std::string> bodyDifferences(const nlohmann::ordered_json& recorded,
                                         const nlohmann::ordered_json& replayed);
// Every call the game made of the simulated host, in order: { frame, method, args, ok }; empty when the host is
// not the simulated one.
nlohmann::ordered_json hostCallsJson(Engine& engine);
// Where the replay's host calls differ from the recording's: the counts, and the first call that differs.
std::vector<std::string> hostDifferences(const nlohmann::ordered_json& recorded,
                                         const nlohmann::ordered_json& replayed);

// bodiesJson and hostCallsJson as JSON text, for a recording's "final".
std::string bodySnapshot(Engine& engine);
std::string hostCallSnapshot(Engine& engine);

}  // namespace rc::app
