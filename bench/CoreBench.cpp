// The engine core: an update pass, finding by type among many objects, loading a large scene file.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/JsonValue.h"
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

// One object of n keys (64k keys is an 820 KB file): the items per second must not fall as n grows.
std::string wideObject(int64_t n) {
  std::string s = "{";
  for (int64_t i = 0; i < n; ++i) s += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  return s + "}";
}

void BM_ParseObjectOfManyKeys(benchmark::State& state) {
  const std::string text = wideObject(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(rc::parseJson(text, "wide.json"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseObjectOfManyKeys)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

// The library's own ordered parse of the same text, for comparison: a linear search per key.
void BM_ParseObjectOfManyKeysLibraryOrdered(benchmark::State& state) {
  const std::string text = wideObject(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseObjectOfManyKeysLibraryOrdered)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace
