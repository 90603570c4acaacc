#pragma once
// Engine: one running game. Owns the loaded scenes, the persistent scene of survivors, the templates, the
// clock, the input, the type registry and the services (physics, rendering, audio, host, store, fx).
//
// This header is what game code may call. Everything here is main-thread only. The frame order is written once,
// with its reasons, above EngineDetail::frame in EngineFrame.cpp.
//
// What a component may do inside a callback (what it may ask of the engine, and when a change takes effect)
// is Component.h's contract.
// The engine's state (scenes, passes, the type index, routines, delayed calls, templates, assets) is
// EngineDetail's, private to platform/core.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/AppLifecycle.h"
#include "platform/core/AsyncLoad.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/EngineConfig.h"
#include "platform/core/FunctionRef.h"
#include "platform/core/Project.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"
#include "platform/core/Signal.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace rc {

class EngineDetail;
class SceneLoader;

class Engine {
public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run, for static operations with no component to ask (ad requests, publisher
  // singletons): the one constructed or starting a frame most recently; when it goes, the most recently
  // constructed one still there. Null when there is none.
  static Engine* current();

  // --- configuration and services ---
  const EngineConfig& config() const { return config_; }
  const std::string& assetDir() const { return config_.assetDir; }
  bool headless() const { return config_.headless; }
  Project& project() { return project_; }
  TypeRegistry& types() { return types_; }
  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  AppLifecycle& lifecycle() { return lifecycle_; }  // the program feeds it, the frame acts on it
  Random& random() { return random_; }
  Vec2 screenSize() const { return screenSize_; }  // pixels
  void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  // A recorded session waits for an asynchronous load's worker at the frame's fixed point, as headless does,
  // instead of building the scene the frame after it is done. Before the first load.
  void setWaitForLoads(bool wait) { waitForLoads_ = wait; }
  template <class S>
  S& addService(std::unique_ptr<S> service) {
    serviceIndex_[typeid(S)] = service.get();
    return static_cast<S&>(*services_.emplace_back(std::move(service)));
  }
  template <class S>
  S* service() const {
    auto it = serviceIndex_.find(typeid(S));
    return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // --- the frame: `realDelta` is real seconds since the last one (headless: the fixed frame time), clamped to
  // Clock::kMaxDeltaTime, none while the app is away. A call from inside a frame is refused with a log line.
  void frame(float realDelta);
  // Back to a fresh engine's clock (time and frame 0, nothing accumulated, time scale 1). Not during a frame.
  void resetClock();
  uint64_t frameCount() const { return clock_.frameCount(); }
  // Wall time of each step of the last frame, measured only while frame timing is on (off by default).
  void setFrameTiming(bool on) { frameTiming_ = on; }
  bool frameTiming() const { return frameTiming_; }
  const FrameTimes& lastFrameTimes() const { return frameTimes_; }

  // --- objects ---
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);  // live, active; root without parent
  // At the end of this frame (or after `seconds` of game time): onDisable, onDestroy, children first. Parts of
  // a built scene never brought live are freed at once; templates never (logged and ignored).
  void destroy(SceneObject& object, double seconds = 0);
  void destroy(Component& component);
  void keepAcrossLoads(SceneObject& object);  // its root joins the persistent scene: it survives scene loads
  bool isPersistent(const SceneObject& object) const;

  // --- templates (assets/templates/<name>.json, read on first use) and copies ---
  SceneObject* findTemplate(std::string_view name);  // null with a log line when there is none
  // Forgets the templates read from files so each is read again on its next use (an author's edit); the old
  // ones stay allocated until the engine ends, for the copies that refer to them. Code-built templates stay.
  void rereadTemplates();
  SceneObject& addTemplate(std::string name);  // built in code; replaces one of the same name
  // A copy of a template or live object, its inner references remapped to the copy, under `parent` or at the
  // active scene's root, at a world pose. Same name as the original.
  SceneObject& copy(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
  SceneObject& copy(const SceneObject& original, SceneObject* parent = nullptr);

  // --- data assets (assets/resources/<name>.json, Asset.h): read on first use; LoadError names the file ---
  std::shared_ptr<void> loadAsset(const std::string& name, std::type_index type);
  template <class T>
  std::shared_ptr<const T> loadAsset(const std::string& name) {
    return std::static_pointer_cast<const T>(loadAsset(name, typeid(T)));
  }

  // --- finding: active objects only, none being destroyed; loaded scenes first, then (All) the survivors ---
  template <class T>
  T* findObjectOfType(FindScope scope = FindScope::All) const {
    T* found = nullptr;
    visitOfType<T>(scope, [&](T* t) { return (found = t) != nullptr; });
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(FindScope scope = FindScope::All) const {
    std::vector<T*> out;
    visitOfType<T>(scope, [&](T* t) { return out.push_back(t), false; });
    return out;
  }
  // What findObjectsOfType lists, visited in order without a list (per-frame passes); new ones join next time.
  template <class T, class F>
  void forEachObjectOfType(F&& visit, FindScope scope = FindScope::All) const {
    visitOfType<T>(scope, [&](T* t) { return visit(t), false; });
  }
  SceneObject* find(std::string_view name, FindScope scope = FindScope::All) const;           // exact name, active
  SceneObject* findIncludingInactive(std::string_view name) const;                            // exact name, any state
  Component* findObjectOfType(std::type_index type, FindScope scope = FindScope::All) const;  // registered type
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  std::vector<SceneObject*> roots(FindScope scope = FindScope::LoadedScenes) const;  // in scene order

  // --- scenes: a load replaces every loaded scene but the survivors; a frame's newest request wins ---
  // At the end of this frame (outside one: of the next); a name or index not in the build list is logged.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  // In the background; the scene replaces the current one at the end of the frame in which it is ready.
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  // Built now (tests, tools), replacing the scenes at once outside a frame and at its end during one. From
  // text: LoadError for bad text. By name: false with a log line for a bad name or file.
  void loadSceneFromText(std::string_view json, std::string sourceName = "scene");
  bool loadSceneNow(std::string_view name);
  const std::string& activeSceneName() const;
  int activeSceneIndex() const;
  Scene* activeScene() const;
  Signal<const std::string&, int> sceneLoaded;  // after a load's awake and onEnable: (name, build index)

  // --- messages by name: `method` on every component of the first active object of that name whose type
  // registered it; returns how many got it. An unknown object or method logs a line and does nothing.
  int sendMessage(std::string_view objectName, std::string_view method, const std::string& value = {});
  int sendMessage(SceneObject& object, std::string_view method, const std::string& value = {});
  Signal<SceneObject&> layerChanged;  // raised by SceneObject::setLayer (physics re-filters its colliders)

  SceneLoader& loader();  // tools and tests: reads and writes scenes (loader().writeScene(scene))

private:
  friend class EngineAccess;  // the platform's own entry points (EngineAccess.h)
  friend class EngineDetail;

  template <class T, class F>
  void visitOfType(FindScope scope, F&& visit) const {
    constexpr bool any = std::is_same_v<T, Component>;
    auto is = [](const Component* c) { return any || c->castAs<T>() != nullptr; };
    forEachIndexed(typeid(T), is, scope, [&](Component* c, bool isT) {
      if constexpr (any) return visit(c);
      else if (T* t = isT ? static_cast<T*>(c) : c->castAs<T>()) return visit(t);  // checked only where it can fail
      else return false;
    });
  }
  // `isT`: the component came from T's index, so it is a T (EngineDetail::forEachIndexed says more).
  void forEachIndexed(const std::type_info& type, bool (*is)(const Component*), FindScope scope,
                      FunctionRef<bool(Component*, bool)> visit) const;

  // What components and services read inline every frame; every other part of the state is EngineDetail's.
  EngineConfig config_;
  Project project_;
  TypeRegistry types_;
  Clock clock_;
  Input input_;
  AppLifecycle lifecycle_;
  Random random_;
  Vec2 screenSize_;
  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_map<std::type_index, Service*> serviceIndex_;
  uint64_t stampCounter_ = 0;  // placement stamps (EngineAccess::nextStamp), one per placement change
  bool waitForLoads_ = false;
  bool frameTiming_ = false;
  FrameTimes frameTimes_;
  std::unique_ptr<EngineDetail> detail_;
};

}  // namespace rc
