#pragma once
// SolverPool: the solver's worker processes. Each worker is a child process with a LevelWorld of its own; a
// round plays sequence i of a list the pool sends to every worker, each worker taking the next index left
// until none is (or the limits say stop), and judges each win it finds in fresh worlds of its own. The round
// keeps the lowest index that holds (`Check::Holds`) and plays nothing past it.
//
// Why processes and not threads: Box2D 2.4 counts every distance and time-of-impact query in global
// variables (b2_gjkCalls, b2_toiCalls and their neighbours, one cache line with the contact solver's
// g_blockSolve). Worlds stepped on threads of one process all write that line, and on 14 cores each play
// took twice its single-world time; in processes each worker has its own copy, and the plays scale with the
// cores. A worker that crashes is reported as an error of the search instead of taking the program with it.
//
// Fresh worlds: making a world costs milliseconds, more than most plays. Each worker keeps a snapshot of its
// world taken before that world played anything (FreshWorlds), and each fresh play of its judge is a copy of
// it, forked for the play.
//
// Ownership and calls: the pool owns its workers; the destructor ends them and waits for them. Construct it
// before this process starts any thread of its own (a forked child has only the forking thread, and must
// not find another thread's lock held), and call run() from the thread that constructed it. POSIX only.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelWorld.h"
#include "platform/core/Error.h"

namespace rc::app {

// How a play that won in a worker's world stands when fresh worlds play it, as `ricochet run` will.
enum class Check : char {
  None,         // not a win, or not played
  NotReplayed,  // a fresh world does not win it: searched on from as an open play
  Fragile,      // wins, but not with every aim moved by the margin
  Holds,        // wins, also with every aim moved by the margin
};

struct Judgement {
  Check check = Check::None;
  PlayResult fresh;  // how a fresh world played it
};

// When a worker stops taking sequences: after this many plays over all workers, or this long after `started`.
struct SolverLimits {
  long maxPlays = 0;
  std::chrono::steady_clock::time_point started;
  double maxSeconds = 0;
  bool reached(long plays) const;  // whether a search that made `plays` plays stops now
};

class SolverPool {
public:
  // Plays a sequence as a fresh world does (a copy of the worker's world taken before it played anything);
  // throws std::runtime_error when that copy is gone.
  using FreshPlay = std::function<PlayResult(const std::vector<SolverShot>&)>;
  // Runs in a worker, on each play its world won: plays it again in fresh worlds through `fresh` (a throw is
  // an error of the search).
  using Judge = std::function<Judgement(const std::vector<SolverShot>&, const FreshPlay& fresh)>;

  // Starts `jobs` workers (at least one), each loading `level` from `assetDir`. A worker whose world cannot
  // be made reports why from the first run(). Throws std::runtime_error when a worker cannot be started.
  SolverPool(int jobs, const std::string& assetDir, const std::string& level, Judge judge);
  ~SolverPool();
  SolverPool(const SolverPool&) = delete;
  SolverPool& operator=(const SolverPool&) = delete;

  // Plays `sequences` (every one below the lowest that holds, unless the limits stop the workers first) and
  // returns once every worker is done. After it, every index below bestWin() was played unless error() or
  // the limits say otherwise.
  void run(const std::vector<std::vector<SolverShot>>& sequences, const SolverLimits& limits);

  size_t bestWin() const;  // SIZE_MAX: none held
  bool played(size_t i) const { return played_[i] != 0; }
  const PlayResult& result(size_t i) const { return results_[i]; }
  const Judgement& judged(size_t i) const { return judged_[i]; }
  // The first error of any worker (its world could not be made, a play threw, it died); unset: none.
  const std::optional<Error>& error() const { return error_; }

  // Over every run so far, all workers.
  long plays() const;   // sequences played
  long shots() const;   // shots fired in them
  long checks() const;  // wins judged in fresh worlds

  // The counters the workers share, in memory mapped into every worker (SolverPool.cpp).
  struct Shared;

private:
  struct Worker {
    pid_t pid = -1;
    int fd = -1;  // this end of the socket pair; the worker holds the other
    bool alive = false;
  };
  void lost(Worker& w, const std::string& why);  // a worker that stopped answering: reaped, its error kept
  void stopWorkers();                            // ends every worker and waits for it

  std::unique_ptr<Shared, void (*)(Shared*)> shared_;
  std::vector<Worker> workers_;
  std::vector<PlayResult> results_;
  std::vector<Judgement> judged_;
  std::vector<char> played_;
  std::optional<Error> error_;
};

}  // namespace rc::app
