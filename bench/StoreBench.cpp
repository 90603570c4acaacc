// The settings store on the main thread: what a frame that changed a setting pays for its commit, what a read
// costs, and opening a file of typical size at start-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark run, removed afterwards.
struct BenchDir {
  fs::path path;
  explicit BenchDir(const char* label) {
    static int counter = 0;
    path = fs::temp_directory_path() /
           ("rc-store-bench-" + std::string(label) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(path);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file() const { return (path / "settings.db").string(); }
};

void fill(rc::SettingsStore& store, int keys) {
  for (int i = 0; i < keys; ++i) store.setInt("Level" + std::to_string(i), 1);
  store.setInt("BGM_TYPE", 1);
  store.setInt("BGM_VOLUME_TYPE", 6);
  store.flush();
}

// One changed setting (a volume slider being dragged) and the end-of-frame commit that writes it.
void BM_SettingsWriteAndFrameCommit(benchmark::State& state) {
  BenchDir dir("commit");
  rc::Engine engine(rc::EngineConfig{.assetDir = dir.path.string(), .headless = true, .loadProject = false});
  auto& store = engine.addService(std::make_unique<rc::SettingsStore>(dir.file()));
  fill(store, 60);
  int volume = 0;
  for (auto _ : state) {
    store.setInt("BGM_VOLUME_TYPE", volume = (volume + 1) % 11);
    store.endFrame(engine);
  }
  if (store.pending()) state.SkipWithError("commit failed");
}
BENCHMARK(BM_SettingsWriteAndFrameCommit);

// A frame that changed nothing: what every frame pays.
void BM_SettingsFrameWithoutChanges(benchmark::State& state) {
  BenchDir dir("idle");
  rc::Engine engine(rc::EngineConfig{.assetDir = dir.path.string(), .headless = true, .loadProject = false});
  auto& store = engine.addService(std::make_unique<rc::SettingsStore>(dir.file()));
  fill(store, 60);
  for (auto _ : state) {
    store.setInt("BGM_VOLUME_TYPE", 6);  // the stored value again: no change
    store.endFrame(engine);
  }
}
BENCHMARK(BM_SettingsFrameWithoutChanges);

// A read, as the level grid does once per button.
void BM_SettingsRead(benchmark::State& state) {
  BenchDir dir("read");
  rc::SettingsStore store(dir.file());
  fill(store, 60);
  int i = 0;
  const std::string keys[] = {"Level7", "Level59", "BGM_VOLUME_TYPE", "missing"};
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt(keys[i++ & 3], -1));
}
BENCHMARK(BM_SettingsRead);

// Opening (check, schema, load) a file with `range(0)` keys: start-up cost.
void BM_SettingsOpen(benchmark::State& state) {
  BenchDir dir("open");
  {
    rc::SettingsStore store(dir.file());
    fill(store, static_cast<int>(state.range(0)));
  }
  for (auto _ : state) {
    rc::SettingsStore store(dir.file());
    benchmark::DoNotOptimize(store.values().size());
  }
}
BENCHMARK(BM_SettingsOpen)->Arg(60)->Arg(1000);

}  // namespace
