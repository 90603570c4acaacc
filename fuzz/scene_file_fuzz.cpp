// Any bytes as a scene file, loaded by the real loader into an engine with every type of the game registered
// and the shipped assets (templates, sprites, sounds, data assets) at hand: a clear LoadError, or a scene that
// runs a few frames. Nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzWorld.h"

using rc::fuzz::FuzzWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto engine = FuzzWorld::engine(FuzzWorld::shippedAssets());
  try {
    engine->loadSceneFromText(text, "fuzz.json");
  } catch (const rc::LoadError&) {
    return 0;
  }
  FuzzWorld::run(*engine, 4);
  return 0;
}
