// `ricochet solve LEVEL [--budget N] [--jobs N] [--out FILE]`: searches the level's shot sequences headless and
// prints the win with the fewest shots as a scenario for `ricochet run`. Exit status 0: solved; 1: no win
// within the budget and limits, or the level's files are missing or bad; 2: a usage error or an unknown level.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <thread>

#include "app/Arguments.h"
#include "app/ErrorOutput.h"
#include "app/LevelRating.h"
#include "app/LevelSolver.h"
#include "app/ProgramSetup.h"
#include "app/Subcommand.h"
#include "platform/core/FileWrite.h"
#include "platform/core/Log.h"

namespace rc::app {

namespace {

// Filled while the command line is parsed and read by runSolve afterwards; a default here stands
// when its option is left out. The -1 of budget and the 0 of jobs lie outside the ranges their
// options accept, so they can only mean that nothing was given.
struct SolveArgs {
  std::string level, assets, out;
  std::vector<int> waits;  // empty: the solver's own
  int budget = -1;
  int jobs = 0;
  float step = 0.5f;
  float margin = 0.25f;
  long marginPlays = SolveOptions{}.marginPlays;
  long maxPlays = 200000;
  double maxSeconds = 600;
  bool quiet = false;
  bool rate = false;
};

// --rate: the level's figures (app/LevelRating.h) on standard output, and as JSON into --out.
int runRate(const SolveArgs& a, const std::string& assetDir, int jobs, bool progress) {
  // The caller has already settled the asset folder, the number of jobs and whether a progress
  // line is wanted, so this only runs the rating and reports it.
  RateOptions o;
  o.assetDir = assetDir;
  o.level = a.level;
  o.jobs = jobs;
  // Padding to 70 columns wipes what a longer earlier line left behind: a line of 40 characters is
  // followed by 30 blanks.
  if (progress) o.progress = [](const std::string& line) { std::fprintf(stderr, "\r%-70s", line.c_str()); };
  const LevelRating r = rateLevel(o);
  if (progress) std::fputc('\n', stderr);
  if (r.error) {
    printError("ricochet solve", Error(*r.error).under(a.level));
    return kExitFailure;
  }
  std::printf("%s\n", ratingLine(a.level, r).c_str());
  // printf may only have filled a buffer. Flushing here brings out a full disk or a failed write
  // while the exit status can still tell of it.
  if (std::fflush(stdout) != 0) return kExitFailure;
  if (!a.out.empty()) {
    if (Result<void> written = writeFileReplacing(a.out, ratingJson(a.level, r) + '\n'); !written) {
      printError("ricochet solve", written.error());
      return kExitFailure;
    }
  }
  // The summary goes to standard error, so standard output holds nothing but the rating line.
  std::fprintf(stderr, "ricochet solve: %s: rated in %.1f s (%ld plays)\n", a.level.c_str(), r.seconds, r.plays);
  // A level rated without a win still has its figures printed and written; only the exit status
  // differs.
  return r.solved ? 0 : 1;
}

int runSolve(const SolveArgs& a) {
  SolveOptions o;
  // A nonzero status ends the command at once with that status. Otherwise o.assetDir is ready for
  // both the search and the rating.
  if (int status = prepareAssets("solve", a.assets, a.level, o.assetDir)) return status;
  o.level = a.level;
  o.budget = a.budget;
  // hardware_concurrency() may return 0 when the number of cores is unknown; max turns that into
  // one job.
  o.jobs = a.jobs > 0 ? a.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  o.angleStep = a.step;
  o.aimMargin = a.margin;
  o.marginPlays = a.marginPlays;
  o.maxPlays = a.maxPlays;
  o.maxSeconds = a.maxSeconds;
  // Assigned only when given, since an empty list would replace the waits that SolveOptions starts
  // with.
  if (!a.waits.empty()) o.waits = a.waits;
  // The progress line rewrites itself with '\r': only for a person watching, never into a file or a pipe.
  const bool progress = !a.quiet && ::isatty(STDERR_FILENO);
  // The three blanks cover the tail of an earlier line that was up to three characters longer.
  if (progress) o.progress = [](const std::string& line) { std::fprintf(stderr, "\r%s   ", line.c_str()); };
  // Every play writes the game's own lines (an ad call per release, the completion of a won level): thousands
  // of them in one search, burying the progress line. The written win replays them with `ricochet run`.
  Log::setStderr(false);
  // The rating takes the level, the asset folder, the job count and --out. The budget, step,
  // margin, waits and search limits set above do not reach it.
  if (a.rate) return runRate(a, o.assetDir, o.jobs, progress);
  SolveResult r = solveLevel(o);
  // The progress line has no newline of its own; without this one the next message would start in
  // the middle of it.
  if (progress) std::fputc('\n', stderr);
  if (r.error) {
    printError("ricochet solve", Error(*r.error).under(a.level));
    return kExitFailure;
  }
  if (!r.solved) {
    char seconds[32];
    // One decimal is enough here, while std::to_string would print six.
    std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
    printError("ricochet solve", Error("NOT SOLVED within a budget of " + std::to_string(r.budget) + " shots (" +
                                       (r.exhausted ? "every sequence tried" : "stopped by the search limits") + "; " +
                                       std::to_string(r.plays) + " plays, " + seconds + " s)")
                                     .under(a.level));
    return 1;
  }
  // From here on there is a win. The scenario goes to --out or standard output and all remarks
  // about it to standard error, so the output can be passed on as it is.
  std::string scenario = scenarioFor(a.level, r);
  if (Result<void> written = writeOutput(a.out, scenario + '\n'); !written) {
    printError("ricochet solve", written.error());
    return 1;
  }
  std::fprintf(stderr,
               "ricochet solve: %s: solved with %zu of %d shots, panel at frame %d; %ld plays, "
               "%ld shots, %ld wins played again in fresh worlds, %.1f s\n",
               a.level.c_str(), r.shots.size(), r.levelBudget, r.play.endFrame, r.plays, r.shotsSimulated,
               r.winsChecked, r.seconds);
  // A margin of 0 asks for no tolerance, so there is nothing to report. Otherwise one of three
  // things is said: the win holds, the search for one that holds was cut short, or every candidate
  // was tried in vain. The exit status stays 0 in all three, as the level is solved either way.
  if (o.aimMargin > 0) {
    if (r.holdsMargin)
      std::fprintf(stderr, "ricochet solve: %s: the win holds with its aims %.2f off\n", a.level.c_str(), o.aimMargin);
    else if (r.marginSearchCut)
      std::fprintf(stderr,
                   "ricochet solve: %s: this win does not hold with its aims %.2f off, and none of the %ld "
                   "sequences of as many shots played after it does (the rest of them untried: --margin-plays)\n",
                   a.level.c_str(), o.aimMargin, r.marginSearched);
    else
      std::fprintf(stderr,
                   "ricochet solve: %s: no win of the fewest shots holds with its aims %.2f off (every "
                   "sequence of as many shots tried); this one does not\n",
                   a.level.c_str(), o.aimMargin);
  }
  return 0;
}

// --waits F,F,...: frames to wait before a release, each 0..3600, at least one.
std::vector<int> parseWaits(const std::string& list) {
  std::vector<int> waits;
  size_t from = 0;
  while (true) {
    const size_t comma = list.find(',', from);
    // For the last piece comma is npos, and npos - from is a huge count that substr cuts down to
    // the end of the list.
    std::optional<long long> w = parseWhole(std::string_view(list).substr(from, comma - from), 0, 3600);
    // The next line dereferences w, so this relies on refuseArgument not returning.
    if (!w) refuseArgument("--waits '" + list + "': expected frames from 0 to 3600, separated by commas");
    waits.push_back(static_cast<int>(*w));
    if (comma == std::string::npos) return waits;
    // After a trailing comma from equals the list's length, which substr still accepts: it yields
    // an empty piece instead of throwing.
    from = comma + 1;
  }
}

}  // namespace

// Only declares the command. Parsing fills the arguments and stores the work in action, and
// nothing is searched until the caller runs that action, which must therefore outlive the parsing.
void addSolveCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand("solve", "Search a level's shot sequences for the win with the fewest shots");
  // The options keep references to these fields after this function has returned. The callbacks
  // below share ownership, which keeps the fields alive as long as the command or the stored
  // action needs them.
  auto a = std::make_shared<SolveArgs>();
  cmd->add_option("LEVEL", a->level, "Level scene (a name in the project's scene list)")->required();
  addWholeOption(*cmd, "--budget", a->budget, 0, 50, "Most shots to try (default: the level's budget)");
  addWholeOption(*cmd, "--jobs", a->jobs, 1, 256, "Worlds played side by side (default: the number of cores)");
  cmd->add_option("--out", a->out, "Write the winning scenario here instead of standard output")->type_name("FILE");
  cmd->add_option("--assets", a->assets, kAssetsHelp)->type_name("DIR");
  addRealOption(*cmd, "--step", a->step, 0.05, 30.0, "Degrees between two tried directions (default 0.5)");
  addRealOption(*cmd, "--margin", a->margin, 0.0, 2.0,
                "Prefer a win that also wins with its aims this far off, in world units (default 0.25; 0: the "
                "first win)");
  addWholeOption(*cmd, "--margin-plays", a->marginPlays, -1L, 100000000L,
                 "Once a win of the fewest shots that misses the margin is found, play at most this many further "
                 "sequences of as many shots for one that holds (default 3000; -1: all of them)");
  // expected(1) below makes the list a single string, so r.front() is all of it and parseWaits
  // does the splitting.
  cmd->add_option(
         "--waits",
         [a](const CLI::results_t& r) {
           a->waits = parseWaits(r.front());
           return true;
         },
         "Frames to wait before a release while the level moves (default 0,45,120)")
      ->type_name("F,F,...")
      ->expected(1);
  addWholeOption(*cmd, "--max-plays", a->maxPlays, 1L, 100000000L, "Stop after this many plays (default 200000)");
  addRealOption(*cmd, "--max-seconds", a->maxSeconds, 0.1, 86400.0, "Stop after this long (default 600)");
  cmd->add_flag("--rate", a->rate,
                "Rate the level instead: par, the win share of a grid of first shots, the fewest bounces and "
                "the release window (docs/levels.md); with --out, the figures as JSON");
  cmd->add_flag("--quiet", a->quiet, "No progress line (there is none either when standard error is not a terminal)");
  // The inner lambda copies the shared pointer, so the arguments remain valid even if the parser
  // is gone when the action runs.
  cmd->callback([&action, a] { action = [a] { return runSolve(*a); }; });
}

}  // namespace rc::app
