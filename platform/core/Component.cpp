/*
 * Passes a component's requests on to its object and its engine, naming the component as owner of
 * the routines and delayed calls it starts. Most methods reach the engine through the object
 * without a check, so they need an attached component; setEnabled and isActiveAndEnabled also work
 * without one.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineAccess.h"

namespace rc {

Placement& Component::placement() const { return object_->placement(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before the object is live only the flag changes; the engine is told of real changes on live
  // objects.
  if (object_ && object_->live()) EngineAccess::componentEnabledChanged(object_->engine(), *this);
}

bool Component::isActiveAndEnabled() const {
  // The order matters: object_ is tested before it is used.
  return enabled_ && !destroyed_ && object_ && object_->live() && object_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
  return EngineAccess::startRoutine(engine(), *this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) { EngineAccess::stopRoutine(engine(), id); }
void Component::stopAllRoutines() { EngineAccess::stopRoutines(engine(), *this); }

void Component::invoke(std::function<void()> fn, double seconds, std::string name) {
  EngineAccess::invoke(engine(), *this, std::move(fn), seconds, std::move(name));
}
void Component::cancelInvoke(std::string_view name) { EngineAccess::cancelInvoke(engine(), *this, name); }
bool Component::isInvoking(std::string_view name) const { return EngineAccess::isInvoking(engine(), *this, name); }

}  // namespace rc
