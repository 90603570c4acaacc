#pragma once
// SceneWriter: writes scene objects back in the scene file format (docs/scene-format.md) through the type
// registry. Only fields that differ from a fresh component are written; objects copied from a template are
// written as template copies with the fields that differ from the template. Reads the engine's registry and
// templates; owns nothing. Main thread only.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Value.h"

namespace rc {

class Engine;

class SceneWriter {
public:
  explicit SceneWriter(Engine& engine) : engine_(engine) {}

  // A scene document { "objects": [ ... ] } of the scene's roots not being destroyed.
  Value writeScene(const Scene& scene);
  // One object tree as a template document.
  Value writeObject(const SceneObject& object);

private:
  Engine& engine_;
};

}  // namespace rc
