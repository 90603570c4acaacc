// Any bytes as a scene file, a template and a project file: a clear LoadError or a scene, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace {

class Sample : public rc::Component {
public:
  int count = 0;
  float speed = 1;
  rc::Vec3 point;
  rc::Color tint;
  std::string text;
  std::vector<int> list;
  rc::Ref<rc::SceneObject> target;
  rc::Ref<Sample> other;
  enum class Mode { A, B } mode = Mode::A;
};

rc::Engine& engine() {
  static rc::Engine* e = [] {
    rc::Log::setStderr(false);
    rc::EngineConfig config;
    config.loadProject = false;
    config.assetDir = "/nonexistent";
    auto* made = new rc::Engine(config);  // lives for the whole fuzzing process
    made->types()
        .component<Sample>("Sample")
        .field("count", &Sample::count)
        .field("speed", &Sample::speed)
        .field("point", &Sample::point)
        .field("tint", &Sample::tint)
        .field("text", &Sample::text)
        .field("list", &Sample::list)
        .field("target", &Sample::target)
        .field("other", &Sample::other)
        .enumField("mode", &Sample::mode, {{"A", 0}, {"B", 1}});
    return made;
  }();
  return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    engine().loadSceneFromText(text, "fuzz.json");
    engine().frame(1.0f / 60);
  } catch (const rc::LoadError&) {
  }
  try {
    (void)rc::Project::parse(text, "project.json");
  } catch (const rc::LoadError&) {
  }
  return 0;
}
