#pragma once
// Scene: the root objects of one loaded scene file (or of the persistent scene of survivors).
// Owned by the Engine; owns its root objects.
#include <memory>
#include <string>
#include <vector>

namespace rc {

class SceneObject;

class Scene {
public:
  Scene(std::string name, int buildIndex, bool persistent = false)
      : name_(std::move(name)), buildIndex_(buildIndex), persistent_(persistent) {}

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }  // -1 for scenes not in the build list
  bool persistent() const { return persistent_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

private:
  friend class Engine;
  friend class SceneObject;
  friend class SceneLoader;
  std::string name_;
  int buildIndex_;
  bool persistent_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace rc
