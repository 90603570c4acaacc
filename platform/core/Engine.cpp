// Engine: construction and teardown. The rest of the engine lives in EngineFrame.cpp (the frame loop),
// EngineObjects.cpp (the object graph and lifecycle), EngineCopies.cpp, EngineFinding.cpp, EngineMessages.cpp,
// EngineRoutines.cpp and EngineScenes.cpp.
#include "platform/core/Engine.h"

#include "platform/core/EngineDetail.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace rc {

using namespace engine_detail;

Engine* Engine::current() { return currentEngine(); }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), screenSize_(config_.screenSize),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      loader_(std::make_unique<SceneLoader>(*this)) {
  if (config_.loadProject) {
    std::string path = config_.assetDir + "/project.json";
    try {
      project_ = Project::load(path);
    } catch (const LoadError& e) {
      Log::error(e.what());
    }
  }
  clock_.setFixedDeltaTime(project_.fixedStep);
  // An empty scene so that objects made before any load have a home.
  scenes_.push_back(std::make_unique<Scene>("", -1));
  liveEngines().push_back(this);
  currentEngine() = this;
}

Engine::~Engine() {
  // Tear everything down while the services still exist: components may talk to them in onDestroy. A load
  // asked for from an onDestroy here is built but never brought live (replaceOrDefer), and dropped.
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
  while (!services_.empty()) services_.pop_back();
  std::erase(liveEngines(), this);
  // A short-lived engine (a tool's, a test's) hands "current" back to the one that was there before it.
  if (currentEngine() == this) currentEngine() = liveEngines().empty() ? nullptr : liveEngines().back();
}

SceneLoader& Engine::loader() { return *loader_; }

}  // namespace rc
