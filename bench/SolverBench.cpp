// The level solver: how many shots it simulates per second (one world), what a fresh play of the judge costs,
// how the search scales with worlds in worker processes (--jobs 1 to every core), and the wall time of the
// hardest shipped level on 2 worlds.
// Targets: a speed-up of at least 0.7 x the cores; the hardest level within 30 s on 2 cores.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "app/FreshWorlds.h"
#include "app/LevelSolver.h"
#include "app/LevelWorld.h"

namespace {

std::string assets() { return std::string(RICOCHET_SOURCE_DIR) + "/assets"; }

// Shots simulated per second: one world plays Level3 with one shot into each of 36 directions, each play from
// the level's start to its settling (what the search does for every candidate).
void BM_SolverShotsPerSecond(benchmark::State& state) {
  rc::app::LevelWorld world(assets(), "Level3");
  int64_t shots = 0;
  int i = 0;
  for (auto _ : state) {
    rc::app::PlayResult r = world.play(
        {{rc::app::LevelWorld::kFirstShotFrame, world.aimFor(-85.0f + 5.0f * (i++ % 36))}});
    benchmark::DoNotOptimize(r.signature);
    ++shots;
  }
  state.counters["shots/s"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverShotsPerSecond)->Unit(benchmark::kMillisecond);

// A fresh play, what the judge of every win asks for (a replay and four with the aims moved): Level15's
// two-shot win in a world made for it (0), or in a copy forked from an untouched world (1, FreshWorlds).
void BM_SolverFreshPlay(benchmark::State& state) {
  const std::vector<rc::app::SolverShot> win{{22, {3.257f, 4.581f}, {}}, {384, {-4.494f, -4.731f}, {}}};
  std::unique_ptr<rc::app::LevelWorld> untouched;
  std::unique_ptr<rc::app::FreshWorlds> copies;
  if (state.range(0) == 1) {
    untouched = std::make_unique<rc::app::LevelWorld>(assets(), "Level15");
    copies = std::make_unique<rc::app::FreshWorlds>(*untouched, -1);
  }
  for (auto _ : state) {
    rc::app::PlayResult r;
    if (copies) {
      r = copies->play(win);
    } else {
      rc::app::LevelWorld made(assets(), "Level15");
      r = made.play(win);
    }
    if (r.outcome != rc::app::PlayOutcome::Won) state.SkipWithError("the win did not replay");
  }
}
BENCHMARK(BM_SolverFreshPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What reusing a settled prefix could save on a two-shot level, and what a fork costs: Level15's win played
// whole (0); its prefix alone, the start, the first shot and the 360 frames of settling before the second
// (1); a fork of a process holding an untouched world that ends at once (2), the least a copy-on-write
// snapshot costs a play; the second shot played on in a child forked from a world that has played the prefix
// (3), what a play from such a snapshot costs in all (the child's copy-on-write faults and its exit included).
// docs/performance.md compares them.
void BM_SolverPlayParts(benchmark::State& state) {
  const std::vector<rc::app::SolverShot> win{{22, {3.257f, 4.581f}, {}}, {384, {-4.494f, -4.731f}, {}}};
  const int beforeSecond = rc::app::LevelWorld::firstInputFrame(win[1]) - 1;
  rc::app::LevelWorld world(assets(), "Level15");
  if (state.range(0) == 3) world.playUntil({win[0]}, beforeSecond);
  // The children's CPU time (user and system) beside the forking side's, so that a loaded machine shows it too.
  auto childCpu = [] {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  };
  auto childFaults = [] {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_minflt);
  };
  const double childrenBefore = childCpu(), faultsBefore = childFaults();
  for (auto _ : state) {
    if (state.range(0) == 0) {
      benchmark::DoNotOptimize(world.play(win).signature);
    } else if (state.range(0) == 1) {
      world.playUntil({win[0]}, beforeSecond);
    } else {
      const pid_t pid = fork();
      if (pid == 0) {
        // The child's verdict is its exit status: the win must still win from the copy.
        if (state.range(0) == 3) _exit(world.playOn(win).outcome == rc::app::PlayOutcome::Won ? 0 : 1);
        _exit(0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the copy did not win");
    }
  }
  state.counters["child ms"] = (childCpu() - childrenBefore) * 1e3 / static_cast<double>(state.iterations());
  state.counters["child faults"] = (childFaults() - faultsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SolverPlayParts)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search of a two-shot level as `ricochet solve LEVEL --jobs 2` runs it: its plays per second, and the share
// of the frames it ran that each play shares with its parent's (the frames before its last shot's finger goes
// down). `bound`: the most a snapshot of the parent's settled world could multiply the plays per second by,
// were the snapshot free: the frames played over those not shared.
void BM_SolverTwoShotSearch(benchmark::State& state) {
  rc::app::SolveOptions o;
  o.assetDir = assets();
  o.level = "Level" + std::to_string(state.range(0));
  o.jobs = 2;
  o.aimMargin = 0.25f;
  rc::app::SolveResult r;
  for (auto _ : state) {
    r = rc::app::solveLevel(o);
    if (!r.solved || r.shots.size() != 2) state.SkipWithError("not a two-shot win");
  }
  state.counters["plays"] = static_cast<double>(r.plays);
  state.counters["plays/s"] = static_cast<double>(r.plays) / r.seconds;
  state.counters["shared"] = static_cast<double>(r.framesShared) / static_cast<double>(r.framesPlayed);
  state.counters["bound"] = static_cast<double>(r.framesPlayed) / static_cast<double>(r.framesPlayed - r.framesShared);
}
BENCHMARK(BM_SolverTwoShotSearch)
    ->Arg(11)
    ->Arg(13)
    ->Arg(14)
    ->Arg(18)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// The whole search of Level15, the hardest shipped level (2 shots, a walker; its first win comes some 17,000
// sequences in, and none of its two-shot wins holds the aim margin, so the search for one that does runs to
// its bound), with `jobs` worlds and the command's own margin. Compare the times of jobs 1 and jobs = cores
// for the speed-up; jobs 2 is the CI machine.
void BM_SolveHardestLevel(benchmark::State& state) {
  rc::app::SolveOptions o;
  o.assetDir = assets();
  o.level = "Level15";
  o.jobs = static_cast<int>(state.range(0));
  o.aimMargin = 0.25f;  // as `ricochet solve` searches by default
  long plays = 0;
  for (auto _ : state) {
    rc::app::SolveResult r = rc::app::solveLevel(o);
    if (!r.solved) state.SkipWithError("Level15 not solved");
    plays = r.plays;
  }
  state.counters["plays"] = static_cast<double>(plays);
  state.counters["plays/s"] = benchmark::Counter(static_cast<double>(plays) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveHardestLevel)
    ->Arg(1)
    ->Arg(2)
    ->Arg(static_cast<int>(std::max(2u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
