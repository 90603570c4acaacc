// The solver's worker processes on Level1: what a worker plays and judges comes back whole, the round keeps
// the lowest win that holds, the limits stop the workers, and a worker that fails (its judge throws, it is
// killed, its level does not load) is an error of the round, not a hang or the end of the program.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/SolverPool.h"
#include "tests/support/TestWorld.h"

namespace rc::app {
namespace {

std::string assets() { return rc::test::TestWorld::sourceDir() + "/assets"; }

// Level1's committed win (tests/scenarios/level1-win.json), and the level left alone (reaches nothing).
const std::vector<SolverShot> kWin{{22, {-0.736f, -4.731f}, {}}};
const std::vector<SolverShot> kNothing{};

SolverLimits noLimits() { return {1000000, std::chrono::steady_clock::now(), 1e9}; }

// Judges as the solver does without a margin: a fresh world plays the win again.
Judgement replayFresh(const std::vector<SolverShot>& seq, const SolverPool::FreshPlay& fresh) {
  Judgement j;
  j.fresh = fresh(seq);
  j.check = j.fresh.outcome == PlayOutcome::Won ? Check::Holds : Check::NotReplayed;
  return j;
}

// Every field of a play's result, for a message.
std::string fields(const PlayResult& r) {
  return std::to_string(static_cast<int>(r.outcome)) + " end " + std::to_string(r.endFrame) + " settled " +
         std::to_string(r.settledFrame) + " enemies " + std::to_string(r.enemiesLeft) + " shots " +
         std::to_string(r.shotsLeft) + " restless " + std::to_string(r.restless) + " signature " +
         std::to_string(r.signature) + " loss '" + r.lossReason + "'";
}

// The worker's one child: the snapshot of its untouched world (a worker forks nothing else).
pid_t freshWorldsOfThisWorker() {
  std::ifstream children("/proc/self/task/" + std::to_string(::getpid()) + "/children");
  pid_t pid = -1;
  children >> pid;
  return pid;
}

TEST(SolverPool, PlaysEveryIndexBeforeTheLowestWinThatHoldsAndBringsItsResultsBack) {
  SolverPool pool(3, assets(), "Level1", replayFresh);
  const std::vector<std::vector<SolverShot>> round{kNothing, kNothing, kNothing, kWin,     kNothing,
                                                   kWin,     kNothing, kNothing, kNothing, kNothing};
  pool.run(round, noLimits());
  ASSERT_FALSE(pool.error()) << pool.error()->text();
  ASSERT_EQ(pool.bestWin(), 3u);
  for (size_t i = 0; i <= 3; ++i) EXPECT_TRUE(pool.played(i)) << i;
  EXPECT_EQ(pool.result(0).outcome, PlayOutcome::Open);
  EXPECT_EQ(pool.result(0).enemiesLeft, 1);
  EXPECT_EQ(pool.judged(0).check, Check::None);
  EXPECT_EQ(pool.result(3).outcome, PlayOutcome::Won);
  EXPECT_EQ(pool.judged(3).check, Check::Holds);

  // The verdict a worker sent is what a fresh world of this process says, field by field.
  LevelWorld here(assets(), "Level1");
  const PlayResult expected = here.play(kWin);
  EXPECT_EQ(fields(pool.judged(3).fresh), fields(expected));

  long played = 0;
  for (size_t i = 0; i < round.size(); ++i) played += pool.played(i);
  EXPECT_EQ(pool.plays(), played);
  EXPECT_EQ(pool.shots(), 1 + (pool.played(5) ? 1 : 0)) << "the wins hold a shot each, the rest none";
  EXPECT_GE(pool.checks(), 1);

  // One worker plays in order, so it stops at the win: nothing past the best is played.
  SolverPool one(1, assets(), "Level1", replayFresh);
  one.run(round, noLimits());
  EXPECT_EQ(one.bestWin(), 3u);
  EXPECT_FALSE(one.played(4));

  // The pool serves further rounds, and the best win is the new round's own.
  pool.run({kNothing, kNothing}, noLimits());
  EXPECT_FALSE(pool.error()) << pool.error()->text();
  EXPECT_EQ(pool.bestWin(), SIZE_MAX);
  EXPECT_TRUE(pool.played(0) && pool.played(1));
}

TEST(SolverPool, TheLimitsStopTheWorkers) {
  struct Case {
    const char* what;
    long maxPlays;
    double maxSeconds;
    long fewest, most;  // plays over the three workers
  };
  // A worker looks at the limits before each play, so each of the three may start one more after the last.
  const Case cases[] = {{"plays", 4, 1e9, 4, 6}, {"time", 1000000, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SolverPool pool(3, assets(), "Level1", replayFresh);
    pool.run(std::vector<std::vector<SolverShot>>(40, kNothing),
             {c.maxPlays, std::chrono::steady_clock::now(), c.maxSeconds});
    EXPECT_FALSE(pool.error()) << pool.error()->text();
    EXPECT_GE(pool.plays(), c.fewest);
    EXPECT_LE(pool.plays(), c.most);
  }
}

TEST(SolverPool, AWorkerThatFailsIsAnErrorOfTheRound) {
  struct Case {
    const char* what;
    const char* level;
    SolverPool::Judge judge;
    const char* says;
  };
  const Case cases[] = {
      {"judge throws", "Level1",
       [](const std::vector<SolverShot>&, const SolverPool::FreshPlay&) -> Judgement {
         throw std::runtime_error("the fresh world ran out of shots");
       },
       "the fresh world ran out of shots"},
      {"worker killed", "Level1",
       [](const std::vector<SolverShot>&, const SolverPool::FreshPlay&) -> Judgement {
         std::raise(SIGKILL);
         return {};
       },
       "a solver worker was killed by signal 9"},
      // Its fresh plays then fail at once, in this round and every later one, instead of waiting for it.
      {"fresh world killed", "Level1",
       [](const std::vector<SolverShot>& seq, const SolverPool::FreshPlay& fresh) -> Judgement {
         ::kill(freshWorldsOfThisWorker(), SIGKILL);
         return replayFresh(seq, fresh);
       },
       "the solver's fresh world was killed by signal 9"},
      {"level does not load", "NoSuchLevel", replayFresh, "no scene named 'NoSuchLevel'"},
  };
  // Settings folders of worlds whose process is gone (a world removes its own folder when destroyed, so
  // only a process killed with worlds alive leaves one; tests running beside this one leave none).
  auto leftOver = [] {
    int n = 0;
    const std::string prefix = "ricochet-solve-";
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
      const std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      const int pid = std::atoi(name.c_str() + prefix.size());
      n += pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
    }
    return n;
  };
  const int before = leftOver();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SolverPool pool(2, assets(), c.level, c.judge);
    pool.run({kWin, kWin, kNothing}, noLimits());
    ASSERT_TRUE(pool.error());
    EXPECT_NE(pool.error()->text().find(c.says), std::string::npos) << pool.error()->text();
    EXPECT_EQ(pool.bestWin(), SIZE_MAX);
    // The round after it returns as well, and the pool still ends its workers (the test would hang otherwise).
    pool.run({kNothing}, noLimits());
    EXPECT_TRUE(pool.error());
  }
  // Fewer when the pool's scratch folders swept stale ones of earlier runs.
  EXPECT_LE(leftOver(), before) << "a killed worker's settings folders are removed with it";
}

// A fresh play is a child of the worker's untouched world: for each sequence of the table it gives what a
// world made for it gives, field by field (a judge that finds otherwise throws, an error of the round).
TEST(SolverPool, AFreshPlayIsThePlayOfAWorldJustMade) {
  const std::vector<std::vector<SolverShot>> table{
      kNothing,
      kWin,
      {{22, {0.0f, 4.5f}, {}}},                          // a miss up into the ceiling
      {{22, {0.0f, 4.5f}, {}}, {200, kWin[0].aim, {}}},  // a miss, then the win late
      {{60, {-0.736f, -4.731f}, {}}},                    // the win's aim, released later
      {{22, {-0.986f, -4.731f}, {}}},                    // the win's aim a quarter unit off
  };
  SolverPool::Judge compare = [&](const std::vector<SolverShot>& seq, const SolverPool::FreshPlay& fresh) {
    for (size_t i = 0; i < table.size(); ++i) {
      LevelWorld made(assets(), "Level1");
      const PlayResult want = made.play(table[i]), got = fresh(table[i]);
      if (got != want)
        throw std::runtime_error("sequence " + std::to_string(i) + ": " + fields(got) + " instead of " + fields(want));
    }
    return replayFresh(seq, fresh);
  };
  SolverPool pool(1, assets(), "Level1", compare);
  pool.run({kWin}, noLimits());
  EXPECT_FALSE(pool.error()) << pool.error()->text();
  EXPECT_EQ(pool.bestWin(), 0u);
}

}  // namespace
}  // namespace rc::app
