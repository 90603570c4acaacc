// Engine: scene loading and replacing.
#include "platform/core/Engine.h"

#include "platform/core/EngineDetail.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace rc {

using namespace engine_detail;

// ---------------------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------------------
Scene* EngineDetail::activeScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }

const std::string& EngineDetail::activeSceneName() const {
  static const std::string none;
  return scenes_.empty() ? none : scenes_.front()->name();
}

int EngineDetail::activeSceneIndex() const { return scenes_.empty() ? -1 : scenes_.front()->buildIndex(); }

bool EngineDetail::requestLoad(int buildIndex, bool async, std::shared_ptr<AsyncLoad>* out) {
  const SceneEntry* entry = project_.scene(buildIndex);
  if (!entry) {
    Log::error("scene load: no scene with build index " + std::to_string(buildIndex) + "; the current scene goes on");
    return false;
  }
  if (pendingLoad_) {
    // The newest request wins, as with a second LoadScene call in the same frame.
    pendingLoad_.reset();
  }
  auto load = std::make_unique<PendingLoad>();
  load->buildIndex = buildIndex;
  std::string path = config_.assetDir + "/" + entry->file;
  if (async) {
    load->async = std::make_shared<AsyncLoad>();
    load->async->sceneName_ = entry->name;
    load->async->buildIndex_ = buildIndex;
    *out = load->async;
    PendingLoad* raw = load.get();
    std::shared_ptr<AsyncLoad> progress = load->async;
    load->worker = std::thread([raw, path, progress] {
      try {
        std::string text = readFile(path);
        progress->progress_ = 0.5f;
        raw->document = parseJson(text, path);
      } catch (const LoadError& e) {
        raw->error = e.what();
      }
      progress->progress_ = 0.9f;
      raw->ready = true;
    });
  } else {
    try {
      load->document = parseJson(readFile(path), path);
    } catch (const LoadError& e) {
      load->error = e.what();
    }
    load->ready = true;
  }
  pendingLoad_ = std::move(load);
  return true;
}

void EngineDetail::loadScene(std::string_view name) {
  int index = project_.sceneIndex(name);
  if (index < 0) {
    Log::error("scene load: no scene named '" + std::string(name) + "' in the build list; the current scene goes on");
    return;
  }
  requestLoad(index, false, nullptr);
}

void EngineDetail::loadScene(int buildIndex) { requestLoad(buildIndex, false, nullptr); }

std::shared_ptr<AsyncLoad> EngineDetail::failedLoad() {
  auto failed = std::make_shared<AsyncLoad>();
  failed->failed_ = true;
  failed->done_ = true;
  return failed;
}

std::shared_ptr<AsyncLoad> EngineDetail::loadSceneAsync(std::string_view name) {
  int index = project_.sceneIndex(name);
  if (index < 0) {
    Log::error("scene load: no scene named '" + std::string(name) + "' in the build list; the current scene goes on");
    return failedLoad();
  }
  return loadSceneAsync(index);
}

std::shared_ptr<AsyncLoad> EngineDetail::loadSceneAsync(int buildIndex) {
  std::shared_ptr<AsyncLoad> out;
  if (!requestLoad(buildIndex, true, &out)) return failedLoad();
  return out;
}

void EngineDetail::applySceneLoad() {
  if (!pendingLoad_) return;
  if (pendingLoad_->built) {
    auto load = std::move(pendingLoad_);
    replaceScenes(std::move(load->built));
    return;
  }
  if (pendingLoad_->async) {
    // Headless runs must not depend on how fast the worker is: wait for it here, at a fixed point of the frame.
    if (!pendingLoad_->ready) {
      if (!config_.headless && !engine_.waitForLoads_) return;
      if (pendingLoad_->worker.joinable()) pendingLoad_->worker.join();
    }
    // One frame shows the finished read (progress 0.9) before the scene is built, as a real load would.
    if (pendingLoad_->readyFrame == 0) {
      pendingLoad_->readyFrame = clock_.frameCount_;
      return;
    }
  }
  auto load = std::move(pendingLoad_);
  if (load->worker.joinable()) load->worker.join();
  const SceneEntry* entry = project_.scene(load->buildIndex);
  std::unique_ptr<Scene> scene;
  if (load->error.empty() && entry) {
    try {
      scene = loader_->buildScene(load->document, entry->name, load->buildIndex, config_.assetDir + "/" + entry->file);
    } catch (const std::exception& e) {  // LoadError, or anything a component's construction threw
      load->error = e.what();
    }
  }
  if (!scene) {
    Log::error("scene load failed: " + load->error + "; the current scene goes on");
    if (load->async) {
      load->async->failed_ = true;
      load->async->done_ = true;
    }
    return;
  }
  replaceScenes(std::move(scene));
  if (load->async) {
    load->async->progress_ = 1.0f;
    load->async->done_ = true;
  }
}

void EngineDetail::replaceScenes(std::unique_ptr<Scene> scene) {
  // The old scenes go first (onDisable/onDestroy), then the new one comes alive. A load asked for by any of the
  // callbacks meanwhile waits (replaceOrDefer): this walk still holds the objects it would free.
  FrameScope replacing(replacing_);
  for (auto& s : scenes_)
    for (auto& r : s->roots_) destroy(*r);
  flushDestroys();
  scenes_.clear();
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  for (auto& r : raw->roots_) r->scene_ = raw;
  clock_.levelLoadTime_ = clock_.time_;
  std::vector<SceneObject*> roots;
  for (auto& r : raw->roots_) roots.push_back(r.get());
  bringLive(roots);
  engine_.sceneLoaded.emit(raw->name(), raw->buildIndex());
  for (auto& s : services_) s->sceneLoaded(engine_);
}

void EngineDetail::replaceOrDefer(std::unique_ptr<Scene> scene, int buildIndex) {
  if (!inFrame_ && !replacing_) {
    replaceScenes(std::move(scene));
    return;
  }
  // A pass, a dispatch, a routing loop or a replacement under way may be walking the objects the replacement
  // would free: the frame's end applies it, as it does every other load.
  auto load = std::make_unique<PendingLoad>();
  load->buildIndex = buildIndex;
  load->built = std::move(scene);
  load->ready = true;
  pendingLoad_ = std::move(load);  // the newest request wins
}

void EngineDetail::loadSceneFromText(std::string_view json, std::string sourceName) {
  Value doc = parseJson(json, sourceName);
  int index = project_.sceneIndex(sourceName);
  auto scene = loader_->buildScene(doc, sourceName, index, sourceName);
  replaceOrDefer(std::move(scene), index);
}

bool EngineDetail::loadSceneNow(std::string_view name) {
  int index = project_.sceneIndex(name);
  if (index < 0) {
    Log::error("scene load: no scene named '" + std::string(name) + "' in the build list");
    return false;
  }
  const SceneEntry* entry = project_.scene(index);
  std::string path = config_.assetDir + "/" + entry->file;
  try {
    auto scene = loader_->buildScene(parseJson(readFile(path), path), entry->name, index, path);
    replaceOrDefer(std::move(scene), index);
    return true;
  } catch (const LoadError& e) {
    Log::error(std::string("scene load failed: ") + e.what());
    return false;
  }
}

}  // namespace rc
