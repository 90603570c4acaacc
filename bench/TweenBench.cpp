// The tween mover: the cost of one frame's advance with 1,000 moves running, spread over all 33 curves and the
// three loop modes (repeating and back-and-forth moves never end, once-moves are restarted as they land).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchGame.h"
#include "platform/fx/Easing.h"
#include "platform/fx/TweenSystem.h"

namespace {

void BM_TweenAdvance(benchmark::State& state) {
  BenchGame game;
  rc::Engine& e = *game.engine;
  e.loadSceneFromText(R"({"objects":[]})", "TweenBench");
  rc::TweenSystem* tweens = e.service<rc::TweenSystem>();
  if (!tweens) {
    state.SkipWithError("no tween service");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  std::vector<rc::SceneObject*> movers;
  auto start = [&](int i) {
    const rc::Ease curve = static_cast<rc::Ease>(i % rc::kEaseCount);
    const rc::TweenLoop loop = static_cast<rc::TweenLoop>(i % 3);
    tweens->moveTo(*movers[i], static_cast<float>(i % 17), static_cast<float>(i % 9), 0, i % 2 == 0, curve, loop,
                   0.5f + static_cast<float>(i % 7) * 0.25f);
  };
  for (int i = 0; i < n; ++i) {
    movers.push_back(&e.createObject("Mover"));
    start(i);
  }
  int frame = 0;
  for (auto _ : state) {
    tweens->advance(1.0f / 60);
    if (++frame % 30 == 0) {
      state.PauseTiming();
      for (int i = 0; i < n; ++i)
        if (!tweens->isMoving(*movers[i])) start(i);
      state.ResumeTiming();
    }
  }
  state.counters["active"] = tweens->activeCount();
  state.counters["tweens_per_s"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TweenAdvance)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
