#pragma once
// Engine: one running game. Owns the loaded scenes, the persistent scene of survivors, the templates, the
// clock, the input, the type registry and the services (physics, rendering, audio, host, store, fx).
//
// This header is what game code may call. Everything here is main-thread only. The frame order is written once,
// with its reasons, in EngineFrame.cpp (Engine::frame) and in docs/architecture.md.
//
// What a component may do inside a callback (any hook, message, routine, delayed call, contact, trigger or
// pointer hook, signal handler — anything the engine calls during a frame):
//   - Read anything; create objects, copy templates, add components, switch objects and components on and off.
//     New components join the passes from the next pass on; their awake/onEnable run at once.
//   - Ask for structural changes: destroy(), loadScene(), loadSceneAsync(), and also loadSceneNow() and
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
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/AsyncLoad.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/FunctionRef.h"
#include "platform/core/Project.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Service.h"
#include "platform/core/Signal.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace rc {

class SceneLoader;

struct EngineConfig {
  std::string assetDir = "assets";  // holds project.json, scenes/, templates/, sprites/, sounds/, resources/
  bool headless = true;             // no window: real time advances by the frame time given to frame()
  Vec2 screenSize{1280, 720};       // pixels
  bool loadProject = true;          // read assetDir/project.json (tests may build a Project by hand)
};

// Which objects a search covers.
enum class FindScope {
  LoadedScenes,  // only the loaded scenes (not the survivors)
  All,           // the loaded scenes, then the persistent scene
};

class Engine {
public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run, for the game's static operations (ad requests, publisher singletons) that have no
  // component to ask: of the process's engines (all on the main thread; a tool or a test may hold several), the
  // one constructed or starting a frame most recently (each constructor and each frame() claims it). When that
  // one is destroyed, the most recently constructed engine still there takes over (a tool's or a test's
  // short-lived engine hands it back); null when there is none.
  static Engine* current();

  // --- configuration and services ---
  const EngineConfig& config() const { return config_; }
  const std::string& assetDir() const { return config_.assetDir; }
  Project& project() { return project_; }
  TypeRegistry& types() { return types_; }
  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  // Whether the app is in front of the player; the program feeds it, the frame acts on it (AppLifecycle.h).
  AppLifecycle& lifecycle() { return lifecycle_; }
  Random& random() { return random_; }
  Vec2 screenSize() const { return screenSize_; }
  void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  bool headless() const { return config_.headless; }
  // With a window, an asynchronous load is built the frame after its worker is done, whenever that is. A
  // session that is recorded for an exact replay asks for the headless rule instead: wait for the worker at
  // the fixed point of the frame, so the replay meets the new scene at the same frame. Before the first load.
  void setWaitForLoads(bool wait) { waitForLoads_ = wait; }

