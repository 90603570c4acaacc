/*
 * Drives a headless engine frame by frame with seeded random input and gathers what happens into a
 * SoakReport. Each pass of the loop in run() first feeds the pointer, keys, host messages and
 * scene changes, then steps the engine once, then updates the counters. A log sink added before
 * the engine is built counts errors and warnings, and its totals are copied into the report at
 * progress calls and at the end. The scene-loaded handler keeps the list of operations that the
 * message step draws from. The engine is destroyed before the sink is removed, so what it logs
 * while shutting down still counts.
 */
#include "app/Soak.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

#include "app/ProgramSetup.h"
#include "app/ScratchFolder.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"
#include "platform/host/SimulatedHost.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Selectable.h"

namespace rc::app {

namespace {

// Counts the log's errors and warnings as they come (the game may log from other threads).
class CountingSink : public LogSink {
public:
  // The totals are atomic and can be read without the mutex, which guards only the two text lists.
  // Each list stops at 10 entries so that a long run with many errors keeps its memory bounded,
  // while the totals go on counting.
  void write(const LogEntry& entry) override {
    if (entry.level == LogLevel::Error) {
      ++errors;
      std::lock_guard<std::mutex> lock(mutex);
      if (first.size() < 10) first.push_back("frame " + std::to_string(frame.load()) + ": " + entry.text);
    } else if (entry.level == LogLevel::Warning) {
      ++warnings;
      std::lock_guard<std::mutex> lock(mutex);
      if (firstWarnings.size() < 10) firstWarnings.push_back("frame " + std::to_string(frame.load()) + ": " + entry.text);
    }
  }
  // run() sets frame before each step; it is still 0 while the engine is built and the first scene
  // loads, so those entries read "frame 0".
  std::atomic<int64_t> errors{0}, warnings{0}, frame{0};
  std::mutex mutex;
  std::vector<std::string> first, firstWarnings;
};

struct Operation {
  std::string object, method;
};

// Walks the object and its children depth first, adding one entry per message of each component's
// type and of the bases listed in that type. Components of unregistered types are skipped.
// Duplicates stay, so an operation found on two components is drawn twice as often. The list is
// only appended to; the caller clears it.
void operationsOf(Engine& engine, const SceneObject& o, std::vector<Operation>& out) {
  for (const auto& c : o.components()) {
    const TypeInfo* t = engine.types().typeOf(*c);
    if (!t) continue;
    std::vector<const TypeInfo*> chain{t};
    for (const auto& base : t->bases)
      if (const TypeInfo* b = engine.types().find(base)) chain.push_back(b);
    for (const TypeInfo* type : chain)
      for (const auto& m : type->messages) out.push_back({o.name(), m.name});
  }
  for (const auto& child : o.children()) operationsOf(engine, *child, out);
}

}  // namespace

Soak::Soak(std::string assetDir, uint64_t seed) : assetDir_(std::move(assetDir)), random_(seed) {}

// The second number in statm is resident pages, so it is scaled by the page size: 500 pages of
// 4096 bytes give 500 * 4 = 2000 KiB. Text that does not parse also gives 0.
long Soak::residentKb() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long size = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

SoakReport Soak::run(int64_t frames, void (*progress)(const SoakReport&)) {
  SoakReport report;
  // The state lives in the member, so a second run() on the same object continues the sequence
  // instead of repeating it.
  auto rnd = [this] {  // splitmix64
    uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  // The top 53 bits scaled by 2^-53 give a double from 0 up to but not including 1, so chance(0)
  // is never true and chance(1) always is.
  auto chance = [&](double p) { return static_cast<double>(rnd() >> 11) * 0x1.0p-53 < p; };
  auto below = [&](uint64_t n) { return n ? rnd() % n : 0; };

  ScratchFolder folder("soak");  // removed when the soak ends, after the engine
  PlatformOptions options;
  options.settingsPath = folder.file("settings.db");
  auto log = std::make_shared<CountingSink>();
  Log::addSink(log);
  std::unique_ptr<Engine> engine = makeEngine(assetDir_, true, {1280, 720}, options);
  auto* hostService = engine->service<HostService>();
  auto host = std::make_unique<SimulatedHost>(SimulatedHostConfig::defaults());
  // The host service takes ownership below; this pointer is how the loop still reaches the
  // recorded calls, and it is last used before the engine is reset.
  SimulatedHost* simulated = host.get();
  hostService->setHost(std::move(host));

  std::vector<Operation> operations;
  // Connected before the first load so that this load is counted too. The list is rebuilt from all
  // current roots and holds names, not pointers that a later load could leave dangling.
  engine->sceneLoaded.connect([&](const std::string& name, int) {
    ++report.sceneLoads;
    ++report.loadsByScene[name];
    operations.clear();
    for (SceneObject* root : engine->roots(FindScope::All)) operationsOf(*engine, *root, operations);
  });
  const int sceneCount = static_cast<int>(engine->project().scenes.size());
  // The count is tested first, so scene(0) is not touched in a project without scenes.
  if (sceneCount == 0 || !engine->loadSceneNow(engine->project().scene(0)->name)) {
    // The extra one makes the report show a failure even when the failed load logged nothing.
    report.errors = log->errors + 1;
    report.firstErrors.push_back("the first scene does not load");
    Log::removeSink(log);
    return report;
  }
  report.rssStartKb = residentKb();

  static const char* const kKeys[] = {"A", "N", "O", "V", "T", "I", "Space", "Escape", "Return", "Left", "Right"};
  static const char* const kValues[] = {"", "0", "1", "-1", "ShowVideo", "RewardCallBack", "2147483647", "x y"};
  Input& input = engine->input();
  const Vec2 screen = engine->screenSize();
  bool down = false;
  Vec2 at{0, 0};
  int64_t releaseClickAt = -1;
  Vec2 clickAt{0, 0};
  std::vector<std::pair<int64_t, std::string>> heldKeys;  // release frame, key
  // 600 plus 0 to 2399 is frame 600 to 2999, which at 60 steps a second is 10 to just under 50
  // seconds.
  int64_t nextLoad = 600 + static_cast<int64_t>(below(2400));
  // For fewer than 5 frames the division gives 0, which no frame matches; the minimum of 1 still
  // gets a warm sample.
  const int64_t warmUntil = std::max<int64_t>(1, frames / 5);

  for (int64_t f = 1; f <= frames; ++f) {
    log->frame = f;
    // The pointer: a press (anywhere, or on a widget), drags while held, a release.
    if (f == releaseClickAt) {
      input.pointerUp(clickAt);
      releaseClickAt = -1;
    } else if (down) {
      if (chance(0.3)) {
        // Each axis moves by -40 to 40 and stays on the screen: from x = 10 a step of -40 gives
        // -30, clamped to 0.
        at = {std::clamp(at.x + static_cast<float>(below(81)) - 40, 0.f, screen.x),
              std::clamp(at.y + static_cast<float>(below(81)) - 40, 0.f, screen.y)};
        input.pointerMove(at);
        ++report.drags;
      }
      if (chance(0.08)) {
        input.pointerUp(at);
        down = false;
      }
    } else if (releaseClickAt < 0 && chance(0.03)) {
      at = {static_cast<float>(below(static_cast<uint64_t>(screen.x))), static_cast<float>(below(static_cast<uint64_t>(screen.y)))};
      input.pointerDown(at);
      down = true;
      ++report.presses;
    } else if (releaseClickAt < 0 && chance(0.01)) {
      std::vector<Selectable*> widgets = engine->findObjectsOfType<Selectable>(FindScope::All);
      // Noted at each click attempt, not each frame, so a widget that comes and goes between
      // attempts is not listed.
      for (Selectable* w : widgets) report.widgetsSeen.insert(w->object().name());
      if (!widgets.empty()) {
        Selectable* w = widgets[below(widgets.size())];
        Rect r = LayoutRect::screenRectOf(w->object());
        clickAt = {r.x + r.w / 2, r.y + r.h / 2};
        input.pointerDown(clickAt);
        // The release follows on the next frame at the stored point, even if the widget has moved
        // by then.
        releaseClickAt = f + 1;
        report.widgetsClicked.insert(w->object().name());
        ++report.clicks;
      }
    }
    // Keys: held for a while, sometimes two at once (the ad shortcuts).
    if (chance(0.005)) {
      std::string key = kKeys[below(std::size(kKeys))];
      input.keyDown(key);
      // The release falls 1 to 90 frames later, never in the frame of the press, so the engine
      // steps at least once with the key down.
      heldKeys.emplace_back(f + 1 + static_cast<int64_t>(below(90)), key);
      ++report.keys;
    }
    for (auto it = heldKeys.begin(); it != heldKeys.end();) {
      if (it->first == f) {
        input.keyUp(it->second);
        it = heldKeys.erase(it);
      } else {
        ++it;
      }
    }
    // Inbound host messages to the registered operations of the scene.
    if (!operations.empty() && chance(0.003)) {
      const Operation& op = operations[below(operations.size())];
      hostService->inbox().post(op.object, op.method, kValues[below(std::size(kValues))]);
      ++report.messages;
    }
    if (f == nextLoad) {
      engine->loadScene(static_cast<int>(below(static_cast<uint64_t>(sceneCount))));
      nextLoad = f + 600 + static_cast<int64_t>(below(2400));
    }
    // An exception that leaves a frame is counted as an error and play goes on with the next
    // frame.
    try {
      engine->frame(1.0f / 60);
    } catch (const std::exception& e) {
      ++log->errors;
      std::lock_guard<std::mutex> lock(log->mutex);
      if (log->first.size() < 10) log->first.push_back("frame " + std::to_string(f) + ": exception: " + e.what());
    }
    // Calls recorded by the simulated host would grow without end over a long soak: count and drop them.
    if (simulated->calls().size() > 1000) {
      report.hostCalls += static_cast<int64_t>(simulated->calls().size());
      simulated->clearCalls();
    }
    ++report.framesByScene[engine->activeSceneName()];
    if (engine->clock().timeScale() == 0) ++report.framesFrozen;
    if (f == warmUntil) report.rssWarmKb = residentKb();
    report.frames = f;
    if (progress && f % 100000 == 0) {
      report.errors = log->errors;
      report.warnings = log->warnings;
      report.rssEndKb = residentKb();
      progress(report);
    }
  }
  // Adds the calls recorded since the last time the list was cleared.
  report.hostCalls += static_cast<int64_t>(simulated->calls().size());
  report.rssEndKb = residentKb();
  engine.reset();
  Log::removeSink(log);
  report.errors = log->errors;
  report.warnings = log->warnings;
  std::lock_guard<std::mutex> lock(log->mutex);
  report.firstErrors = log->first;
  report.firstWarnings = log->firstWarnings;
  return report;
}

}  // namespace rc::app
