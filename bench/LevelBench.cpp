// The shipped levels headless (components and physics, no window, no audio): the cost of one frame of each,
// and how much game time a level simulates per second of wall time while it is played to its win.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "game/core/GameManager.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct Shot {
  int frame;         // pointer down on this frame, up two frames later
  float aimX, aimY;  // world units
};
struct Level {
  const char* name;
  std::vector<Shot> shots;  // the documented winning shots (docs/levels.md, docs/levels/LevelN.md)
  int frames = 300;         // how long the win is played (game time = frames / 60 s)
};
const Level kLevels[] = {{"Level1", {{20, 4.5f, -0.9f}}},
                         {"Level2", {{20, -1.5f, 3.1f}}},
                         {"Level3", {{20, -2.2f, -2.9f}}},
                         {"Level4", {{20, 2.5f, 2.9f}}},
                         {"Level5", {{20, 3.2f, 1.7f}}},
                         {"Level17", {{20, 1.3f, -0.5f}}},
                         {"Level18", {{20, -3.3f, 3.4f}, {250, 6.5f, -2.2f}}, 360},
                         {"Level19", {{20, -1, 2.5f}, {60, 6, -2.2f}}},
                         {"Level20", {{20, 2.2f, 1.2f}}},
                         {"Level21", {{20, -3.2f, 0.1f}}},
                         {"Level22", {{20, -8.3f, 0.85f}, {280, 7.5f, -2.1f}}, 360},
                         {"Level23", {{20, -2.5f, 2.5f}}},
                         {"Level24", {{74, 5.0f, -2.0f}}},
                         {"Level25", {{20, 5.5f, -2.0f}}},
                         {"Level26", {{138, -3.0f, 3.0f}}}};
constexpr int kLevelCount = static_cast<int>(std::size(kLevels));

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
  const Level& level = kLevels[state.range(0)];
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
BENCHMARK(BM_LevelFrame)->DenseRange(0, kLevelCount - 1)->Unit(benchmark::kMicrosecond);

// The level played to its win with the documented shots, for 5 s of game time (300 frames; 6 s for the
// levels whose second shot waits for the level to move): the counter game_s_per_s is the game seconds
// simulated per wall-clock second (loading is not counted).
void BM_LevelPlayedToItsWin(benchmark::State& state) {
  const Level& level = kLevels[state.range(0)];
  const int frameCount = level.frames;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>(level.name);
    if (!w->loaded) {
      state.SkipWithError("the level does not load");
      break;
    }
    rc::Input& input = w->engine->input();
    state.ResumeTiming();
    for (int f = 1; f <= frameCount; ++f) {
      for (const Shot& shot : level.shots) {
        const rc::Vec2 aim = World::screenOf(shot.aimX, shot.aimY);
        if (f == shot.frame) input.pointerDown(aim);
        if (f == shot.frame + 2) input.pointerUp(aim);
      }
      w->engine->frame(kDt);
    }
    state.PauseTiming();
    GameManager* gm = w->engine->findObjectOfType<GameManager>();
    if (!gm || gm->StickManCount != 0) state.SkipWithError("the documented shots did not win the level");
    w.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_s"] = benchmark::Counter(frameCount * kDt * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
  state.SetLabel(level.name);
}
BENCHMARK(BM_LevelPlayedToItsWin)->DenseRange(0, kLevelCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace
