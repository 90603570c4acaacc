// Engine: the frame loop and its passes.
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include "platform/core/EngineDetail.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace rc {

using namespace engine_detail;

// ---------------------------------------------------------------------------------------------------------
// The frame. Everything a frame does happens here, in this order:
//
//  1. Read input. Pointer and key events that arrived since the last frame are latched, so every component
//     sees the same pressed/released state during the whole frame.
//  2. Deliver inbound host messages. The host answers on its own threads; answers are handed to components
//     here on the main thread, before any update, so a reward granted by the host is visible to this frame.
//  3. Run pending starts, so start() precedes a component's first fixedUpdate or update.
//  4. Fixed steps, while the accumulator of scaled time holds one: every fixedUpdate, then the physics
//     service syncs moved placements, steps the world, copies poses back and dispatches the step's contacts.
//     A time scale of 0 adds nothing to the accumulator, so physics and fixedUpdate freeze with game time.
//  5. Every update.
//  6. Routines and delayed calls that are due. After update, so a routine sees this frame's state.
//  7. Every lateUpdate (cameras and followers act on final positions).
//  8. Tweens, the fade and particles (services' animate).
//  9. Draw.
// 10. End of frame: pending destroys (onDisable, onDestroy, children first), then a requested scene load,
//     then destroys requested by the load's callbacks. Deleting last means nothing processed this frame finds
//     a half-removed object.
// 11. Services' endFrame: the settings store commits what was set during the frame.
//
// New components join the passes at the next pass boundary; destroyed ones are skipped at once and removed
// in step 10.
// ---------------------------------------------------------------------------------------------------------
void Engine::frame(float realDelta) {
  if (inFrame_) {
    Log::error("Engine::frame called from inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  currentEngine() = this;

  float unscaled = std::clamp(realDelta, 0.0f, Clock::kMaxDeltaTime);
  clock_.unscaledDeltaTime_ = unscaled;
  clock_.realTime_ += realDelta > 0 ? realDelta : 0;
  clock_.deltaTime_ = unscaled * clock_.timeScale_;
  clock_.time_ += clock_.deltaTime_;
  ++clock_.frameCount_;

  input_.latch();                                                          // 1
  for (auto& s : services_) s->deliverInbound(*this);                      // 2
  runPendingStarts();                                                      // 3

  clock_.fixedAccumulator_ += clock_.deltaTime_;                           // 4
  const double step = clock_.fixedDeltaTime_;
  int steps = 0;
  while (clock_.fixedAccumulator_ + kTimeEpsilon >= step && steps < kMaxFixedStepsPerFrame) {
    clock_.fixedAccumulator_ -= step;
    ++steps;
    clock_.inFixedStep_ = true;
    runPendingStarts();
    pass([](Component& c) { c.fixedUpdate(); });
    for (auto& s : services_) s->fixedStep(*this, static_cast<float>(step));
    clock_.inFixedStep_ = false;
  }
  if (steps == kMaxFixedStepsPerFrame) clock_.fixedAccumulator_ = std::min(clock_.fixedAccumulator_, step);

  runPendingStarts();                                                      // 5
  pass([](Component& c) { c.update(); });
  runRoutines();                                                           // 6
  runDelayedCalls();
  runPendingStarts();                                                      // 7
  pass([](Component& c) { c.lateUpdate(); });
  for (auto& s : services_) s->animate(*this);                             // 8
  for (auto& s : services_) s->draw(*this);                                // 9
  flushDestroys();                                                         // 10
  applySceneLoad();
  flushDestroys();
  for (auto& s : services_) s->endFrame(*this);                            // 11

  inFrame_ = false;
}

template <class F>
void Engine::pass(F&& call) {
  mergeIncoming();
  const size_t n = components_.size();  // components made during the pass join the next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    guarded(*c, "update", [&] { call(*c); });
  }
}

void Engine::mergeIncoming() {
  if (incoming_.empty()) return;
  std::erase_if(incoming_, [](Component* c) { return c->destroyed_; });
  std::stable_sort(incoming_.begin(), incoming_.end(), passOrder);
  std::vector<Component*> merged;
  merged.reserve(components_.size() + incoming_.size());
  std::merge(components_.begin(), components_.end(), incoming_.begin(), incoming_.end(),
             std::back_inserter(merged), passOrder);
  components_ = std::move(merged);
  incoming_.clear();
}

void Engine::runPendingStarts() {
  while (!startQueue_.empty()) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    std::stable_sort(queue.begin(), queue.end(), passOrder);
    for (Component* c : queue) {
      c->queuedForStart_ = false;
      if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      guarded(*c, "start", [&] { c->start(); });
    }
  }
}

void Engine::queueStart(Component& c) {
  if (c.started_ || c.queuedForStart_) return;
  c.queuedForStart_ = true;
  startQueue_.push_back(&c);
}

}  // namespace rc
