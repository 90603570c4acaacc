#pragma once
// Running a scenario through the real runner and reading its trace, for the scenario-driven tests (levels, the
// road through the menus). The trace's format: docs/scenario-runner.md.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "tests/support/TestWorld.h"

namespace rc::test::scenario {

using json = nlohmann::json;

inline std::string assets() { return TestWorld::sourceDir() + "/assets"; }

// tests/scenarios/<file>, parsed.
inline json scenarioFile(const std::string& file) {
  std::ifstream in(TestWorld::sourceDir() + "/tests/scenarios/" + file);
  EXPECT_TRUE(in.good()) << file << " is in tests/scenarios";
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// Plays `scenario` headless; expects it to run (status 0) with no errors in its trace, and returns the trace.
inline json run(const json& scenario, const std::string& source) {
  app::ScenarioOutcome out = app::runScenario(scenario.dump(), source, assets());
  EXPECT_EQ(out.exitStatus, 0) << source << ": " << out.message;
  json trace = out.trace.empty() ? json::object() : json::parse(out.trace);
  EXPECT_TRUE(trace["errors"].empty()) << source << ": " << trace["errors"].dump();
  return trace;
}

// The scenario with more values watched: a committed win written by the solver watches only the counts and
// the panels, and a test that looks at what the win was made of names the rest.
inline json watching(json scenario, const std::vector<std::string>& more) {
  for (const std::string& w : more) scenario["watch"].push_back(w);
  return scenario;
}

inline json runFile(const std::string& file, const std::vector<std::string>& watch = {}) {
  return run(watching(scenarioFile(file), watch), file);
}

// Whether a log line of exactly `text` is in the trace.
inline bool logged(const json& trace, const std::string& text) {
  for (const auto& l : trace["log"])
    if (l["text"] == text) return true;
  return false;
}

// How many times the host was asked for `method`.
inline int hostCalls(const json& trace, const std::string& method) {
  int n = 0;
  for (const auto& c : trace["host"])
    if (c["method"] == method) ++n;
  return n;
}

// The scenario with every world-space pointer input moved by (dx, dy): the same inputs aimed a little off.
inline json aimedOff(json scenario, float dx, float dy) {
  for (auto& e : scenario["input"])
    if (e.contains("world")) e["world"] = {e["world"][0].get<float>() + dx, e["world"][1].get<float>() + dy};
  return scenario;
}

// Plays the scenario file with its aim a quarter unit off in each of four directions and hands every trace to
// `check(trace, how)`: documented aim points must not be knife edges. `extraFrames` plays each try that much
// longer than the file says (a shot a little off may reach the last stickman a little later).
template <class Check>
void forEachQuarterUnitOff(const std::string& file, Check check, const std::vector<std::string>& watch = {},
                           int extraFrames = 0) {
  json scenario = watching(scenarioFile(file), watch);
  scenario["frames"] = scenario["frames"].get<int>() + extraFrames;
  const float offsets[][2] = {{-0.25f, 0}, {0.25f, 0}, {0, -0.25f}, {0, 0.25f}};
  for (const auto& d : offsets) {
    std::string how = file + " aimed off by (" + std::to_string(d[0]) + ", " + std::to_string(d[1]) + ")";
    SCOPED_TRACE(how);
    check(run(aimedOff(scenario, d[0], d[1]), how), how);
  }
}

}  // namespace rc::test::scenario
