/*
 * Finds the assets folder, builds an engine on it with its types and services in place, and
 * settles which scene to start with. The folder comes first, since the engine is built on it, and
 * the scene is looked up in that engine's project. Both lookups return an empty string on failure,
 * so callers must test for it.
 */
#include "app/ProgramSetup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "game/GameTypes.h"

namespace rc::app {

namespace {
bool hasProject(const std::filesystem::path& dir) {
  // With an error code passed in, a path that cannot be read counts as no project instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "project.json", ec);
}
}  // namespace

std::string findAssetDir(const std::string& given) {
  // A folder given here or by the variable below is final: without a project.json the search ends
  // empty, with no fallback.
  if (!given.empty()) return hasProject(given) ? given : std::string();
  if (const char* env = std::getenv("RICOCHET_ASSETS"); env && *env) return hasProject(env) ? env : std::string();
  if (hasProject("assets")) return "assets";
  // Then beside the program, wherever it is started from: a folder copied whole (ricochet + assets/), the
  // installed layout (bin/ricochet + share/ricochet/assets) and the source tree's build/<preset>/ricochet.
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path dir(base);
  // The path holds its own copy by now.
  SDL_free(base);
  for (const char* relative : {"assets", "../share/ricochet/assets", "../../assets"}) {
    std::filesystem::path candidate = dir / relative;
    std::error_code ec;
    // Resolves the dots: /opt/r/bin/../share/ricochet/assets becomes /opt/r/share/ricochet/assets.
    if (hasProject(candidate)) return std::filesystem::weakly_canonical(candidate, ec).string();
  }
  return {};
}

std::unique_ptr<Engine> makeEngine(const std::string& assetDir, bool headless, Vec2 screenSize,
                                   const PlatformOptions& options) {
  EngineConfig config;
  config.assetDir = assetDir;
  config.headless = headless;
  config.screenSize = screenSize;
  auto engine = std::make_unique<Engine>(config);
  engine->setScreenSize(screenSize);
  registerPlatformTypes(engine->types());
  registerGameTypes(engine->types());
  installPlatformServices(*engine, options);
  return engine;
}

std::string startScene(Engine& engine, const std::string& name) {
  if (!name.empty()) {
    if (engine.project().sceneIndex(name) < 0) {
      std::fprintf(stderr, "ricochet: no scene named '%s' in the project's scene list\n", name.c_str());
      return {};
    }
    return name;
  }
  // No name given: the scene at index 0 starts.
  const SceneEntry* first = engine.project().scene(0);
  if (!first) {
    std::fprintf(stderr, "ricochet: the project lists no scene\n");
    return {};
  }
  return first->name;
}

}  // namespace rc::app
