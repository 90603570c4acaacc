#pragma once
// One subcommand of the `ricochet` program. Each adds itself to the command line and, when the user picked it,
// sets `action` to what runs; the action returns the exit status (0, or kExitFailure / kExitUsage of
// ProgramSetup.h). Number options go through app/Arguments.h, level names through unknownLevel(). New commands
// add one add...Command function in their own file and one line in main.cpp.
#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace rc::app {

using Action = std::function<int()>;

// `ricochet play [--scene NAME] [--fullscreen]`: the game in a window. Also what runs with no subcommand.
void addPlayCommand(CLI::App& program, Action& action);
int runPlay(const std::string& assets, const std::string& scene, const std::string& hostConfig = {},
            const std::string& recordPath = {}, bool fullscreen = false, bool watch = false);
// `ricochet shot --scene NAME [--frames N] --out FILE.png [--strict]`: a picture of a scene, headless.
void addShotCommand(CLI::App& program, Action& action);
// `ricochet run --scenario FILE [--assets DIR] [--trace FILE]`: the headless scenario runner.
void addRunCommand(CLI::App& program, Action& action);
// `ricochet soak [--frames N] [--seed S]` random play headless; `ricochet soak --settings N` kill trials.
void addSoakCommand(CLI::App& program, Action& action);
// `ricochet solve LEVEL [--budget N] [--jobs N] [--out FILE]`: the level solver (app/LevelSolver.h).
void addSolveCommand(CLI::App& program, Action& action);
// `ricochet replay FILE [--assets DIR]`: a recording played in a window at its recorded pace.
void addReplayCommand(CLI::App& program, Action& action);
// `ricochet levels [--assets DIR]`: the build list with each level's name, budget and par.
void addLevelsCommand(CLI::App& program, Action& action);
// `ricochet components [--out FILE | --check FILE]`: every registered type and its fields (docs/components.md).
void addComponentsCommand(CLI::App& program, Action& action);

}  // namespace rc::app
