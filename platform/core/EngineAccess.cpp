// EngineAccess: each entry point lands in the engine's EngineDetail (out of line, so that the platform's
// classes that call them do not see the engine's private state).
#include "platform/core/EngineAccess.h"

#include "platform/core/EngineDetail.h"

namespace rc {

void EngineAccess::componentAttached(Engine& e, Component& c) { e.detail_->componentAttached(c); }
void EngineAccess::objectActivationChanged(Engine& e, SceneObject& o, bool wasActive) {
  e.detail_->objectActivationChanged(o, wasActive);
}
void EngineAccess::componentEnabledChanged(Engine& e, Component& c) { e.detail_->componentEnabledChanged(c); }
// The routine is moved into the engine's keeping; the returned id is what stopRoutine takes later,
// and the owner is what stopRoutines goes by.
RoutineId EngineAccess::startRoutine(Engine& e, Component& owner, Routine r) {
  return e.detail_->startRoutine(owner, std::move(r));
}
// No owner is passed, so the id alone picks the routine, whichever component started it.
void EngineAccess::stopRoutine(Engine& e, RoutineId id) { e.detail_->stopRoutine(id); }
void EngineAccess::stopRoutines(Engine& e, const Component& owner) { e.detail_->stopRoutines(owner); }
// The name is the handle for cancelInvoke and isInvoking, which take it together with the owner.
void EngineAccess::invoke(Engine& e, Component& owner, std::function<void()> fn, double seconds, std::string name) {
  e.detail_->invoke(owner, std::move(fn), seconds, std::move(name));
}
void EngineAccess::cancelInvoke(Engine& e, const Component& owner, std::string_view name) {
  e.detail_->cancelInvoke(owner, name);
}
bool EngineAccess::isInvoking(const Engine& e, const Component& owner, std::string_view name) {
  return e.detail_->isInvoking(owner, name);
}
// Valid from EngineDetail's construction until its shutdown, which resets the persistent scene.
Scene& EngineAccess::persistentScene(Engine& e) { return *e.detail_->persistent_; }
// The caller owns the returned tree; EngineDetail::copy, for one, hands it to adopt and then
// brings it live.
std::unique_ptr<SceneObject> EngineAccess::cloneDetached(Engine& e, const SceneObject& original) {
  return e.detail_->cloneDetached(original);
}

}  // namespace rc
