// Heap allocations per steady frame of every shipped level (every `LevelN` of assets/project.json), headless
// (the null renderer), drawn with SDL's software renderer, and headless after its win scenario (the panel up,
// the ragdolls down). A level is loaded (or won) and left alone for one second of game time (its first frames
// start routines, rasterise sprites and cache texts), then every frame is counted with the bench's counting
// allocator. A steady frame should allocate nothing: the counters
// allocs_per_frame and worst_frame_allocs say how far a level is from that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "app/ScenarioRunner.h"
#include "bench/BenchGame.h"
#include "bench/CountingAllocator.h"
#include "bench/LevelWins.h"
#include "platform/core/Project.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kSettleFrames = 60;
constexpr int kReloadFrames = 600;  // as in LevelBench: stay within the level being played, not one long lost

struct Counted {
  int64_t allocations = 0;
  int64_t frames = 0;
  int64_t worst = 0;
};

// Runs one engine frame and adds what it allocated to `counted`.
void countedFrame(rc::Engine& engine, Counted& counted) {
  const int64_t before = bench::allocationCount();
  engine.frame(kDt);
  const int64_t made = bench::allocationCount() - before;
  counted.allocations += made;
  counted.worst = std::max(counted.worst, made);
  ++counted.frames;
}

using bench::playWin;
using bench::shippedLevels;
using bench::winScenario;

enum class Steady { Headless, Drawn, AfterWin };

void BM_LevelSteadyFrameAllocations(benchmark::State& state, std::string level, Steady mode) {
  std::unique_ptr<BenchGame> game;
  Counted counted;
  int frames = 0;
  for (auto _ : state) {
    if (!game || frames == kReloadFrames) {
      state.PauseTiming();
      game.reset();
      game = std::make_unique<BenchGame>();
      if (mode == Steady::Drawn)
        game->engine->service<rc::Graphics>()->useRenderer(
            rc::makeSurfaceRenderer(1280, 720, rc::renderAssetsFor(*game->engine)));
      std::string error;
      if (mode == Steady::AfterWin ? !playWin(*game->engine, level, error) : !game->engine->loadSceneNow(level)) {
        state.SkipWithError(mode == Steady::AfterWin ? error.c_str() : "the level does not load");
        break;
      }
      for (int i = 0; i < kSettleFrames; ++i) game->engine->frame(kDt);
      frames = 0;
      state.ResumeTiming();
    }
    // With RICOCHET_ALLOC_BACKTRACE=1 each allocation of a counted frame prints where it came from.
    bench::AllocationTrace trace;
    countedFrame(*game->engine, counted);
    ++frames;
  }
  state.counters["allocs_per_frame"] = counted.frames ? static_cast<double>(counted.allocations) /
                                                            static_cast<double>(counted.frames)
                                                      : 0;
  state.counters["worst_frame_allocs"] = static_cast<double>(counted.worst);
  state.SetLabel(level + (mode == Steady::Drawn      ? " software renderer"
                          : mode == Steady::AfterWin ? " headless, after its win"
                                                     : " headless"));
}

// Each shipped level's win scenario (tests/scenarios/levelN-win.json) through the scenario runner with
// --timing, here with allocations counted: the trace's p50, p95 and worst frame, and allocations per frame over
// the whole win (the frames where things happen included: shots, hits, the completion panel).
void BM_ScenarioTiming(benchmark::State& state, std::string level) {
  std::string lower = level;
  lower[0] = 'l';
  const std::string file = std::string(RICOCHET_SOURCE_DIR) + "/tests/scenarios/" + lower + "-win.json";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  rc::app::RunOptions options;
  options.timing = true;
  nlohmann::json timing;
  for (auto _ : state) {
    rc::app::ScenarioOutcome out = rc::app::runScenario(text.str(), file, std::string(RICOCHET_SOURCE_DIR) + "/assets",
                                                        options);
    if (out.exitStatus != 0) {
      state.SkipWithError(out.message.c_str());
      return;
    }
    timing = nlohmann::json::parse(out.trace)["timing"];
  }
  state.counters["p50_ms"] = timing["p50Ms"].get<double>();
  state.counters["p95_ms"] = timing["p95Ms"].get<double>();
  state.counters["worst_ms"] = timing["worstMs"].get<double>();
  state.counters["allocs_per_frame"] = timing["allocationsPerFrame"].get<double>();
  state.counters["worst_frame_allocs"] = timing["worstFrameAllocations"].get<double>();
  state.SetLabel(level + " win scenario");
}

const bool kRegistered = [] {
  for (const std::string& level : shippedLevels()) {
    for (bool drawn : {false, true})
      benchmark::RegisterBenchmark(
          ("BM_LevelSteadyFrameAllocations/" + level + (drawn ? "/drawn" : "/headless")).c_str(),
          BM_LevelSteadyFrameAllocations, level, drawn ? Steady::Drawn : Steady::Headless)
          ->Unit(benchmark::kMicrosecond);
    if (!winScenario(level).empty())
      benchmark::RegisterBenchmark(("BM_LevelSteadyFrameAllocations/" + level + "/afterWin").c_str(),
                                   BM_LevelSteadyFrameAllocations, level, Steady::AfterWin)
          ->Unit(benchmark::kMicrosecond);
  }
  for (const std::string& level : shippedLevels()) {
    std::string lower = level;
    lower[0] = 'l';
    if (std::ifstream(std::string(RICOCHET_SOURCE_DIR) + "/tests/scenarios/" + lower + "-win.json"))
      benchmark::RegisterBenchmark(("BM_ScenarioTiming/" + level).c_str(), BM_ScenarioTiming, level)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  }
  return true;
}();

}  // namespace
