// `ricochet solve LEVEL [--budget N] [--jobs N] [--out FILE]`: searches the level's shot sequences headless and
// prints the win with the fewest shots as a scenario for `ricochet run`. Exit status 0: solved; 1: no win
// within the budget and limits; 2: the level cannot be searched.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <sstream>
#include <thread>

#include "app/LevelSolver.h"
#include "app/ProgramSetup.h"
#include "app/Subcommand.h"
#include "platform/core/FileWrite.h"
#include "platform/core/Log.h"

namespace rc::app {

namespace {

struct SolveArgs {
  std::string level, assets, out, waits;
  int budget = -1;
  int jobs = 0;
  float step = 0.5f;
  float margin = 0.25f;
  long marginPlays = SolveOptions{}.marginPlays;
  long maxPlays = 200000;
  double maxSeconds = 600;
  bool quiet = false;
};

int runSolve(const SolveArgs& a) {
  SolveOptions o;
  o.assetDir = findAssetDir(a.assets);
  if (o.assetDir.empty()) {
    std::fprintf(stderr, "ricochet solve: no assets folder with a project.json found (use --assets DIR)\n");
    return 2;
  }
  o.level = a.level;
  o.budget = a.budget;
  o.jobs = a.jobs > 0 ? a.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  o.angleStep = a.step;
  o.aimMargin = a.margin;
  o.marginPlays = a.marginPlays;
  o.maxPlays = a.maxPlays;
  o.maxSeconds = a.maxSeconds;
  if (!a.waits.empty()) {
    o.waits.clear();
    std::stringstream in(a.waits);
    std::string item;
    while (std::getline(in, item, ',')) {
      try {
        int w = std::stoi(item);
        if (w < 0 || w > 3600) throw std::out_of_range(item);
        o.waits.push_back(w);
      } catch (const std::exception&) {
        std::fprintf(stderr, "ricochet solve: --waits: frames from 0 to 3600, separated by commas ('%s')\n",
                     a.waits.c_str());
        return 2;
      }
    }
  }
  if (!a.quiet) o.progress = [](const std::string& line) { std::fprintf(stderr, "\r%s   ", line.c_str()); };
  // Every play writes the game's own lines (an ad call per release, the completion of a won level): thousands
  // of them in one search, burying the progress line. The written win replays them with `ricochet run`.
  Log::setStderr(false);
  SolveResult r = solveLevel(o);
  Log::setStderr(true);
  if (!a.quiet) std::fputc('\n', stderr);
  if (!r.error.empty()) {
    std::fprintf(stderr, "ricochet solve: %s: %s\n", a.level.c_str(), r.error.c_str());
    return 2;
  }
  if (!r.solved) {
    std::fprintf(stderr, "ricochet solve: %s: NOT SOLVED within a budget of %d shots (%s; %ld plays, %.1f s)\n",
                 a.level.c_str(), r.budget,
                 r.exhausted ? "every sequence tried" : "stopped by the search limits", r.plays, r.seconds);
    return 1;
  }
  std::string scenario = scenarioFor(a.level, r);
  try {
    if (a.out.empty())
      writeStandardOutput(scenario + '\n');
    else
      writeFileReplacing(a.out, scenario + '\n');
  } catch (const FileWriteError& e) {
    std::fprintf(stderr, "ricochet solve: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "ricochet solve: %s: solved with %zu of %d shots, panel at frame %d; %ld plays, "
               "%ld shots, %ld wins played again in fresh worlds, %.1f s\n",
               a.level.c_str(), r.shots.size(), r.levelBudget, r.play.endFrame, r.plays,
               r.shotsSimulated, r.winsChecked, r.seconds);
  if (o.aimMargin > 0) {
    if (r.holdsMargin)
      std::fprintf(stderr, "ricochet solve: %s: the win holds with its aims %.2f off\n", a.level.c_str(), o.aimMargin);
    else if (r.marginSearchCut)
      std::fprintf(stderr, "ricochet solve: %s: this win does not hold with its aims %.2f off, and none of the %ld "
                   "sequences of as many shots played after it does (the rest of them untried: --margin-plays)\n",
                   a.level.c_str(), o.aimMargin, r.marginSearched);
    else
      std::fprintf(stderr, "ricochet solve: %s: no win of the fewest shots holds with its aims %.2f off (every "
                   "sequence of as many shots tried); this one does not\n", a.level.c_str(), o.aimMargin);
  }
  return 0;
}

}  // namespace

void addSolveCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand("solve", "Search a level's shot sequences for the win with the fewest shots");
  auto a = std::make_shared<SolveArgs>();
  cmd->add_option("LEVEL", a->level, "Level scene (a name in the project's scene list)")->required();
  cmd->add_option("--budget", a->budget, "Most shots to try (default: the level's budget)")->check(CLI::Range(0, 50));
  cmd->add_option("--jobs", a->jobs, "Worlds played side by side (default: the number of cores)")
      ->check(CLI::Range(1, 256));
  cmd->add_option("--out", a->out, "Write the winning scenario here instead of standard output");
  cmd->add_option("--assets", a->assets, "Assets folder (holds project.json)");
  cmd->add_option("--step", a->step, "Degrees between two tried directions (default 0.5)")
      ->check(CLI::Range(0.05, 30.0));
  cmd->add_option("--margin", a->margin,
                  "Prefer a win that also wins with its aims this far off, in world units (default 0.25; 0: the "
                  "first win)")
      ->check(CLI::Range(0.0, 2.0));
  cmd->add_option("--margin-plays", a->marginPlays,
                  "Once a win of the fewest shots that misses the margin is found, play at most this many further "
                  "sequences of as many shots for one that holds (default 3000; -1: all of them)")
      ->check(CLI::Range(-1L, 100000000L));
  cmd->add_option("--waits", a->waits, "Frames to wait before a release while the level moves (default 0,45,120)");
  cmd->add_option("--max-plays", a->maxPlays, "Stop after this many plays (default 200000)")
      ->check(CLI::Range(1L, 100000000L));
  cmd->add_option("--max-seconds", a->maxSeconds, "Stop after this long (default 600)")->check(CLI::Range(0.1, 86400.0));
  cmd->add_flag("--quiet", a->quiet, "No progress line");
  cmd->callback([&action, a] { action = [a] { return runSolve(*a); }; });
}

}  // namespace rc::app
