/*
 * Each folder is created by a function-local static on its first request, so a process that never
 * plants a file never pays for copying the assets. The scratch copy and the scratch folder sit
 * side by side under one temp directory named after the process id. Making an engine silences the
 * log, settles where the settings go and then hands over to the program's own setup.
 */
#include "fuzz/FuzzWorld.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/ProgramSetup.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace rc::fuzz {

namespace {
const fs::path& processDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("rc-fuzz-" + std::to_string(getpid()));
    fs::create_directories(d);
    // Statics are torn down in reverse order, so `dir` is already destroyed when this handler
    // runs; the path is therefore built again from the process id.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("rc-fuzz-" + std::to_string(getpid())), ec);
    });
    return d;
  }();
  return dir;
}
}  // namespace

const fs::path& FuzzWorld::shippedAssets() {
  static const fs::path dir = fs::path(RICOCHET_SOURCE_DIR) / "assets";
  return dir;
}

const fs::path& FuzzWorld::scratchAssets() {
  static const fs::path dir = [] {
    fs::path d = processDir() / "assets";
    // Overwriting lets the copy succeed over a folder left by a killed process that had the same
    // id.
    fs::copy(shippedAssets(), d, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return d;
  }();
  return dir;
}

const fs::path& FuzzWorld::scratchDir() {
  static const fs::path dir = [] {
    fs::path d = processDir() / "scratch";
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void FuzzWorld::clearScratch() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(scratchDir(), ec)) fs::remove_all(entry.path(), ec);
}

void FuzzWorld::quiet() {
  static const bool once = [] {
    Log::setStderr(false);
    // No device is needed headless, but SDL_mixer and SDL_image may be asked to start one.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return true;
  }();
  (void)once;
}

std::unique_ptr<Engine> FuzzWorld::engine(const fs::path& assetDir, const std::string& settingsPath) {
  quiet();
  PlatformOptions options;
  options.settingsPath = settingsPath;
  // Without a path the whole scratch folder is emptied, so files meant to outlive this call need
  // an explicit settingsPath.
  if (options.settingsPath.empty()) {
    clearScratch();
    options.settingsPath = (scratchDir() / "settings.db").string();
  }
  return app::makeEngine(assetDir.string(), true, {1280, 720}, options);
}

void FuzzWorld::run(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.frame(1.0f / 60);
}

void FuzzWorld::write(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FuzzWorld::restore(const fs::path& relative) {
  std::error_code ec;
  const fs::path shipped = shippedAssets() / relative;
  const fs::path planted = scratchAssets() / relative;
  // Removal comes first because the copy below has no overwrite option and would fail on an
  // existing file, with the error going unseen into `ec`.
  fs::remove_all(planted, ec);
  if (fs::exists(shipped, ec)) fs::copy(shipped, planted, fs::copy_options::recursive, ec);
}

}  // namespace rc::fuzz
