// `ricochet soak [--frames N] [--seed S] [--max-growth PCT]`: long random play, headless (Soak.h).
// `ricochet soak --settings N`: N settings kill trials (SettingsKillTrials.h).
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <cstdio>

#include <filesystem>

#include "app/Arguments.h"
#include "app/ProgramSetup.h"
#include "app/ScratchFolder.h"
#include "app/SettingsKillTrials.h"
#include "app/Soak.h"
#include "app/Subcommand.h"
#include "platform/core/Log.h"

namespace rc::app {

namespace {

void printSoak(const char* what, const SoakReport& r) {
  std::printf(
      "%s: frames %lld, scene loads %d, errors %lld, warnings %lld, rss start %ld KiB, warm %ld KiB, now %ld KiB "
      "(%+.1f %%)\n",
      what, static_cast<long long>(r.frames), r.sceneLoads, static_cast<long long>(r.errors),
      static_cast<long long>(r.warnings), r.rssStartKb, r.rssWarmKb, r.rssEndKb, r.memoryGrowthPercent());
  // Output to a pipe or file is buffered in blocks; flushing shows progress while a long soak is
  // still running.
  std::fflush(stdout);
}

// Returns the status of prepareAssets() if that is not zero; otherwise 1 for logged errors or too
// much memory growth, and 0 if neither occurred. Warnings are printed but do not fail the soak.
int runSoak(const std::string& assets, long long frames, unsigned long long seed, double maxGrowth) {
  std::string dir;
  if (int status = prepareAssets("soak", assets, {}, dir)) return status;
  // Log lines stay off stderr; the report carries the counts and the first few messages, printed
  // below.
  Log::setStderr(false);
  Soak soak(dir, seed);
  // The lambda captures nothing, so it converts to the plain function pointer that run() takes.
  SoakReport r = soak.run(frames, [](const SoakReport& p) { printSoak("soak", p); });
  printSoak("soak done", r);
  std::printf(
      "input: presses %lld, drags %lld, widget clicks %lld on %zu of the %zu widgets seen, keys %lld, host messages "
      "%lld, "
      "host calls %lld\n",
      static_cast<long long>(r.presses), static_cast<long long>(r.drags), static_cast<long long>(r.clicks),
      r.widgetsClicked.size(), r.widgetsSeen.size(), static_cast<long long>(r.keys), static_cast<long long>(r.messages),
      static_cast<long long>(r.hostCalls));
  std::printf("scene loads:");
  for (const auto& [name, n] : r.loadsByScene) std::printf(" %s %d", name.c_str(), n);
  std::printf("\nframes by scene:");
  for (const auto& [name, n] : r.framesByScene) std::printf(" %s %lld", name.c_str(), static_cast<long long>(n));
  std::printf("; game time frozen in %lld\n", static_cast<long long>(r.framesFrozen));
  for (const auto& e : r.firstErrors) std::printf("error: %s\n", e.c_str());
  for (const auto& w : r.firstWarnings) std::printf("warning: %s\n", w.c_str());
  int status = r.errors > 0 ? 1 : 0;
  // A negative limit switches the check off, while 0 is a real limit. With a limit of 5, growth of
  // 5.0 passes and 5.1 fails.
  if (maxGrowth >= 0 && r.memoryGrowthPercent() > maxGrowth) {
    std::printf("memory grew %.1f %% after the warm-up, more than %.1f %%\n", r.memoryGrowthPercent(), maxGrowth);
    status = 1;
  }
  std::printf("%s\n", status == 0 ? "soak: nothing reported" : "soak: FAILED");
  return status;
}

int runKillTrials(int trials, unsigned long long seed) {
  Log::setStderr(false);
  // Declared outside the block so that the result outlives the runner and its folder, which are
  // gone before the summary is printed.
  KillTrialReport r;
  {
    ScratchFolder folder("kill");  // swept by a later run if this one is killed
    SettingsKillTrials runner(folder.path().string(), seed);
    r = runner.run(trials, [](const KillTrialReport& p) {
      // Called after each trial that passed its check, but prints only at every hundredth.
      if (p.trials % 100 == 0)
        std::printf("settings: %d trials, %lld commits reported, %d killed inside a commit, %d lost, %d corrupt\n",
                    p.trials, static_cast<long long>(p.commitsReported), p.killedInCommit, p.lost, p.corrupt);
      std::fflush(stdout);
    });
  }
  std::printf("settings done: %d trials, %lld commits reported, %d killed inside a commit, %d lost, %d corrupt\n",
              r.trials, static_cast<long long>(r.commitsReported), r.killedInCommit, r.lost, r.corrupt);
  for (const auto& p : r.problems) std::printf("problem: %s\n", p.c_str());
  // The trial count is compared as well, because run() stops early when a fork fails or a check
  // does not pass.
  return r.trials == trials && r.lost == 0 && r.corrupt == 0 && r.problems.empty() ? 0 : 1;
}

}  // namespace

// Only registers the options and a callback; the soak or the trials start when the stored action
// is called.
void addSoakCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand("soak",
                                     "Random play over every scene, or settings kill trials (docs/reliability.md)");
  struct Options {
    std::string assets;
    long long frames = 100000;
    unsigned long long seed = 1;
    // Outside the range the option accepts (0 to 1e6), so it marks the limit as not given.
    double maxGrowth = -1;
    // Likewise below the option's minimum of 1: zero selects the random play.
    int settings = 0;
  };
  // Shared, because parsing fills the options after this function has returned, and the action
  // reads them later still; each lambda holds its own reference.
  auto o = std::make_shared<Options>();
  addWholeOption(*cmd, "--frames", o->frames, 1LL, 1'000'000'000LL, "Frames to play (default 100000)");
  addUnsignedOption(*cmd, "--seed", o->seed, "Seed of the random input, 0 to 2^64-1 (default 1)");
  cmd->add_option("--assets", o->assets, kAssetsHelp)->type_name("DIR");
  addRealOption(*cmd, "--max-growth", o->maxGrowth, 0.0, 1e6,
                "Fail when resident memory grows more than this many percent after the warm-up");
  addWholeOption(*cmd, "--settings", o->settings, 1, 10'000'000, "Run this many settings kill trials instead");
  // `action` is captured by reference and must still exist when the command line is parsed.
  cmd->callback([&action, o] {
    action = [o] {
      // Both modes use the seed; the kill trials ignore --frames, --assets and --max-growth.
      return o->settings > 0 ? runKillTrials(o->settings, o->seed)
                             : runSoak(o->assets, o->frames, o->seed, o->maxGrowth);
    };
  });
}

}  // namespace rc::app
