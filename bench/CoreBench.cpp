// The engine core: an update pass, finding by type among many objects, loading a large scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

class Counter : public rc::Component {
public:
  int ticks = 0;
  void update() override { ++ticks; }
};
class Needle : public rc::Component {};

std::unique_ptr<rc::Engine> makeEngine() {
  rc::Log::setStderr(false);
  rc::EngineConfig config;
  config.loadProject = false;
  auto e = std::make_unique<rc::Engine>(config);
  e->types().component<Counter>("Counter").field("ticks", &Counter::ticks);
  e->types().component<Needle>("Needle");
  return e;
}

// One frame over n components that each do a trivial update.
void BM_UpdatePass(benchmark::State& state) {
  auto e = makeEngine();
  for (int i = 0; i < state.range(0); ++i) e->createObject("C" + std::to_string(i)).addComponent<Counter>();
  e->frame(1.0f / 60);
  for (auto _ : state) e->frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdatePass)->Arg(1000)->Arg(10000);

// findObjectOfType with n other objects: must not grow with n.
void BM_FindByType(benchmark::State& state) {
  auto e = makeEngine();
  for (int i = 0; i < state.range(0); ++i) e->createObject("C" + std::to_string(i)).addComponent<Counter>();
  e->createObject("N").addComponent<Needle>();
  for (auto _ : state) benchmark::DoNotOptimize(e->findObjectOfType<Needle>());
}
BENCHMARK(BM_FindByType)->Arg(100)->Arg(10000);

// Reading, parsing and building a scene file of n objects with a component each.
void BM_LoadSceneFile(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("ricochet-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json") << R"({"scenes":[{"name":"Big","file":"scenes/Big.json"}]})";
  {
    std::ofstream scene(dir / "scenes/Big.json");
    scene << R"({"objects":[)";
    for (int i = 0; i < state.range(0); ++i)
      scene << (i ? "," : "") << R"({"name":"O)" << i << R"(","position":[)" << i % 40 << "," << i / 40
            << R"(,0],"components":[{"type":"Counter","ticks":)" << i << "}]}";
    scene << "]}";
  }
  rc::Log::setStderr(false);
  rc::EngineConfig config;
  config.assetDir = dir.string();
  rc::Engine e(config);
  e.types().component<Counter>("Counter").field("ticks", &Counter::ticks);
  for (auto _ : state) {
    if (!e.loadSceneNow("Big")) state.SkipWithError("load failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFile)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
