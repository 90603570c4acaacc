// Engine: the frame loop and its passes.
#include "platform/core/Engine.h"

#include <chrono>

#include "platform/core/EngineDetail.h"
#include "platform/core/FunctionRef.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"

namespace rc {

using namespace engine_detail;

// ---------------------------------------------------------------------------------------------------------
// The frame. Everything a frame does happens here, in this order, each step for the reason given:
//
//  0. Advance the clocks. The real delta is clamped once, to Clock::kMaxDeltaTime, and the clamped value
//     feeds both clocks: a stall (a debugger, a dragged window) then counts as one long frame for game time
//     and real time alike, instead of firing every real-time wait at once or spiralling the fixed steps.
//     While the app is away from the player (AppLifecycle), and on its first frame back, the delta is 0: the
//     time away is not the game's, and a long absence would otherwise come back as one clamped jump.
//  1. Latch input, then the app's life cycle. Pointer and key events that arrived since the last frame are
//     latched, so every component and the UI see the same pressed/released state during the whole frame.
//     While the app is away and when it left or came back since the last frame, the pointer's press is
//     dropped (a press cut off by a call, a click that only brings the window forward, the touch that
//     brings the app back: none is the player's shot). When it left or came back, the services hear it
//     first (audio holds or resumes, the settings store writes) and game code then (a level's pause panel),
//     all before the UI and any update see this frame's input.
//  2. Services' deliverInbound, in the order they were installed:
//     a. UI pointer routing (UiSystem): pointer down/up/click/drag and submit reach the topmost widget now,
//        before any update, so what a click does (a button's onClick) is visible to this frame's updates.
//     b. Inbound host messages (HostService). The host answers on its own threads; answers are handed to
//        components here on the main thread, before any update, so a reward granted by the host is visible
//        to this frame.
//     c. The gyroscope's reading (in a window).
//  3. Run pending starts, so start() precedes a component's first fixedUpdate or update.
//  4. Fixed steps, while the accumulator of scaled time holds one (at most kMaxFixedStepsPerFrame): every
//     fixedUpdate, then the physics service syncs moved placements, steps the world, copies poses back and
//     dispatches the step's contacts and triggers (after Box2D's step, never inside it). A time scale of 0
//     adds nothing to the accumulator, so physics and fixedUpdate freeze with game time.
//  5. Every update, in execution order, then creation order. A component sees what earlier updates of this
//     frame set and what later ones set in the previous frame; game code whose outcome depends on that order
//     registers an execution order for it and says why there (the in-game HUD and the gun do).
//  6. Routines, then delayed calls, that are due. After update, so a routine sees this frame's state. A
//     routine resumes on the frame after the one it suspended in at the earliest, whatever it waits for.
//  7. Every lateUpdate (cameras and followers act on final positions).
//  8. Tweens, the fade and particles (services' animate).
//  9. Draw (a headless renderer that throws draws away skips the walk; nothing in the game depends on it).
// 10. End of frame: pending destroys (onDisable, onDestroy, children first), then a requested scene load
//     (every kind of load asked for during the frame lands here), then destroys requested by the load's
//     callbacks. Deleting last means nothing processed this frame finds a half-removed object.
// 11. Services' endFrame: the settings store commits what was set during the frame.
//
// The fixedUpdate, update and lateUpdate passes (4, 5, 7) walk only the components whose type overrides the
// hook, in pass order (EngineDetail::pass; the lists are rebuilt in mergeIncoming and compactLists): a component
// that does not override one has Component's empty default there, so leaving it out changes nothing.
// New components join the passes at the next pass boundary; destroyed ones are skipped at once and removed
// in step 10. Every call into game code is guarded (HookGuard); a step that still throws is logged and the
// frame goes on with the next step.
// ---------------------------------------------------------------------------------------------------------
void EngineDetail::resetClock() {
  if (inFrame_) {
    Log::error("Engine::resetClock called during a frame; ignored");
    return;
  }
  const float step = clock_.fixedDeltaTime_;
  clock_ = Clock{};
  clock_.fixedDeltaTime_ = step;
}

namespace {

// Frame timing (off unless asked for): each mark adds the time since the previous one to a step's figure.
class FrameMarks {
public:
  FrameMarks(bool on, FrameTimes& times) : on_(on), times_(times) {
    if (!on_) return;
    times_ = {};
    last_ = TimingClock::now();
  }
  void mark(double FrameTimes::*figure) {
    if (!on_) return;
    const TimingClock::time_point now = TimingClock::now();
    times_.*figure += std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }

private:
  using TimingClock = std::chrono::steady_clock;
  bool on_;
  FrameTimes& times_;
  TimingClock::time_point last_;
};

void step(const char* name, FunctionRef<void()> run) { HookGuard::run(nullptr, name, run); }

}  // namespace

void EngineDetail::advanceClock(float realDelta) {
  const float unscaled = std::isfinite(realDelta) && !lifecycle_.holdsTime()
                             ? std::clamp(realDelta, 0.0f, Clock::kMaxDeltaTime)
                             : 0.0f;
  clock_.unscaledDeltaTime_ = unscaled;
  clock_.realTime_ += unscaled;
  clock_.deltaTime_ = unscaled * clock_.timeScale_;
  clock_.time_ += clock_.deltaTime_;
  ++clock_.frameCount_;
}

void EngineDetail::runFixedSteps() {
  clock_.fixedAccumulator_ += clock_.deltaTime_;
  const double fixed = clock_.fixedDeltaTime_;
  int steps = 0;
  while (clock_.fixedAccumulator_ + kTimeEpsilon >= fixed && steps < kMaxFixedStepsPerFrame) {
    clock_.fixedAccumulator_ -= fixed;
    ++steps;
    clock_.inFixedStep_ = true;
    runPendingStarts();
    pass(0, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
    for (auto& s : services_) s->fixedStep(engine_, static_cast<float>(fixed));
    clock_.inFixedStep_ = false;
  }
  if (steps == kMaxFixedStepsPerFrame) clock_.fixedAccumulator_ = std::min(clock_.fixedAccumulator_, fixed);
}

// The numbers are the steps of the list above.
void EngineDetail::frame(float realDelta) {
  if (inFrame_) {
    Log::error("Engine::frame called from inside a frame; ignored");
    return;
  }
  FrameScope scope(inFrame_);
  currentEngine() = &engine_;
  advanceClock(realDelta);  // 0
  FrameMarks marks(engine_.frameTiming_, engine_.frameTimes_);

  step("frame step: input", [&] { input_.latch(); });  // 1
  step("frame step: app life cycle", [&] { applyLifecycle(); });
  step("frame step: deliverInbound", [&] {  // 2
    for (auto& s : services_) s->deliverInbound(engine_);
  });
  runPendingStarts();  // 3
  marks.mark(&FrameTimes::inbound);

  step("frame step: fixed steps", [&] { runFixedSteps(); });  // 4
  clock_.inFixedStep_ = false;
  marks.mark(&FrameTimes::fixedSteps);

  runPendingStarts();  // 5
  pass(1, "update", [](Component& c) { c.update(); });
  marks.mark(&FrameTimes::update);
  step("frame step: routines", [&] { runRoutines(); });  // 6
  step("frame step: delayed calls", [&] { runDelayedCalls(); });
  runPendingStarts();  // 7
  pass(2, "lateUpdate", [](Component& c) { c.lateUpdate(); });
  marks.mark(&FrameTimes::late);
  step("frame step: animate", [&] {  // 8
    for (auto& s : services_) s->animate(engine_);
  });
  marks.mark(&FrameTimes::animate);
  step("frame step: draw", [&] {  // 9
    for (auto& s : services_) s->draw(engine_);
  });
  marks.mark(&FrameTimes::draw);
  step("frame step: end of frame", [&] {  // 10
    flushDestroys();
    applySceneLoad();
    flushDestroys();
  });
  step("frame step: endFrame", [&] {  // 11
    for (auto& s : services_) s->endFrame(engine_);
  });
  marks.mark(&FrameTimes::endOfFrame);
}

void EngineDetail::applyLifecycle() {
  const AppLifecycle::Change change = lifecycle_.latch();
  if (change.left || change.cameBack || lifecycle_.away()) input_.dropPress();
  if (!change.left && !change.cameBack) return;
  if (change.left) {
    Log::info("app: away; game time held at " + std::to_string(clock_.time_) + " s");
    for (auto& s : services_) HookGuard::run(nullptr, "appSuspended", [&] { s->appSuspended(engine_); });
    lifecycle_.suspended.emit();
  }
  if (change.cameBack) {
    Log::info("app: back; game time " + std::to_string(clock_.time_) + " s");
    for (auto& s : services_) HookGuard::run(nullptr, "appResumed", [&] { s->appResumed(engine_); });
    lifecycle_.resumed.emit();
  }
}

template <class F>
void EngineDetail::pass(int hookList, const char* hook, F&& call) {
  mergeIncoming();
  // Only the components whose type overrides the hook, in pass order: calling the others would run
  // Component's empty default. The list changes only in mergeIncoming and compactLists, never during a pass
  // (components made during the pass wait in incoming_ and join the next one).
  const std::vector<Component*>& list = hookLists_[hookList];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    guarded(*c, hook, [&] { call(*c); });
  }
}

void EngineDetail::mergeIncoming() {
  if (incoming_.empty()) return;
  std::erase_if(incoming_, [](Component* c) { return c->destroyed_; });
  std::stable_sort(incoming_.begin(), incoming_.end(), passOrder);
  std::vector<Component*> merged;
  merged.reserve(components_.size() + incoming_.size());
  std::merge(components_.begin(), components_.end(), incoming_.begin(), incoming_.end(), std::back_inserter(merged),
             passOrder);
  components_ = std::move(merged);
  incoming_.clear();
  rebuildHookLists();
}

void EngineDetail::rebuildHookLists() {
  for (int h = 0; h < 3; ++h) {
    std::vector<Component*>& list = hookLists_[h];
    list.clear();  // keeps its storage: a frame that merges nothing new allocates nothing here
    for (Component* c : components_)
      if (c->frameHooks_ & (1 << h)) list.push_back(c);
  }
}

void EngineDetail::runPendingStarts() {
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

void EngineDetail::queueStart(Component& c) {
  if (c.started_ || c.queuedForStart_) return;
  c.queuedForStart_ = true;
  startQueue_.push_back(&c);
}

}  // namespace rc
