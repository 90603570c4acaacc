#pragma once
// Scene: the root objects of one loaded scene file (or of the persistent scene of survivors).
// Owned by the Engine; owns its root objects. Hold one with Ref<const Scene>: it reads empty once the scene is
// replaced, even when a later scene takes the same address.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace rc {

class SceneObject;

class Scene {
public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }  // -1 for scenes not in the build list
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  const Lifetime& lifetime() const { return lifetime_; }

private:
  friend class Engine;
  friend class EngineDetail;
  friend class SceneObject;
  friend class SceneLoader;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  Lifetime lifetime_;
};

}  // namespace rc
