// Any bytes as one of the shipped data assets — the level data (read by every level) or the button ad list
// (read by the ad registry) — with a level started on it: the asset is refused with a logged LoadError naming
// the file, or the level runs with what it holds. The first byte picks the asset and the level.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzWorld.h"

using rc::fuzz::FuzzWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const assets[] = {"LevelData", "btnManager"};
  static const char* const scenes[] = {"Launch", "MainMenu", "Level1", "Level2", "Level3", "Level4", "Level5"};
  const std::string name = assets[data[0] & 1];
  const std::string file = "resources/" + name + ".json";
  FuzzWorld::write(FuzzWorld::scratchAssets() / file,
                   std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  {
    auto engine = FuzzWorld::engine();
    if (engine->loadSceneNow(scenes[(data[0] >> 1) % 7])) FuzzWorld::run(*engine, 6);
  }
  FuzzWorld::restore(file);
  return 0;
}
