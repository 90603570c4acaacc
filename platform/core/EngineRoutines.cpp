// Engine: routines and delayed calls.
#include "platform/core/Engine.h"

#include "platform/core/EngineDetail.h"
#include "platform/core/Log.h"

namespace rc {

using namespace engine_detail;

// ---------------------------------------------------------------------------------------------------------
// Routines and delayed calls
// ---------------------------------------------------------------------------------------------------------
RoutineId EngineDetail::startRoutine(Component& owner, Routine routine) {
  // Zero means that nothing started; ids are incremented before use, so they count from 1.
  if (!routine.valid()) return 0;
  if (owner.destroyed_ || !owner.object_->live_ || !owner.object_->activeInHierarchy()) {
    Log::warning("a routine cannot start on '" + owner.object().name() + "': the object is inactive");
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = ++routineCounter_;
  entry->owner = &owner;
  // The raw owner pointer may outlive its component, so this watch is what runRoutines tests
  // before it follows the pointer.
  entry->ownerLife = owner.lifetime_.watch();
  entry->routine = std::move(routine);
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  RoutineId id = e->id;
  // Runs at once up to its first wait, as a call would.
  resumeRoutine(*e);
  return id;
}

// Runs the routine to its next wait or its end, then records when it may go on. The running flag
// keeps runRoutines from erasing the entry meanwhile, because the lines after resume() still use
// it.
void EngineDetail::resumeRoutine(RoutineEntry& entry) {
  RoutineEntry* e = &entry;
  e->running = true;
  e->routine.resume();
  e->running = false;
  // An exception stored by the routine is rethrown inside guarded, so it is handled there under
  // the owner's name.
  if (std::exception_ptr error = e->routine.takeError())
    guarded(*e->owner, "routine", [&] { std::rethrow_exception(error); });
  if (e->routine.done()) {
    e->stopped = true;
  } else {
    const RoutineWait& w = e->routine.wait();
    e->suspendedFrame = clock_.frameCount_;
    // Both deadlines are set whatever the wait's kind, and runRoutines reads the one that applies:
    // a wait of 0.5 begun at game time 2.0 is due at 2.5.
    e->dueGame = clock_.time_ + w.amount;
    e->dueReal = clock_.realTime_ + w.amount;
  }
}

// Only marks the entry, so a routine can stop itself or another during the walk in runRoutines,
// which erases marked entries at its end.
void EngineDetail::stopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) r->stopped = true;
}

void EngineDetail::stopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) r->stopped = true;
}

void EngineDetail::runRoutines() {
  // The count is fixed first: routines started during this pass have already run to their first
  // wait and are left for the next pass.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();  // entries themselves never move; the vector may grow meanwhile
    if (e->stopped) continue;
    // The lifetime test must come first, since destroyed_ can only be read while the component
    // exists.
    if (e->ownerLife.expired() || e->owner->destroyed_) {
      e->stopped = true;
      continue;
    }
    // Never in the frame it suspended in: a routine started during this frame's update waits for the next.
    if (clock_.frameCount_ <= e->suspendedFrame) continue;
    const RoutineWait& w = e->routine.wait();
    bool due = false;
    switch (w.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame: due = true; break;
      case WaitKind::GameTime: due = clock_.time_ + kTimeEpsilon >= e->dueGame; break;
      case WaitKind::RealTime: due = clock_.realTime_ + kTimeEpsilon >= e->dueReal; break;
      // An empty predicate leaves due false, so such a routine goes on waiting.
      case WaitKind::Until: guarded(*e->owner, "routine condition", [&] { due = w.predicate && w.predicate(); }); break;
    }
    // The condition may have destroyed or stopped its own routine's owner.
    if (!due || e->stopped || e->ownerLife.expired() || e->owner->destroyed_) continue;
    resumeRoutine(*e);
  }
  std::erase_if(routines_, [](const auto& r) { return r->stopped && !r->running; });
}

void EngineDetail::invoke(Component& owner, std::function<void()> fn, double seconds, std::string name) {
  auto call = std::make_unique<DelayedCall>();
  call->owner = &owner;
  call->life = owner.lifetime_.watch();
  // A negative delay counts as zero, making the call due at the next runDelayedCalls.
  call->due = clock_.time_ + std::max(0.0, seconds);
  call->sequence = ++sequenceCounter_;
  call->fn = std::move(fn);
  call->name = std::move(name);
  delayed_.push_back(std::move(call));
}

// An empty name cancels every pending call of this owner. Entries without an owner never match.
void EngineDetail::cancelInvoke(const Component& owner, std::string_view name) {
  for (auto& d : delayed_)
    if (d->owner == &owner && (name.empty() || d->name == name)) d->cancelled = true;
}

bool EngineDetail::isInvoking(const Component& owner, std::string_view name) const {
  for (auto& d : delayed_)
    if (!d->cancelled && d->owner == &owner && (name.empty() || d->name == name)) return true;
  return false;
}

void EngineDetail::runDelayedCalls() {
  if (delayed_.empty()) return;
  // Due calls are collected before any runs, so one that invokes itself again with no delay waits
  // for the next pass. The pointers hold while delayed_ grows, because it stores unique_ptrs.
  std::vector<DelayedCall*> due;
  for (auto& d : delayed_)
    if (!d->cancelled && clock_.time_ + kTimeEpsilon >= d->due) due.push_back(d.get());
  std::sort(due.begin(), due.end(), [](const DelayedCall* a, const DelayedCall* b) {
    // Equal due times fall back to the order in which the calls were queued.
    return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
  });
  for (DelayedCall* d : due) {
    // An earlier call in this pass may have cancelled this one.
    if (d->cancelled) continue;
    // Set before the call runs, so isInvoking no longer counts it from inside its own function.
    d->cancelled = true;  // runs once
    if (d->life.expired()) continue;
    if (d->owner && d->owner->destroyed_) continue;
    const std::string hook = d->owner ? (d->name.empty() ? "invoke" : "invoke '" + d->name + "'") : "a timed destroy";
    HookGuard::run(d->owner, hook, d->fn);
  }
  std::erase_if(delayed_, [](const auto& d) { return d->cancelled; });
}

}  // namespace rc
