#pragma once
// Private to platform/core: the records the engine keeps between frames (routines, delayed calls, the pending
// scene load), the constants shared by the engine's sources and the guard around every call into game code.
// Only the engine's own .cpp files include this.
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"

namespace rc {

namespace engine_detail {
constexpr double kTimeEpsilon = 1e-6;  // frame times accumulate rounding; a wait of 0.5 s must end on time
constexpr int kMaxFixedStepsPerFrame = 8;

inline bool passOrder(const Component* a, const Component* b) {
  if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
  return a->sequence() < b->sequence();
}

// The engine Engine::current() answers with. One for the process: engines run on the main thread only (the
// solver runs its worlds in processes of their own).
inline Engine*& currentEngine() {
  static Engine* engine = nullptr;
  return engine;
}

// Every engine of the process that exists, in construction order.
inline std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace engine_detail

struct Engine::RoutineEntry {
  RoutineId id = 0;
  Component* owner = nullptr;
  std::weak_ptr<char> ownerLife;
  Routine routine;
  uint64_t suspendedFrame = 0;
  double dueGame = 0;
  double dueReal = 0;
  bool running = false;
  bool stopped = false;
};

struct Engine::DelayedCall {
  const Component* owner = nullptr;  // null for engine-owned calls (timed destroys)
  std::weak_ptr<char> life;
  double due = 0;
  uint64_t sequence = 0;
  std::function<void()> fn;
  std::string name;
  bool cancelled = false;
};

struct Engine::PendingLoad {
  int buildIndex = -1;
  std::shared_ptr<AsyncLoad> async;  // null for a plain load
  std::thread worker;
  std::atomic<bool> ready{false};
  uint64_t readyFrame = 0;  // the frame whose end first saw the background work finished
  Value document;
  std::unique_ptr<Scene> built;  // a scene built already (loadSceneNow, loadSceneFromText during a frame)
  std::string error;
  ~PendingLoad() {
    if (worker.joinable()) worker.join();
  }
};

template <class F>
bool Engine::guarded(const Component& c, const char* hook, F&& call) {
  return HookGuard::run(&c, hook, std::forward<F>(call));
}

// Marks the engine as inside a frame for as long as it lives, so that nothing escaping a step can leave the
// engine refusing every later frame.
class Engine::FrameScope {
public:
  explicit FrameScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FrameScope() { flag_ = false; }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;

private:
  bool& flag_;
};

}  // namespace rc
