// Any bytes as assets/project.json: the engine refuses the project with a LoadError, or starts and loads the
// project's first scene (which may itself be refused with a log line) and runs it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzWorld.h"

using rc::fuzz::FuzzWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld::write(FuzzWorld::scratchAssets() / "project.json",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<rc::Engine> engine;
  try {
    engine = FuzzWorld::engine();
  } catch (const rc::LoadError&) {
    return 0;
  }
  if (const rc::SceneEntry* first = engine->project().scene(0)) {
    if (engine->loadSceneNow(first->name)) FuzzWorld::run(*engine, 3);
  }
  return 0;
}
