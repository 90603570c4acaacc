#pragma once
// ProgramSetup: what every subcommand of the `ricochet` program shares — finding the assets folder, looking up
// a level by name, and making an engine with the platform's and the game's types and the platform's services.
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Result.h"

namespace rc {
class Project;
}

namespace rc::app {

// The exit statuses every command keeps to (README, "Exit status").
inline constexpr int kExitFailure = 1;  // a file missing, unreadable or bad; a write that failed; a run that failed
inline constexpr int kExitUsage = 2;    // bad arguments, or a level name the build list does not hold

// The assets folder: `given` when not empty, else $RICOCHET_ASSETS, else the installed or copied data beside
// the program: <program dir>/assets, then <program dir>/../share/ricochet/assets (`cmake --install`), then
// <program dir>/../../assets (the source tree of build/<preset>/ricochet); only when none of those holds a
// project, ./assets. "" when none holds a project.json.
std::string findAssetDir(const std::string& given);
// The help of every command's --assets option, which says the same.
inline constexpr const char* kAssetsHelp =
    "Assets folder, the one holding project.json (default: $RICOCHET_ASSETS, else the data installed or copied "
    "beside the program, else ./assets)";
// What to print when findAssetDir found nothing: names `given` (or $RICOCHET_ASSETS) when one was given.
std::string noAssetsMessage(const std::string& given);

// "" when `name` is a scene of the build list, else the one sentence every command prints for it:
// "no level named 'Levle1' (did you mean 'Level1'?)" (the suggestion only when a name is close).
std::string unknownLevel(const Project& project, const std::string& name);
// The same check on the project file of `assetDir` alone (no engine): unknownLevel's sentence, or why the
// project file itself cannot be read (empty `name`: only the project file is checked).
Result<std::string> checkLevel(const std::string& assetDir, const std::string& name);
// What every command does first: finds the assets folder (`given`: --assets), reads its project file and, when
// `level` is not empty, looks the level up. 0 with `assetDir` set; else the exit status (kExitFailure for a
// missing folder or a bad project file, kExitUsage for an unknown level) after printing "ricochet COMMAND: why".
int prepareAssets(const char* command, const std::string& given, const std::string& level, std::string& assetDir);

// An engine on `assetDir` with every type registered and the platform services installed.
// Throws LoadError when the project file is bad.
std::unique_ptr<Engine> makeEngine(const std::string& assetDir, bool headless, Vec2 screenSize,
                                   const PlatformOptions& options);

// The scene to start with: `name` if given, else build index 0. "" (with a message on stderr) when the
// project lists no scene or the name is not in the list.
std::string startScene(Engine& engine, const std::string& name);

// Whether a window could be shown, from the environment alone: "" when a display is named (or SDL_VIDEODRIVER,
// taken as the user's choice, is set), else why not. A named display that does not answer is refused where the
// window opens (WindowSession), so the display is opened once.
std::string noDisplayReason();

}  // namespace rc::app
