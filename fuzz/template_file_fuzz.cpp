// Any bytes as a template file (assets/templates/FuzzTemplate.json), copied twice into a scene and run, next
// to the shipped templates it may name: a logged refusal or a working copy, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzWorld.h"

using rc::fuzz::FuzzWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld::write(FuzzWorld::scratchAssets() / "templates" / "FuzzTemplate.json",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  auto engine = FuzzWorld::engine();
  try {
    engine->loadSceneFromText(R"({ "objects": [
        { "template": "FuzzTemplate", "name": "First" },
        { "template": "FuzzTemplate", "name": "Second", "position": [2, 1] } ] })",
                              "fuzz-scene.json");
  } catch (const rc::LoadError&) {
    return 0;
  }
  FuzzWorld::run(*engine, 4);
  return 0;
}
