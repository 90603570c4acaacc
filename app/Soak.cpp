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
  void write(const LogEntry& entry) override {
    if (entry.level == LogLevel::Error) {
      ++errors;
      std::lock_guard<std::mutex> lock(mutex);
      if (first.size() < 10) first.push_back("frame " + std::to_string(frame.load()) + ": " + entry.text);
    } else if (entry.level == LogLevel::Warning) {
      ++warnings;
      std::lock_guard<std::mutex> lock(mutex);
      if (firstWarnings.size() < 10)
        firstWarnings.push_back("frame " + std::to_string(frame.load()) + ": " + entry.text);
    }
  }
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

// One soak's play: the engine on its simulated host, the random input it is fed and what it counts. The steps
// of a frame draw from the soak's random source in a fixed order, so that a seed replays the same soak.
class SoakPlay {
public:
  SoakPlay(const std::string& assetDir, uint64_t& random) : random_(random) {
    options_.settingsPath = folder_.file("settings.db");
    Log::addSink(log_);
    engine_ = makeEngine(assetDir, true, {1280, 720}, options_);
    hostService_ = engine_->service<HostService>();
    auto host = std::make_unique<SimulatedHost>(SimulatedHostConfig::defaults());
    simulated_ = host.get();
    hostService_->setHost(std::move(host));
  }

