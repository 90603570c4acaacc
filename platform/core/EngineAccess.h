#pragma once
// EngineAccess: the engine's entry points for the platform's own classes — SceneObject and Component report
// their changes through it, Component's routines and delayed calls land here, the loader copies through it and
// placements and physics share the placement stamps through it.
// Private to platform/ (scripts/check-layers refuses it elsewhere): game code uses the Component and
// SceneObject operations that call these. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"

namespace rc {

class EngineAccess {
public:
  // A component was added to an object (numbered; made live at once when the object is live).
  static void componentAttached(Engine& e, Component& c);
  static void objectActivationChanged(Engine& e, SceneObject& o, bool wasActive);
  static void componentEnabledChanged(Engine& e, Component& c);

  static RoutineId startRoutine(Engine& e, Component& owner, Routine r);
  static void stopRoutine(Engine& e, RoutineId id);
  static void stopRoutines(Engine& e, const Component& owner);
  static void invoke(Engine& e, Component& owner, std::function<void()> fn, double seconds, std::string name);
  static void cancelInvoke(Engine& e, const Component& owner, std::string_view name);
  static bool isInvoking(const Engine& e, const Component& owner, std::string_view name);

  // Placement stamps: every placement change takes the next one; physics syncs what is newer than it saw.
  // Inline: a moving level takes one per moved object per frame.
  static uint64_t nextStamp(Engine& e) { return ++e.stampCounter_; }
  static uint64_t currentStamp(const Engine& e) { return e.stampCounter_; }
  // The scene of survivors (an object leaving its parent with no scene to go to lands there).
  static Scene& persistentScene(Engine& e);

  // A detached copy of a tree (not live, in no scene) with references inside it remapped to the copy.
  static std::unique_ptr<SceneObject> cloneDetached(Engine& e, const SceneObject& original);
};

}  // namespace rc
