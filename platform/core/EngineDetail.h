#pragma once
// EngineDetail: the engine's state and its workings, behind Engine (Engine.h). Private to platform/core: only
// the engine's own .cpp files include this, so a change here rebuilds them alone. Engine forwards its
// operations here; EngineAccess (the platform's entry points) lands here too. Main thread only. The sources:
// EngineFrame.cpp (the frame loop), EngineObjects.cpp (the object graph and lifecycle), EngineCopies.cpp,
// EngineFinding.cpp, EngineMessages.cpp, EngineRoutines.cpp and EngineScenes.cpp.
#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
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

class EngineDetail {
public:
  // Built by the Engine it belongs to, after the engine's own members (it reads the config and the project).
  explicit EngineDetail(Engine& engine);
  ~EngineDetail();
  EngineDetail(const EngineDetail&) = delete;
  // Tears every object down (onDisable, onDestroy) and drops the engine's records; the engine's destructor
  // calls it while the services still exist.
  void shutdown();
  EngineDetail& operator=(const EngineDetail&) = delete;

  // --- what Engine's operations of the same names do (Engine.h says what each means) ---
  void frame(float realDelta);
  void resetClock();
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  void destroy(SceneObject& object, double seconds = 0);
  void destroy(Component& component);
  void keepAcrossLoads(SceneObject& object);
  bool isPersistent(const SceneObject& object) const;
  SceneObject* findTemplate(std::string_view name);
  void rereadTemplates();
  SceneObject& addTemplate(std::string name);
  SceneObject& copy(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
  SceneObject& copy(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* find(std::string_view name, FindScope scope = FindScope::All) const;
  SceneObject* findIncludingInactive(std::string_view name) const;
  Component* findObjectOfType(std::type_index type, FindScope scope = FindScope::All) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  std::vector<SceneObject*> roots(FindScope scope = FindScope::LoadedScenes) const;
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  void loadSceneFromText(std::string_view json, std::string sourceName);
  bool loadSceneNow(std::string_view name);
  const std::string& activeSceneName() const;
  int activeSceneIndex() const;
  Scene* activeScene() const;
  int sendMessage(std::string_view objectName, std::string_view method, const std::string& value);
  int sendMessage(SceneObject& object, std::string_view method, const std::string& value);

  // Visits the indexed live components of `type` on active objects (loaded scenes first, then survivors
  // with FindScope::All) until `visit` returns true. The flag says the component is known to be of `type`
  // (it came from that type's index, whose types are checked bases at registration); otherwise (an
  // unindexed type, scanned across every component) the visitor must check. `is` tells whether a component
  // is of `type` (a checked cast): an unindexed type found on no live component is remembered as absent
  // until the next component joins, so that asking each frame for a type the level does not have (a settle
  // check looking for bombers on a level without any) costs a lookup, not a scan of every component.
  void forEachIndexed(const std::type_info& type, bool (*is)(const Component*), FindScope scope,
                      FunctionRef<bool(Component*, bool)> visit) const;

  // --- what the platform's classes call through EngineAccess ---
  void componentAttached(Component& component);
  void objectActivationChanged(SceneObject& object, bool wasActive);
  void componentEnabledChanged(Component& component);
  RoutineId startRoutine(Component& owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutines(const Component& owner);
  void invoke(Component& owner, std::function<void()> fn, double seconds, std::string name);
  void cancelInvoke(const Component& owner, std::string_view name);
  bool isInvoking(const Component& owner, std::string_view name) const;
  std::unique_ptr<SceneObject> cloneDetached(const SceneObject& original);

  // The records kept between frames.
  struct RoutineEntry {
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
  struct DelayedCall {
    const Component* owner = nullptr;  // null for engine-owned calls (timed destroys)
    std::weak_ptr<char> life;
    double due = 0;
    uint64_t sequence = 0;
    std::function<void()> fn;
    std::string name;
    bool cancelled = false;
  };
  struct PendingLoad {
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

  // Marks the engine as inside a frame for as long as it lives, so that nothing escaping a step can leave the
  // engine refusing every later frame.
  class FrameScope {
  public:
    explicit FrameScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FrameScope() { flag_ = false; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

  private:
    bool& flag_;
  };

  Engine& engine_;
  // Engine's own members that the workings below read and write, under their usual names.
  const EngineConfig& config_;
  Project& project_;
  TypeRegistry& types_;
  Clock& clock_;
  Input& input_;
  AppLifecycle& lifecycle_;
  std::vector<std::unique_ptr<Service>>& services_;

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

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<DelayedCall>> delayed_;
  std::vector<std::pair<SceneObject*, std::weak_ptr<char>>> pendingDestroy_;
  std::vector<std::pair<Component*, std::weak_ptr<char>>> pendingComponentDestroy_;
  std::unique_ptr<PendingLoad> pendingLoad_;
  std::unique_ptr<SceneLoader> loader_;
  std::vector<std::string> templatesLoading_;  // cycle guard for templates that copy templates
  std::unordered_map<std::string, std::pair<std::type_index, std::shared_ptr<void>>> assets_;

  uint64_t sequenceCounter_ = 0;
  RoutineId routineCounter_ = 0;
  bool inFrame_ = false;
  bool replacing_ = false;  // replaceScenes or the engine's teardown is calling into game code (see replaceOrDefer)

  // --- the workings ---
  void clearLookups() const;
  // Visits the findable components of `list` that are (survivors) or are not in the persistent scene, in
  // order, until `visit` returns true (then returns true). `otherSeen`, when given, is set if the list holds a
  // component of the other kind, so a caller can skip a second pass that would visit nothing.
  bool visitList(const std::vector<Component*>& list, bool survivors, bool isType,
                 FunctionRef<bool(Component*, bool)> visit, bool* otherSeen = nullptr) const;
  bool findable(const Component& c) const;
  bool builtOffline(const SceneObject& object) const;  // in a built scene that was never brought live
  void runPendingStarts();
  void applyLifecycle();               // frame step 1: what the app's leaving or return changes
  void advanceClock(float realDelta);  // frame step 0
  void runFixedSteps();                // frame step 4
  void mergeIncoming();
  template <class F>
  void pass(int hookList, const char* hook, F&& call);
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
  // Brings a built, not yet live tree into a scene: awake/onEnable in object order and execution order.
  void bringLive(SceneObject& root);
  void bringLive(const std::vector<SceneObject*>& roots);
  void replaceScenes(std::unique_ptr<Scene> scene);
  // Replaces the scenes now, or at the end of the frame when called during one.
  void replaceOrDefer(std::unique_ptr<Scene> scene, int buildIndex);
  bool requestLoad(int buildIndex, bool async, std::shared_ptr<AsyncLoad>* out);
  static std::shared_ptr<AsyncLoad> failedLoad();  // an asynchronous load that cannot start: done, and failed
  // Places a new tree under `parent`, or at the root of the active scene without one.
  SceneObject& adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
  template <class F>
  bool guarded(const Component& c, const char* hook, F&& call) {
    return HookGuard::run(&c, hook, std::forward<F>(call));
  }
};

}  // namespace rc
