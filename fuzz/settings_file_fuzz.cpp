// Fuzzes opening arbitrary bytes as the settings file, by the game (the menu and a level on it) and by the store
// alone: the store must never crash or throw, must always work in memory, and must never lose the bytes it found
// (a file it cannot use is moved aside, not overwritten). scripts/fuzz seeds it with a settings database.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzWorld.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    rc::Log::setStderr(false);
    fs::path d = rc::fuzz::FuzzWorld::scratchDir() / "settings";  // removed with the process's folder
    fs::create_directories(d);
    return d;
  }();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  const fs::path file = dir / "settings.db";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The game on that file first: the menu and a level read and write their keys through the engine's store.
  {
    auto engine = rc::fuzz::FuzzWorld::engine(rc::fuzz::FuzzWorld::shippedAssets(), file.string());
    if (engine->loadSceneNow("MainMenu")) rc::fuzz::FuzzWorld::run(*engine, 3);
    if (engine->loadSceneNow("Level2")) rc::fuzz::FuzzWorld::run(*engine, 3);
  }

  bool committed = false;
  {
    rc::SettingsStore store(file.string());
    // Whatever was loaded, the store answers from memory.
    for (const auto& [key, value] : store.values())
      if (store.getInt(key, value + 1) != value) std::abort();
    store.setInt("fuzz", 7);
    if (store.getInt("fuzz") != 7 || !store.hasKey("fuzz")) std::abort();
    store.deleteKey("fuzz");
    if (store.hasKey("fuzz")) std::abort();
    store.setInt("fuzz", 8);
    committed = store.flush();
  }
  // Either the store used the file as it was, or the old bytes sit in exactly one copy beside it.
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".broken-") == std::string::npos || name.ends_with("-wal") || name.ends_with("-shm")) continue;
    ++copies;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (kept != bytes) std::abort();
  }
  if (copies > 1) std::abort();
  if (committed) {
    rc::SettingsStore reopened(file.string());
    if (reopened.getInt("fuzz") != 8) std::abort();
  }
  return 0;
}
