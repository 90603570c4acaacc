#pragma once
// AsyncLoad: a scene load running in the background. The file is read and parsed on a worker thread
// (progress rises from 0 towards 0.9 while it reads); the objects are then built on the main thread at the end
// of a frame, after which the load is done and progress is 1. Poll it once per frame from the main thread.
#include <atomic>
#include <string>

namespace rc {

class AsyncLoad {
public:
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  bool failed() const { return failed_.load(); }
  const std::string& sceneName() const { return sceneName_; }
  int buildIndex() const { return buildIndex_; }

private:
  friend class Engine;
  friend class EngineDetail;
  friend class SceneLoader;
  std::atomic<float> progress_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> failed_{false};
  std::string sceneName_;
  int buildIndex_ = -1;
};

}  // namespace rc