  template <class S> S& addService(std::unique_ptr<S> service) {
    S& ref = *service;
    serviceIndex_[typeid(S)] = service.get();
    services_.push_back(std::move(service));
    return ref;
  }
  template <class S> S* service() const {
    auto it = serviceIndex_.find(typeid(S));
    return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // --- the frame ---
  // Runs one frame. `realDelta` is the real time since the previous frame in seconds (headless: the fixed
  // frame time); both clocks take at most Clock::kMaxDeltaTime of it, and none while the app is away (see
  // Clock, AppLifecycle). Not re-entrant: a call from inside a frame is refused with a log line.
  void frame(float realDelta);
  // Back to the clock of a new engine (time 0, frame 0, nothing left in the fixed-step accumulator, time
  // scale 1), so that what follows plays exactly as in a fresh run. Tools that replay a level many times on one
  // engine (the solver) call it before each load. Not during a frame.
  void resetClock();
  uint64_t frameCount() const { return clock_.frameCount(); }

  // Wall time (seconds) of each step of the last frame, measured only while frame timing is on (benchmarks and
  // tools switch it on; it is off by default so that a frame reads no clock for it).
  struct FrameTimes {
    double inbound = 0;     // input latch, deliverInbound (UI pointer routing, host messages), pending starts
    double fixedSteps = 0;  // every fixed step: fixedUpdate and the physics service's step
    double update = 0;      // update
    double late = 0;        // routines, delayed calls, lateUpdate
    double animate = 0;     // services' animate
    double draw = 0;        // services' draw (world and UI)
    double endOfFrame = 0;  // destroys, a scene load, services' endFrame
  };
  void setFrameTiming(bool on) { frameTiming_ = on; }
  bool frameTiming() const { return frameTiming_; }
  const FrameTimes& lastFrameTimes() const { return frameTimes_; }

  // --- objects ---
  // A new empty object, live and active, at the root of the active scene or under `parent`.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // Destroys at the end of this frame (or after `seconds` of game time): onDisable, onDestroy, children first.
  // An object (or component) of a scene that was built but never brought live — a scene a tool edits before
  // writing it back — has no passes to protect and no hooks to call: it is freed at once. Templates are never
  // destroyed (logged and ignored).
  void destroy(SceneObject& object, double seconds = 0);
  void destroy(Component& component);
  // Moves a root object (or the root of `object`) into the persistent scene: it survives scene loads.
  void keepAcrossLoads(SceneObject& object);
  bool isPersistent(const SceneObject& object) const;

  // --- templates and copies ---
  // The template of that name (assets/templates/<name>.json, loaded on first use), or null with a log line.
  SceneObject* findTemplate(std::string_view name);
  // Forgets the templates read from files, so that the next use reads each file again (an author's edit seen
  // by a running game). The old ones stay allocated until the engine ends: copies, components and survivors
  // may still refer to them. Templates built in code stay as they are.
  void rereadTemplates();
  // Registers a template built in code (tests, generated content). Replaces one of the same name.
  SceneObject& addTemplate(std::string name);
  // A copy of `original` (a template or a live object) with references inside it remapped to the copy, at a
  // world pose, under `parent` or at the root of the active scene. Same name as the original.
  SceneObject& copy(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
  SceneObject& copy(const SceneObject& original, SceneObject* parent = nullptr);

  // --- data assets (assets/resources/<name>.json, see Asset.h) ---
  // The asset of that name and registered asset type, loaded on first use. Throws LoadError naming the file.
  std::shared_ptr<void> loadAsset(const std::string& name, std::type_index type);
  template <class T> std::shared_ptr<const T> loadAsset(const std::string& name) {
    return std::static_pointer_cast<const T>(loadAsset(name, typeid(T)));
  }

  // --- finding (skips inactive objects and objects being destroyed) ---
  template <class T> T* findObjectOfType(FindScope scope = FindScope::All) const {
    T* found = nullptr;
    forEachIndexed(typeid(T), isA<T>, scope,
                   [&](Component* c, bool isT) { return (found = cast<T>(c, isT)) != nullptr; });
    return found;
  }
  template <class T> std::vector<T*> findObjectsOfType(FindScope scope = FindScope::All) const {
    std::vector<T*> out;
    forEachIndexed(typeid(T), isA<T>, scope, [&](Component* c, bool isT) {
      if (auto* t = cast<T>(c, isT)) out.push_back(t);
      return false;
    });
    return out;
  }
  // Calls visit(T*) for each component findObjectsOfType would list, in the same order, without building a
  // list: what per-frame passes use. Components made during the visit are not visited (they join next time).
  template <class T, class F> void forEachObjectOfType(F&& visit, FindScope scope = FindScope::All) const {
    forEachIndexed(typeid(T), isA<T>, scope, [&](Component* c, bool isT) {
      if (auto* t = cast<T>(c, isT)) visit(t);
      return false;
    });
  }
  SceneObject* find(std::string_view name, FindScope scope = FindScope::All) const;  // exact name, active
  SceneObject* findIncludingInactive(std::string_view name) const;                    // exact name, any state
  // The first findable component of a registered type (watches, tools).
  Component* findObjectOfType(std::type_index type, FindScope scope = FindScope::All) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  // Every root of the loaded scenes (and of the persistent scene with FindScope::All), in scene order.
  std::vector<SceneObject*> roots(FindScope scope = FindScope::LoadedScenes) const;

  // --- scenes ---
  // Every load below replaces every loaded scene but the survivors. Asked for during a frame, the replacement
  // happens at the end of that frame (the rule above); the newest request of a frame wins.
  //
  // By name or build index: at the end of this frame (outside a frame: at the end of the next one). A name or
  // index that is not in the build list is logged and ignored; the current scene goes on.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  // Starts a background load; the scene replaces the current one at the end of the frame in which it is ready.
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  // Builds a scene from JSON text now (tests and tools); throws LoadError for bad text. Outside a frame it
  // replaces the loaded scenes at once; during a frame at the frame's end.
  void loadSceneFromText(std::string_view json, std::string sourceName = "scene");
  // Reads and builds a scene by name now (the program's start, tests); returns false with a log line when the
  // name or the file is bad. Outside a frame it replaces the loaded scenes at once; during a frame at the
  // frame's end.
  bool loadSceneNow(std::string_view name);
  const std::string& activeSceneName() const;
  int activeSceneIndex() const;
  Scene* activeScene() const;
  // After a scene has loaded and its objects had awake and onEnable: (name, build index).
  Signal<const std::string&, int> sceneLoaded;

  // --- messages by name ---
  // Calls `method` on every component of the first active object named `objectName` whose type registered it.
  // Returns how many components received it; an unknown object or method logs one line and does nothing.
  int sendMessage(std::string_view objectName, std::string_view method, const std::string& value = {});
  // The same on one object.
  int sendMessage(SceneObject& object, std::string_view method, const std::string& value = {});

  // An object's layer changed (raised by SceneObject::setLayer; physics re-filters its colliders).
  Signal<SceneObject&> layerChanged;

  // --- tools and tests ---
  // The scene loader and writer of this engine (writing a scene back: loader().writeScene(scene)).
  SceneLoader& loader();

private:
  // The platform's own entry points (SceneObject, Component, the loader): platform/core/EngineAccess.h.
  friend class EngineAccess;
  struct RoutineEntry;
  struct DelayedCall;
  struct PendingLoad;
  class FrameScope;

  // --- called by the platform through EngineAccess ---
  uint64_t nextStamp() { return ++stampCounter_; }  // placement stamps (see Placement)
  uint64_t currentStamp() const { return stampCounter_; }
  Scene& persistentScene() { return *persistent_; }
  void componentAttached(Component& component);
  void objectActivationChanged(SceneObject& object, bool wasActive);
  void componentEnabledChanged(Component& component);
  RoutineId startRoutine(Component& owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutines(const Component& owner);
  void invoke(Component& owner, std::function<void()> fn, double seconds, std::string name);
  void cancelInvoke(const Component& owner, std::string_view name);
  bool isInvoking(const Component& owner, std::string_view name) const;
  // Brings a built, not yet live tree into a scene: awake/onEnable in object order and execution order.
  void bringLive(SceneObject& root);
  void bringLive(const std::vector<SceneObject*>& roots);

  // Visits the indexed live components of `type` on active objects (loaded scenes first, then survivors
  // with FindScope::All) until `visit` returns true. The flag says the component is known to be of `type`
  // (it came from that type's index, whose types are checked bases at registration); otherwise (an
  // unindexed type, scanned across every component) the visitor must check. `is` tells whether a component
  // is of `type` (a checked cast): an unindexed type found on no live component is remembered as absent
  // until the next component joins, so that asking each frame for a type the level does not have (a settle
  // check looking for bombers on a level without any) costs a lookup, not a scan of every component.
  void forEachIndexed(const std::type_info& type, bool (*is)(const Component*), FindScope scope,
                      FunctionRef<bool(Component*, bool)> visit) const;
  // Visits the findable components of `list` that are (survivors) or are not in the persistent scene, in
  // order, until `visit` returns true (then returns true). `otherSeen`, when given, is set if the list holds a
  // component of the other kind, so a caller can skip a second pass that would visit nothing.
  bool visitList(const std::vector<Component*>& list, bool survivors, bool isType,
                 FunctionRef<bool(Component*, bool)> visit, bool* otherSeen = nullptr) const;
  template <class T> static bool isA(const Component* c) {
    if constexpr (std::is_same_v<T, Component>) return true;
    else return c->castAs<T>() != nullptr;
  }
  template <class T> static T* cast(Component* c, bool isT) {
    if constexpr (std::is_same_v<T, Component>) return c;
    else return isT ? static_cast<T*>(c) : c->castAs<T>();  // a checked cast only where it can fail
  }
  bool findable(const Component& c) const;
  bool builtOffline(const SceneObject& object) const;  // in a built scene that was never brought live
  void runPendingStarts();
  void applyLifecycle();  // frame step 1: what the app's leaving or return changes
  void mergeIncoming();
  template <class F> void pass(int hookList, const char* hook, F&& call);
  void rebuildHookLists();  // after components_ changes
  void resumeRoutine(RoutineEntry& entry);
  void runRoutines();
  void runDelayedCalls();
  void flushDestroys();
  void applySceneLoad();
  void teardown(SceneObject& object);
  void teardownComponent(Component& c);
  void compactLists();
  void freeObject(SceneObject& object);
  void activateTree(SceneObject& object, bool becameActive);
  void awakeAndEnable(Component& c);
  void disableComponent(Component& c);
  void queueStart(Component& c);
  void number(Component& c);    // creation sequence and execution order
  void joinLive(Component& c);  // the type index and the next pass
  void replaceScenes(std::unique_ptr<Scene> scene);
  // Replaces the scenes now, or at the end of the frame when called during one.
  void replaceOrDefer(std::unique_ptr<Scene> scene, int buildIndex);
  bool requestLoad(int buildIndex, bool async, std::shared_ptr<AsyncLoad>* out);
  static std::shared_ptr<AsyncLoad> failedLoad();  // an asynchronous load that cannot start: done, and failed
  std::unique_ptr<SceneObject> cloneDetached(const SceneObject& original);
  // Places a new tree under `parent`, or at the root of the active scene without one.
  SceneObject& adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
  template <class F> bool guarded(const Component& c, const char* hook, F&& call);

  EngineConfig config_;
  bool waitForLoads_ = false;  // see setWaitForLoads
  Project project_;
  TypeRegistry types_;
  Clock clock_;
  Input input_;
  AppLifecycle lifecycle_;
  Random random_;
  Vec2 screenSize_;
  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_map<std::type_index, Service*> serviceIndex_;

  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes; [0] is the active one
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<SceneObject>> templates_;
  std::unordered_map<std::string, SceneObject*> templateByName_;

  // Every live component in pass order (execution order, then creation), and those created since the last
  // merge. Destroyed ones are flagged and dropped at the end of the frame.
  std::vector<Component*> components_;
  std::vector<Component*> incoming_;
  // components_ filtered by the frame hook their type overrides: [0] fixedUpdate, [1] update, [2] lateUpdate.
  std::vector<Component*> hookLists_[3];
  std::vector<Component*> startQueue_;
  // Per type (and registered base type): live components in creation order.
  std::unordered_map<std::type_index, std::vector<Component*>> index_;
  // The types finding by type was asked for since the last join, by the address of their type id: the
  // index's list for each, or null for a type no live component has (see forEachIndexed). Cleared when a
  // component joins (a list may be new, an absent type present) and when the index is cleared. A fixed
  // table probed from the address's hash (a dozen finds a frame each cost a probe or two, not a scan of
  // every type asked for); once three quarters full, further types are simply not remembered.
  struct Lookup {
    const std::type_info* type = nullptr;  // null: a free slot
    const std::vector<Component*>* list = nullptr;
  };
  static constexpr size_t kLookupSlots = 128;
  mutable std::array<Lookup, kLookupSlots> lookups_{};
  mutable size_t lookupCount_ = 0;
  void clearLookups() const;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<DelayedCall>> delayed_;
  std::vector<std::pair<SceneObject*, std::weak_ptr<char>>> pendingDestroy_;
  std::vector<std::pair<Component*, std::weak_ptr<char>>> pendingComponentDestroy_;
  std::unique_ptr<PendingLoad> pendingLoad_;
  std::unique_ptr<SceneLoader> loader_;
  std::vector<std::string> templatesLoading_;  // cycle guard for templates that copy templates
  std::unordered_map<std::string, std::pair<std::type_index, std::shared_ptr<void>>> assets_;

  uint64_t stampCounter_ = 0;
  uint64_t sequenceCounter_ = 0;
  RoutineId routineCounter_ = 0;
  bool inFrame_ = false;
  bool replacing_ = false;  // replaceScenes or the engine's teardown is calling into game code (see replaceOrDefer)
  bool frameTiming_ = false;
  FrameTimes frameTimes_;
};

}  // namespace rc
