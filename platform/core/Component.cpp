#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace rc {

Placement& Component::placement() const { return object_->placement(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_ && object_->live()) object_->engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->live() && object_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { engine().stopRoutine(id); }
void Component::stopAllRoutines() { engine().stopRoutines(*this); }

void Component::invoke(std::function<void()> fn, double seconds, std::string name) {
  engine().invoke(*this, std::move(fn), seconds, std::move(name));
}
void Component::cancelInvoke(std::string_view name) { engine().cancelInvoke(*this, name); }
bool Component::isInvoking(std::string_view name) const { return engine().isInvoking(*this, name); }

}  // namespace rc
