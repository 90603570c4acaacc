// The shipped levels headless (components and physics, no window, no audio): the cost of one frame of each,
// and how much game time a level simulates per second of wall time while it is played to its win.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/BenchGame.h"
#include "game/core/GameManager.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct Level {
  const char* name;
  float aimX, aimY;    // the documented winning aim point (docs/levels.md, docs/levels/), world units
  int fireFrame = 22;  // the frame of the release (the press two frames before)
};
const Level kLevels[] = {{"Level1", 4.5f, -0.9f},  {"Level2", -1.5f, 3.1f},      {"Level3", -2.2f, -2.9f},
                         {"Level4", 2.5f, 2.9f},   {"Level5", 3.2f, 1.7f},       {"Level23", -2.5f, 2.5f},
                         {"Level24", 5.0f, -2.0f, 76}, {"Level25", 5.5f, -2.0f}, {"Level26", -3.0f, 3.0f, 140}};
constexpr int kLevelCount = static_cast<int>(sizeof kLevels / sizeof kLevels[0]);

struct World : BenchGame {
  explicit World(const char* scene) { loaded = engine->loadSceneNow(scene); }
  // The camera of every level: (0, 0, -10), orthographic size 5 on 1280 × 720, so 72 px per unit.
  static rc::Vec2 screenOf(float x, float y) { return {640 + 72 * x, 360 + 72 * y}; }
  bool loaded = false;
};

// One frame of a level in play: loaded and settled for half a second, no touch. The level is loaded again
// every 10 s of game time so that the frames measured stay those of a level being played, not of one long
// lost (Level4's walker reaches its friend after about 5 s).
void BM_LevelFrame(benchmark::State& state) {
  const Level& level = kLevels[state.range(0) - 1];
  std::unique_ptr<World> w;
  int frames = 0;
  for (auto _ : state) {
    if (!w || frames == 600) {
      state.PauseTiming();
      w.reset();
      w = std::make_unique<World>(level.name);
      if (!w->loaded) {
        state.SkipWithError("the level does not load");
        break;
      }
      for (int i = 0; i < 30; ++i) w->engine->frame(kDt);
      frames = 0;
      state.ResumeTiming();
    }
    w->engine->frame(kDt);
    ++frames;
  }
  state.SetLabel(level.name);
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, kLevelCount)->Unit(benchmark::kMicrosecond);

// The level played to its win with the documented shot (at its documented frame), for 5 s of game time (300 frames): the counter
// game_s_per_s is the game seconds simulated per wall-clock second (loading is not counted).
void BM_LevelPlayedToItsWin(benchmark::State& state) {
  const Level& level = kLevels[state.range(0) - 1];
  constexpr int kFrames = 300;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>(level.name);
    if (!w->loaded) {
      state.SkipWithError("the level does not load");
      break;
    }
    rc::Input& input = w->engine->input();
    const rc::Vec2 aim = World::screenOf(level.aimX, level.aimY);
    state.ResumeTiming();
    for (int f = 1; f <= kFrames; ++f) {
      if (f == level.fireFrame - 2) input.pointerDown(aim);
      if (f == level.fireFrame) input.pointerUp(aim);
      w->engine->frame(kDt);
    }
    state.PauseTiming();
    GameManager* gm = w->engine->findObjectOfType<GameManager>();
    if (!gm || gm->StickManCount != 0) state.SkipWithError("the documented shot did not win the level");
    w.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_s"] =
      benchmark::Counter(kFrames * kDt * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(level.name);
}
BENCHMARK(BM_LevelPlayedToItsWin)->DenseRange(1, kLevelCount)->Unit(benchmark::kMillisecond);

}  // namespace
