// Engine: construction, teardown and the operations it hands to its EngineDetail. The workings live in
// EngineFrame.cpp (the frame loop), EngineObjects.cpp (the object graph and lifecycle), EngineCopies.cpp,
// EngineFinding.cpp, EngineMessages.cpp, EngineRoutines.cpp and EngineScenes.cpp.
#include "platform/core/Engine.h"

#include "platform/core/EngineDetail.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace rc {

using namespace engine_detail;

Engine* Engine::current() { return currentEngine(); }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), screenSize_(config_.screenSize), detail_(std::make_unique<EngineDetail>(*this)) {
  if (config_.loadProject) {
    std::string path = config_.assetDir + "/project.json";
    try {
      project_ = Project::load(path);
    } catch (const LoadError& e) {
      Log::error(e.what());
    }
  }
  clock_.setFixedDeltaTime(project_.fixedStep);
  liveEngines().push_back(this);
  currentEngine() = this;
}

EngineDetail::EngineDetail(Engine& engine)
    : engine_(engine),
      config_(engine.config_),
      project_(engine.project_),
      types_(engine.types_),
      clock_(engine.clock_),
      input_(engine.input_),
      lifecycle_(engine.lifecycle_),
      services_(engine.services_),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      loader_(std::make_unique<SceneLoader>(engine)) {
  // An empty scene so that objects made before any load have a home.
  scenes_.push_back(std::make_unique<Scene>("", -1));
}

EngineDetail::~EngineDetail() = default;

Engine::~Engine() {
  // Everything is torn down while the services and the detail still exist: components may talk to both in
  // onDestroy.
  detail_->shutdown();
  while (!services_.empty()) services_.pop_back();
  detail_.reset();
  std::erase(liveEngines(), this);
  // A short-lived engine (a tool's, a test's) hands "current" back to the one that was there before it.
  if (currentEngine() == this) currentEngine() = liveEngines().empty() ? nullptr : liveEngines().back();
}

void EngineDetail::shutdown() {
  // A load asked for from an onDestroy here is built but never brought live (replaceOrDefer), and dropped.
  // The roots are taken first: an onDestroy may create objects, which grows the lists being walked (those
  // new objects are freed with the rest, without hooks).
  replacing_ = true;
  pendingLoad_.reset();
  std::vector<std::pair<SceneObject*, std::weak_ptr<char>>> roots;
  for (auto& scene : scenes_)
    for (auto& root : scene->roots_) roots.emplace_back(root.get(), root->lifetime_.watch());
  for (auto& root : persistent_->roots_) roots.emplace_back(root.get(), root->lifetime_.watch());
  for (auto& [root, life] : roots)
    if (!life.expired()) teardown(*root);
  pendingLoad_.reset();
  routines_.clear();
  delayed_.clear();
  scenes_.clear();
  persistent_.reset();
  components_.clear();
  incoming_.clear();
  for (auto& list : hookLists_) list.clear();
  startQueue_.clear();
  index_.clear();
  clearLookups();
  templates_.clear();
}

// --- the operations, each EngineDetail's of the same name ---
void Engine::frame(float realDelta) { detail_->frame(realDelta); }
void Engine::resetClock() { detail_->resetClock(); }
SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  return detail_->createObject(std::move(name), parent);
}
void Engine::destroy(SceneObject& object, double seconds) { detail_->destroy(object, seconds); }
void Engine::destroy(Component& component) { detail_->destroy(component); }
void Engine::keepAcrossLoads(SceneObject& object) { detail_->keepAcrossLoads(object); }
bool Engine::isPersistent(const SceneObject& object) const { return detail_->isPersistent(object); }
SceneObject* Engine::findTemplate(std::string_view name) { return detail_->findTemplate(name); }
void Engine::rereadTemplates() { detail_->rereadTemplates(); }
SceneObject& Engine::addTemplate(std::string name) { return detail_->addTemplate(std::move(name)); }
SceneObject& Engine::copy(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
  return detail_->copy(original, position, rotation, parent);
}
SceneObject& Engine::copy(const SceneObject& original, SceneObject* parent) { return detail_->copy(original, parent); }
void Engine::forEachIndexed(const std::type_info& type, bool (*is)(const Component*), FindScope scope,
                            FunctionRef<bool(Component*, bool)> visit) const {
  detail_->forEachIndexed(type, is, scope, visit);
}
SceneObject* Engine::find(std::string_view name, FindScope scope) const { return detail_->find(name, scope); }
SceneObject* Engine::findIncludingInactive(std::string_view name) const { return detail_->findIncludingInactive(name); }
Component* Engine::findObjectOfType(std::type_index type, FindScope scope) const {
  return detail_->findObjectOfType(type, scope);
}
SceneObject* Engine::findWithTag(std::string_view tag) const { return detail_->findWithTag(tag); }
std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const { return detail_->findAllWithTag(tag); }
std::vector<SceneObject*> Engine::roots(FindScope scope) const { return detail_->roots(scope); }
void Engine::loadScene(std::string_view name) { detail_->loadScene(name); }
void Engine::loadScene(int buildIndex) { detail_->loadScene(buildIndex); }
std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string_view name) { return detail_->loadSceneAsync(name); }
std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) { return detail_->loadSceneAsync(buildIndex); }
void Engine::loadSceneFromText(std::string_view json, std::string sourceName) {
  detail_->loadSceneFromText(json, std::move(sourceName));
}
bool Engine::loadSceneNow(std::string_view name) { return detail_->loadSceneNow(name); }
const std::string& Engine::activeSceneName() const { return detail_->activeSceneName(); }
int Engine::activeSceneIndex() const { return detail_->activeSceneIndex(); }
Scene* Engine::activeScene() const { return detail_->activeScene(); }
int Engine::sendMessage(std::string_view objectName, std::string_view method, const std::string& value) {
  return detail_->sendMessage(objectName, method, value);
}
int Engine::sendMessage(SceneObject& object, std::string_view method, const std::string& value) {
  return detail_->sendMessage(object, method, value);
}
SceneLoader& Engine::loader() { return *detail_->loader_; }

}  // namespace rc