  // Loads the project's first scene; false (with the report saying so) when it does not load.
  bool start();
  // One frame of random input and play; `progress` is told every 100000 frames.
  void frame(int64_t f, int64_t warmUntil, void (*progress)(const SoakReport&));
  // The report, with the engine gone and the log no longer listened to.
  SoakReport finish();
  // The report when the first scene did not load.
  SoakReport failedStart() {
    report_.errors = log_->errors + 1;
    report_.firstErrors.push_back("the first scene does not load");
    Log::removeSink(log_);
    return report_;
  }

private:
  uint64_t rnd() {  // splitmix64
    uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  bool chance(double p) { return static_cast<double>(rnd() >> 11) * 0x1.0p-53 < p; }
  uint64_t below(uint64_t n) { return n ? rnd() % n : 0; }

  void pointer(int64_t f);
  void clickWidget(int64_t f);
  void keys(int64_t f);
  void message();
  void play(int64_t f);
  void count(int64_t f, int64_t warmUntil, void (*progress)(const SoakReport&));

  uint64_t& random_;
  SoakReport report_;
  ScratchFolder folder_{"soak"};  // removed when the soak ends, after the engine
  PlatformOptions options_;
  std::shared_ptr<CountingSink> log_ = std::make_shared<CountingSink>();
  std::unique_ptr<Engine> engine_;
  HostService* hostService_ = nullptr;
  SimulatedHost* simulated_ = nullptr;
  std::vector<Operation> operations_;
  int sceneCount_ = 0;
  Vec2 screen_{0, 0};
  bool down_ = false;
  Vec2 at_{0, 0};
  int64_t releaseClickAt_ = -1;
  Vec2 clickAt_{0, 0};
  std::vector<std::pair<int64_t, std::string>> heldKeys_;  // release frame, key
  int64_t nextLoad_ = 0;
};

const char* const kKeys[] = {"A", "N", "O", "V", "T", "I", "Space", "Escape", "Return", "Left", "Right"};
const char* const kValues[] = {"", "0", "1", "-1", "ShowVideo", "RewardCallBack", "2147483647", "x y"};

bool SoakPlay::start() {
  engine_->sceneLoaded.connect([this](const std::string& name, int) {
    ++report_.sceneLoads;
    ++report_.loadsByScene[name];
    operations_.clear();
    for (SceneObject* root : engine_->roots(FindScope::All)) operationsOf(*engine_, *root, operations_);
  });
  sceneCount_ = static_cast<int>(engine_->project().scenes.size());
  if (sceneCount_ == 0 || !engine_->loadSceneNow(engine_->project().scene(0)->name)) return false;
  report_.rssStartKb = Soak::residentKb();
  screen_ = engine_->screenSize();
  nextLoad_ = 600 + static_cast<int64_t>(below(2400));
  return true;
}

void SoakPlay::frame(int64_t f, int64_t warmUntil, void (*progress)(const SoakReport&)) {
  log_->frame = f;
  pointer(f);
  keys(f);
  message();
  play(f);
  count(f, warmUntil, progress);
}

// The pointer: a press (anywhere, or on a widget), drags while held, a release.
void SoakPlay::pointer(int64_t f) {
  Input& input = engine_->input();
  if (f == releaseClickAt_) {
    input.pointerUp(clickAt_);
    releaseClickAt_ = -1;
  } else if (down_) {
    if (chance(0.3)) {
      at_ = {std::clamp(at_.x + static_cast<float>(below(81)) - 40, 0.f, screen_.x),
             std::clamp(at_.y + static_cast<float>(below(81)) - 40, 0.f, screen_.y)};
      input.pointerMove(at_);
      ++report_.drags;
    }
    if (chance(0.08)) {
      input.pointerUp(at_);
      down_ = false;
    }
  } else if (releaseClickAt_ < 0 && chance(0.03)) {
    at_ = {static_cast<float>(below(static_cast<uint64_t>(screen_.x))),
           static_cast<float>(below(static_cast<uint64_t>(screen_.y)))};
    input.pointerDown(at_);
    down_ = true;
    ++report_.presses;
  } else if (releaseClickAt_ < 0 && chance(0.01)) {
    clickWidget(f);
  }
}

// A press on the centre of a random active widget, released at the next frame.
void SoakPlay::clickWidget(int64_t f) {
  std::vector<Selectable*> widgets = engine_->findObjectsOfType<Selectable>(FindScope::All);
  for (Selectable* w : widgets) report_.widgetsSeen.insert(w->object().name());
  if (widgets.empty()) return;
  Selectable* w = widgets[below(widgets.size())];
  Rect r = LayoutRect::screenRectOf(w->object());
  clickAt_ = {r.x + r.w / 2, r.y + r.h / 2};
  engine_->input().pointerDown(clickAt_);
  releaseClickAt_ = f + 1;
  report_.widgetsClicked.insert(w->object().name());
  ++report_.clicks;
}

// Keys: held for a while, sometimes two at once (the ad shortcuts).
void SoakPlay::keys(int64_t f) {
  Input& input = engine_->input();
  if (chance(0.005)) {
    std::string key = kKeys[below(std::size(kKeys))];
    input.keyDown(key);
    heldKeys_.emplace_back(f + 1 + static_cast<int64_t>(below(90)), key);
    ++report_.keys;
  }
  for (auto it = heldKeys_.begin(); it != heldKeys_.end();) {
    if (it->first == f) {
      input.keyUp(it->second);
      it = heldKeys_.erase(it);
    } else {
      ++it;
    }
  }
}

// Inbound host messages to the registered operations of the scene.
void SoakPlay::message() {
  if (operations_.empty() || !chance(0.003)) return;
  const Operation& op = operations_[below(operations_.size())];
  hostService_->inbox().post(op.object, op.method, kValues[below(std::size(kValues))]);
  ++report_.messages;
}

// A random scene now and then, and the frame itself, whatever escapes it counted as an error.
void SoakPlay::play(int64_t f) {
  if (f == nextLoad_) {
    engine_->loadScene(static_cast<int>(below(static_cast<uint64_t>(sceneCount_))));
    nextLoad_ = f + 600 + static_cast<int64_t>(below(2400));
  }
  try {
    engine_->frame(1.0f / 60);
  } catch (const std::exception& e) {
    ++log_->errors;
    std::lock_guard<std::mutex> lock(log_->mutex);
    if (log_->first.size() < 10) log_->first.push_back("frame " + std::to_string(f) + ": exception: " + e.what());
  }
}

void SoakPlay::count(int64_t f, int64_t warmUntil, void (*progress)(const SoakReport&)) {
  // Calls recorded by the simulated host would grow without end over a long soak: count and drop them.
  if (simulated_->calls().size() > 1000) {
    report_.hostCalls += static_cast<int64_t>(simulated_->calls().size());
    simulated_->clearCalls();
  }
  ++report_.framesByScene[engine_->activeSceneName()];
  if (engine_->clock().timeScale() == 0) ++report_.framesFrozen;
  if (f == warmUntil) report_.rssWarmKb = Soak::residentKb();
  report_.frames = f;
  if (progress && f % 100000 == 0) {
    report_.errors = log_->errors;
    report_.warnings = log_->warnings;
    report_.rssEndKb = Soak::residentKb();
    progress(report_);
  }
}

SoakReport SoakPlay::finish() {
  report_.hostCalls += static_cast<int64_t>(simulated_->calls().size());
  report_.rssEndKb = Soak::residentKb();
  engine_.reset();
  Log::removeSink(log_);
  report_.errors = log_->errors;
  report_.warnings = log_->warnings;
  std::lock_guard<std::mutex> lock(log_->mutex);
  report_.firstErrors = log_->first;
  report_.firstWarnings = log_->firstWarnings;
  return report_;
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
  SoakPlay play(assetDir_, random_);
  if (!play.start()) return play.failedStart();
  const int64_t warmUntil = std::max<int64_t>(1, frames / 5);
  for (int64_t f = 1; f <= frames; ++f) play.frame(f, warmUntil, progress);
  return play.finish();
}

}  // namespace rc::app
