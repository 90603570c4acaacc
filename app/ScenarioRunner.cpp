#include "app/ScenarioRunner.h"

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>

#include "app/ProgramSetup.h"
#include "app/Scenario.h"
#include "app/ScratchFolder.h"
#include "app/TraceParts.h"
#include "app/WatchedValue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace rc::app {

namespace {

using json = nlohmann::ordered_json;

// Log entries with the frame they were written in.
class FrameLogSink : public LogSink {
public:
  // A null engine is allowed and files each entry under frame 0; runScenario needs that while the
  // engine is still being made.
  explicit FrameLogSink(const Engine* engine) : engine_(engine) {}
  void write(const LogEntry& entry) override {
    // Lets entries be appended from more than one thread.
    std::lock_guard lock(mutex_);
    entries.push_back({engine_ ? engine_->frameCount() : 0, entry.text});
  }
  std::vector<std::pair<uint64_t, std::string>> entries;

private:
  // Not owned. The sink has to be taken off the log before this engine is destroyed, because write
  // asks it for the frame count.
  const Engine* engine_;
  std::mutex mutex_;
};

// One run: its engine, the engine's log and what the trace gathers while the scenario plays. The members are
// declared so that the engine goes before its log and its settings folder.
struct Run {
  // Every run starts from a fresh settings file of its own, holding only the scenario's settings.
  ScratchFolder folder{"run"};
  std::shared_ptr<FrameLogSink> log = std::make_shared<FrameLogSink>(nullptr);
  std::unique_ptr<Engine> engine;
  json scenes = json::array();
  std::vector<std::string> errors;
  std::vector<double> frameMs;
  std::vector<int64_t> frameAllocations;
};

// The assets folder, when there is one and its project can be used; else `out` says why.
bool findAssets(const std::string& given, std::string& assetDir, ScenarioOutcome& out) {
  assetDir = findAssetDir(given);
  if (assetDir.empty()) {
    out.exitStatus = kExitFailure;
    out.message = noAssetsMessage(given);
    return false;
  }
  if (Result<std::string> checked = checkLevel(assetDir, {}); !checked) {
    out.exitStatus = kExitFailure;  // a bad project file, which the engine would only log
    out.message = checked.error().text();
    return false;
  }
  return true;
}

// The headless engine, its log listened to from its making on (the entries made before it existed count as
// frame 0).
bool openEngine(Run& run, const std::string& assetDir, ScenarioOutcome& out) {
  PlatformOptions options;
  options.settingsPath = run.folder.file("settings.db");
  Log::addSink(run.log);
  try {
    run.engine = makeEngine(assetDir, true, {1280, 720}, options);
  } catch (const std::exception& e) {
    Log::removeSink(run.log);
    out.exitStatus = kExitFailure;
    out.message = e.what();
    return false;
  }
  Log::removeSink(run.log);
  auto framed = std::make_shared<FrameLogSink>(run.engine.get());
  framed->entries = run.log->entries;
  run.log = framed;
  Log::addSink(run.log);
  return true;
}

// The scenario's first scene, loaded, with every later load noted for the trace; else `out` says why.
bool loadFirstScene(Run& run, ScenarioPlayback& playback, const std::string& source, ScenarioOutcome& out) {
  Engine& engine = *run.engine;
  engine.sceneLoaded.connect([&run](const std::string& name, int index) {
    run.scenes.push_back({{"frame", run.engine->frameCount()}, {"name", name}, {"index", index}});
  });
  Result<std::string> start = playback.startScene(engine);
  const std::string scene = start ? *start : std::string();
  if (!scene.empty() && engine.project().sceneIndex(scene) >= 0 && engine.loadSceneNow(scene)) return true;
  Log::removeSink(run.log);
  // A scene name the build list lacks is the usage error of every command; anything else is the file's fault.
  const Scenario& sc = playback.scenario();
  const bool unknown = sc.sceneByName && engine.project().sceneIndex(sc.scene) < 0;
  out.exitStatus = unknown ? kExitUsage : kExitFailure;
  Error failed = start ? Error("scene '" + scene + "' could not be loaded") : start.error();
  out.message = failed.inFile(source).text();
  for (auto& [f, t] : run.log->entries) out.message += "\n  " + t;
  return false;
}

// Every frame of the scenario, each timed (and its allocations counted, where they are) when `timing` is set.
void play(Run& run, ScenarioPlayback& playback, bool timing) {
  const int frames = playback.frames();
  if (timing) {
    run.frameMs.reserve(static_cast<size_t>(frames));
    if (allocationsCounted()) run.frameAllocations.reserve(static_cast<size_t>(frames));
  }
  for (int frame = 1; frame <= frames; ++frame) {
    playback.beforeFrame(*run.engine, frame, run.errors);
    if (!timing) {
      run.engine->frame(playback.frameTime(frame));
      continue;
    }
    const int64_t allocatedBefore = allocationCount();
    const auto start = std::chrono::steady_clock::now();
    run.engine->frame(playback.frameTime(frame));
    const auto end = std::chrono::steady_clock::now();
    if (allocationsCounted()) run.frameAllocations.push_back(allocationCount() - allocatedBefore);
    run.frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  playback.finish(run.errors);
}

// The trace of a run that has played, in the order docs/scenario-runner.md lists its entries.
json traceOf(Run& run, const Scenario& sc, bool timing) {
  Engine& engine = *run.engine;
  json trace = json::object();
  trace["frames"] = sc.frames;
  json logs = json::array();
  for (auto& [f, t] : run.log->entries) logs.push_back({{"frame", f}, {"text", t}});
  trace["log"] = logs;
  trace["host"] = hostCallsJson(engine);
  trace["scenes"] = run.scenes;
  json settings = json::object();
  if (auto* store = engine.service<SettingsStore>())
    for (const auto& [k, v] : store->values()) settings[k] = v;
  trace["settings"] = settings;
  json watch = json::object();
  for (const auto& w : sc.watch) watch[w] = readWatch(engine, w, run.errors);
  trace["watch"] = watch;
  if (sc.bodies) trace["bodies"] = bodiesJson(engine);
  if (sc.hasFinal || sc.hasFinalHost) {
    std::vector<std::string> diff;
    if (sc.hasFinal) diff = bodyDifferences(sc.finalBodies, trace["bodies"]);
    if (sc.hasFinalHost)
      for (std::string& d : hostDifferences(sc.finalHost, trace["host"])) diff.push_back(std::move(d));
    trace["replay"] = {{"matches", diff.empty()}, {"differences", diff}};
  }
  if (timing) trace["timing"] = timingJson(run.frameMs, run.frameAllocations);
  trace["errors"] = run.errors;
  return trace;
}

}  // namespace

ScenarioOutcome runScenario(const std::string& scenarioJson, const std::string& source, const std::string& given,
                            const RunOptions& runOptions) {
  ScenarioOutcome out;
  Result<std::unique_ptr<ScenarioPlayback>> parsed = ScenarioPlayback::parse(scenarioJson, source);
  if (!parsed) {
    out.exitStatus = kExitFailure;
    out.message = parsed.error().text();
    return out;
  }
  std::unique_ptr<ScenarioPlayback> playback = std::move(*parsed);
  std::string assetDir;
  if (!findAssets(given, assetDir, out)) return out;
  Run run;
  if (!openEngine(run, assetDir, out)) return out;
  playback->prepare(*run.engine);
  if (!loadFirstScene(run, *playback, source, out)) return out;
  play(run, *playback, runOptions.timing);
  json trace = traceOf(run, playback->scenario(), runOptions.timing);
  Log::removeSink(run.log);
  run.engine.reset();
  out.trace = trace.dump(2);
  return out;
}

}  // namespace rc::app
