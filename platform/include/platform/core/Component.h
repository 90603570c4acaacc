#pragma once
// Component: a behaviour attached to a SceneObject. Owned by its object; created with
// SceneObject::addComponent<T>() or by the scene loader, destroyed with its object or by Engine::destroy.
//
// Lifecycle (see EngineFrame.cpp, Engine::frame, for the frame order):
//   awake      once, when the object is first active in a live scene (even if the component is disabled)
//   onEnable   each time the component becomes active and enabled
//   start      once, before the component's first fixedUpdate or update
//   fixedUpdate / update / lateUpdate   every fixed step / frame while active and enabled
//   onDisable  each time it stops being active and enabled (also before onDestroy)
//   onDestroy  once, at the end of the frame in which its object or itself was destroyed
//   reset      the level editor's set-up operation; never called by the frame loop
// Hooks are never called on a destroyed component.
//
// What a component may do inside a callback (any hook, message, routine, delayed call, contact, trigger or
// pointer hook, signal handler — anything the engine calls during a frame):
//   - Read anything; create objects, copy templates, add components, switch objects and components on and off.
//     New components join the passes from the next pass on; their awake/onEnable run at once.
//   - Ask the engine for structural changes: destroy(), loadScene(), loadSceneAsync(), and also loadSceneNow() and
//     loadSceneFromText(). These never take effect inside the callback: destroys run at the end of the frame,
//     and a scene load asked for during a frame replaces the scenes at the end of that frame (after its
//     destroys), so no pass, dispatch or routing loop ever walks a freed object. Outside a frame (the program's
//     start, a test between frames) loadSceneNow and loadSceneFromText replace the scenes at once — except
//     from a callback of a replacement under way (an awake, onEnable, onDisable or onDestroy it calls, a
//     sceneLoaded handler) or of the engine's own teardown: such a load waits for the end of the next frame
//     (dropped when the engine is going), since the replacement still walks the objects it would free.
//   - Throw: the engine logs the exception with the hook's name and the object's name and goes on with the
//     frame (see HookGuard). Nothing is left half-done in the engine.
//   - Not call frame() (refused with a log line).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace rc {

class Engine;
class SceneObject;
class Placement;
class Collider;
struct Contact;
struct PointerEvent;

// Which of the per-frame hooks a component type overrides (bits), worked out when the type is registered, so
// that a pass visits only the components with something to do in it. A type the registry does not know is
// taken to override all three.
enum FrameHooks : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };

class Component {
public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // --- hooks (all empty by default) ---
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void reset() {}
  virtual void onCollisionEnter(const Contact&) {}
  virtual void onCollisionExit(const Contact&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onSubmit() {}

  // --- where it lives ---
  SceneObject& object() const { return *object_; }
  Placement& placement() const;
  Engine& engine() const;
  const std::string& name() const;  // the object's name

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy, not destroyed.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  bool started() const { return started_; }

  // --- routines and delayed calls (game time unless named real) ---
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  // Calls `fn` after `seconds` of game time, unless this component is destroyed first.
  void invoke(std::function<void()> fn, double seconds, std::string name = {});
  template <class T>
  void invoke(void (T::*method)(), double seconds, std::string name = {}) {
    T* self = static_cast<T*>(this);
    invoke([self, method] { (self->*method)(); }, seconds, std::move(name));
  }
  void cancelInvoke(std::string_view name = {});  // empty name: every delayed call of this component
  bool isInvoking(std::string_view name = {}) const;

  // A checked cast (null when this is not a T), remembered: a component's type never changes, so the last
  // few types asked of it are answered by comparing type ids instead of a dynamic_cast, which compares type
  // names along the class tree (the UI asks every component of its tree each frame whether it is a layout
  // rectangle, a graphic or a widget). Main thread, or the one thread that builds the component.
  template <class T>
  T* castAs() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) return this;
    else {
      const std::type_info* type = &typeid(U);
      for (const CastSlot& slot : castCache_)
        if (slot.type == type) return static_cast<U*>(slot.result);
      U* cast = dynamic_cast<U*>(this);
      castCache_[nextCastSlot_] = {type, cast};
      nextCastSlot_ = static_cast<uint8_t>((nextCastSlot_ + 1) % castCache_.size());
      return cast;
    }
  }
  template <class T>
  const T* castAs() const {
    return const_cast<Component*>(this)->castAs<T>();
  }

  // --- shortcuts to the object ---
  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  const Lifetime& lifetime() const { return lifetime_; }
  // Position in the engine's ordering: execution order first, then creation order.
  int executionOrder() const { return executionOrder_; }
  uint64_t sequence() const { return sequence_; }

private:
  friend class SceneObject;
  friend class Engine;
  friend class EngineDetail;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran more recently than onDisable
  bool destroyed_ = false;
  bool queuedForStart_ = false;
  int executionOrder_ = 0;
  uint8_t frameHooks_ = kAllFrameHooks;
  uint64_t sequence_ = 0;
  Lifetime lifetime_;
  struct CastSlot {
    const std::type_info* type = nullptr;
    void* result = nullptr;  // the cast's result as a U*, or null for "not a U"
  };
  std::array<CastSlot, 4> castCache_{};
  uint8_t nextCastSlot_ = 0;
};

}  // namespace rc

// The object type completes the shortcuts above.
#include "platform/core/SceneObject.h"
