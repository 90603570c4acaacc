#include "app/ProgramSetup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <SDL.h>

#include "app/ErrorOutput.h"
#include "game/GameTypes.h"
#include "platform/core/Project.h"
#include "publisher/PublisherTypes.h"

namespace rc::app {

namespace {
bool hasProject(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "project.json", ec);
}

// Edits (insert, delete, change, swap of neighbours) from a to b, letters compared without case.
size_t editDistance(const std::string& a, const std::string& b) {
  auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  };
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}
}  // namespace

std::string findAssetDir(const std::string& given) {
  if (!given.empty()) return hasProject(given) ? given : std::string();
  if (const char* env = std::getenv("RICOCHET_ASSETS"); env && *env) return hasProject(env) ? env : std::string();
  // The data that came with the program wins over an assets/ folder that happens to be in the current
  // directory: a folder copied whole (ricochet + assets/), the installed layout (bin/ricochet +
  // share/ricochet/assets) and the source tree's build/<preset>/ricochet.
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path dir(base);
    SDL_free(base);
    for (const char* relative : {"assets", "../share/ricochet/assets", "../../assets"}) {
      std::filesystem::path candidate = dir / relative;
      std::error_code ec;
      if (hasProject(candidate)) return std::filesystem::weakly_canonical(candidate, ec).string();
    }
  }
  if (hasProject("assets")) return "assets";
  return {};
}

std::string noAssetsMessage(const std::string& given) {
  if (!given.empty()) return "no project.json in the assets folder '" + given + "' (--assets)";
  if (const char* env = std::getenv("RICOCHET_ASSETS"); env && *env)
    return "no project.json in the assets folder '" + std::string(env) + "' (RICOCHET_ASSETS)";
  return "no assets folder with a project.json found beside the program (give one with --assets DIR or "
         "RICOCHET_ASSETS)";
}

std::string unknownLevel(const Project& project, const std::string& name) {
  if (project.sceneIndex(name) >= 0) return {};
  // The closest name of the build list, when it is a slip of the keyboard away (a swapped pair, a wrong case).
  const SceneEntry* best = nullptr;
  size_t bestDistance = std::max<size_t>(2, name.size() / 4) + 1;
  for (const SceneEntry& entry : project.scenes)
    if (size_t d = editDistance(name, entry.name); d < bestDistance) {
      best = &entry;
      bestDistance = d;
    }
  std::string sentence = "no level named '" + name + "'";
  if (best) sentence += " (did you mean '" + best->name + "'?)";
  return sentence;
}

Result<std::string> checkLevel(const std::string& assetDir, const std::string& name) {
  return tryLoad([&] {
    Project project = Project::load((std::filesystem::path(assetDir) / "project.json").string());
    return name.empty() ? std::string() : unknownLevel(project, name);
  });
}

int prepareAssets(const char* command, const std::string& given, const std::string& level, std::string& assetDir) {
  assetDir = findAssetDir(given);
  Result<std::string> unknown = assetDir.empty() ? Error(noAssetsMessage(given)) : checkLevel(assetDir, level);
  if (unknown && unknown->empty()) return 0;
  printError(std::string("ricochet ") + command, unknown ? Error(*unknown) : unknown.error());
  return unknown ? kExitUsage : kExitFailure;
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
  registerPublisherTypes(engine->types());
  registerGameTypes(engine->types());
  installPlatformServices(*engine, options);
  return engine;
}

std::string startScene(Engine& engine, const std::string& name) {
  if (!name.empty()) {
    if (std::string unknown = unknownLevel(engine.project(), name); !unknown.empty()) {
      printError("ricochet", Error(unknown));
      return {};
    }
    return name;
  }
  const SceneEntry* first = engine.project().scene(0);
  if (!first) {
    printError("ricochet", Error("the project lists no scene"));
    return {};
  }
  return first->name;
}

std::string noDisplayReason() {
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) return {};
#if defined(__linux__) && !defined(__ANDROID__)
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // Nothing to ask SDL then (its probe of each driver would only add the libraries' own complaints).
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
#endif
  // A display that is named but does not answer is found where the window opens (the session refuses SDL's
  // fallback to a driver that shows nothing): asking SDL here too would open the display twice at start-up.
  return {};
}

}  // namespace rc::app
