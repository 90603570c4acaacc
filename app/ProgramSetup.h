#pragma once
// ProgramSetup: what every subcommand of the `ricochet` program shares — finding the assets folder and making
// an engine with the platform's and the game's types and the platform's services.
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/core/Engine.h"

namespace rc::app {

// The assets folder: `given` when not empty, else $RICOCHET_ASSETS, else ./assets, else beside the program:
// <program dir>/assets, then <program dir>/../share/ricochet/assets (`cmake --install`), then
// <program dir>/../../assets (the source tree of build/<preset>/ricochet). "" when none holds a project.json.
std::string findAssetDir(const std::string& given);

// An engine on `assetDir` with every type registered and the platform services installed.
// Throws LoadError when the project file is bad.
std::unique_ptr<Engine> makeEngine(const std::string& assetDir, bool headless, Vec2 screenSize,
                                   const PlatformOptions& options);

// The scene to start with: `name` if given, else build index 0. "" (with a message on stderr) when the
// project lists no scene or the name is not in the list.
std::string startScene(Engine& engine, const std::string& name);

}  // namespace rc::app
