#pragma once
// SceneLoader: builds scene objects from scene and template files (JSON, see docs/scene-format.md) through the
// type registry. Owned by the Engine. Writing them back is SceneWriter's job.
//
// Building never makes anything live: the engine brings the built tree into a scene afterwards. Every problem
// in a file is a LoadError whose message names the file, the object path and the component or field.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Value.h"

namespace rc {

class Engine;

class SceneLoader {
public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}

  // A scene document is { "objects": [ ... ] }. Throws LoadError.
  std::unique_ptr<Scene> buildScene(const Value& document, std::string name, int buildIndex, const std::string& source);
  // A template document is one object tree. Throws LoadError.
  std::unique_ptr<SceneObject> buildTemplate(const Value& document, const std::string& source);

  // The same format back, through SceneWriter (kept here for callers that reach it through Engine::loader()).
  Value writeScene(const Scene& scene);
  Value writeObject(const SceneObject& object);

  // Resource-style name check for scene and template names given by files or callers.
  static bool safeName(std::string_view name);

private:
  class Build;  // one file's build (ids, pending fields, error context)
  Engine& engine_;
};

}  // namespace rc
