#include "app/SolverPool.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "app/FreshWorlds.h"
#include "app/ParentDeath.h"
#include "app/SolverMessages.h"

namespace rc::app {

// `next` and `bestWin` belong to one round and are reset by run(); the other three add up over the
// pool's life. UINT64_MAX in bestWin means no win yet.
struct SolverPool::Shared {
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> bestWin{UINT64_MAX};
  std::atomic<long> plays{0}, shots{0}, checks{0};
};

namespace {

// Atomics in memory shared between processes work only when they take no lock.
static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<long>::is_always_lock_free);

using namespace wire;
using Clock = std::chrono::steady_clock;
using Sequences = std::vector<std::vector<SolverShot>>;

SolverPool::Shared* mapShared() {
  // Ordinary memory would be copied by fork() and each process would count alone. A shared
  // anonymous mapping made before the fork stays one block for all of them.
  void* p = mmap(nullptr, sizeof(SolverPool::Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED)
    throw std::runtime_error(std::string("cannot start the solver's workers: mmap: ") + std::strerror(errno));
  // Constructed in place inside the mapping, so unmapShared() has to call the destructor by hand
  // before it unmaps.
  return new (p) SolverPool::Shared();
}

void unmapShared(SolverPool::Shared* s) {
  if (!s) return;
  s->~Shared();
  munmap(s, sizeof *s);
}

// One round in a worker: takes the next index until none is left, the round's best win comes before it, or
// the limits say stop. Returns the reply: the records of the plays, then the round's error (empty: none).
std::string playRound(LevelWorld* world, const std::string& worldError, const std::string& request,
                      const SolverPool::Judge& judge, const SolverPool::FreshPlay& fresh, SolverPool::Shared& shared) {
  std::string records;
  uint64_t n = 0;
  std::string error = worldError;
  try {
    Reader in{request};
    SolverLimits limits;
    limits.maxPlays = in.get<long>();
    limits.started = Clock::time_point(Clock::duration(in.get<Clock::rep>()));
    limits.maxSeconds = in.get<double>();
    Sequences sequences(in.get<uint64_t>());
    for (auto& seq : sequences) seq = getSequence(in);
    while (world) {
      const uint64_t i = shared.next.fetch_add(1);
      if (i >= sequences.size() || i > shared.bestWin.load() || limits.reached(shared.plays.load())) break;
      const std::vector<SolverShot>& seq = sequences[i];
      PlayResult result = world->play(seq);
      Judgement judged;
      if (result.outcome == PlayOutcome::Won) {
        judged = judge(seq, fresh);
        shared.checks.fetch_add(1);
        // A win a fresh world does not repeat is an open play of the worker's world: searched on from.
        if (judged.check == Check::NotReplayed) result.outcome = PlayOutcome::Open;
      }
      put(records, i);
      putResult(records, result);
      put(records, static_cast<int8_t>(judged.check));
      if (judged.check != Check::None) putResult(records, judged.fresh);
      ++n;
      shared.plays.fetch_add(1);
      shared.shots.fetch_add(static_cast<long>(seq.size()));
      if (judged.check == Check::Holds) {
        uint64_t b = shared.bestWin.load();
        while (i < b && !shared.bestWin.compare_exchange_weak(b, i)) {}
      }
    }
  } catch (const std::exception& e) {
    if (error.empty()) error = e.what();
  }
  std::string reply;
  put(reply, n);
  reply += records;
  putText(reply, error);
  return reply;
}

[[noreturn]] void workerMain(int fd, const std::string& assetDir, const std::string& level,
                             const SolverPool::Judge& judge, SolverPool::Shared& shared) {
  {
    std::unique_ptr<LevelWorld> world;
    std::unique_ptr<FreshWorlds> untouched;
    std::string worldError;
    try {
      world = std::make_unique<LevelWorld>(assetDir, level);
      untouched = std::make_unique<FreshWorlds>(*world, fd);  // before the world plays: the judge's fresh worlds
    } catch (const std::exception& e) {
      worldError = e.what();
    }
    const SolverPool::FreshPlay fresh = [&](const std::vector<SolverShot>& seq) {
      if (!untouched) throw std::runtime_error("no fresh world: " + worldError);
      return untouched->play(seq);
    };
    std::string request;
    while (recvMessage(fd, request))
      if (!sendMessage(fd, playRound(world.get(), worldError, request, judge, fresh, shared))) break;
  }  // the world's settings folder goes with it
  // _exit() does not flush stdio, so output still buffered in this worker would be lost.
  std::fflush(nullptr);
  // Not exit(): the atexit handlers and static objects are the parent's, copied; they are not this
  // worker's to run.
  _exit(0);
}

}  // namespace

SolverPool::SolverPool(int jobs, const std::string& assetDir, const std::string& level, Judge judge)
    : shared_(mapShared(), unmapShared) {
  std::fflush(nullptr);  // a worker's copy of output not yet written would be written twice
  for (int t = 0; t < std::max(1, jobs); ++t) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
      const std::string why = std::strerror(errno);
      stopWorkers();
      throw std::runtime_error("cannot start a solver worker: socketpair: " + why);
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
      endWithParent(parent);  // a killed coordinator takes its workers with it
      close(fds[0]);
      // The earlier workers' sockets stay open only in this process, or a worker would not see its end.
      for (const Worker& w : workers_) close(w.fd);
      workerMain(fds[1], assetDir, level, judge, *shared_);
    }
    close(fds[1]);
    if (pid < 0) {
      const std::string why = std::strerror(errno);
      close(fds[0]);
      stopWorkers();
      throw std::runtime_error("cannot start a solver worker: fork: " + why);
    }
    workers_.push_back({pid, fds[0], true});
  }
}

SolverPool::~SolverPool() { stopWorkers(); }

void SolverPool::stopWorkers() {
  // A closed socket is a worker's signal to end.
  for (Worker& w : workers_)
    if (w.fd >= 0) close(w.fd), w.fd = -1;
  for (Worker& w : workers_) {
    if (w.pid <= 0) continue;
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
    w.pid = -1;
  }
  workers_.clear();
}

void SolverPool::lost(Worker& w, const std::string& why) {
  close(w.fd);
  w.fd = -1;
  w.alive = false;
  int status = 0;
  pid_t r;
  while ((r = waitpid(w.pid, &status, 0)) < 0 && errno == EINTR) {}
  const std::string how = r == w.pid ? describeExit(status) : "is gone";
  LevelWorld::removeSettingsLeftBy(w.pid);  // a killed worker could not remove its worlds' folders
  w.pid = -1;
  if (!error_) error_ = Error("a solver worker " + how + " (" + why + ")");
}

void SolverPool::run(const Sequences& sequences, const SolverLimits& limits) {
  const size_t count = sequences.size();
  results_.assign(count, PlayResult{});
  judged_.assign(count, Judgement{});
  played_.assign(count, 0);
  shared_->next.store(0);
  shared_->bestWin.store(UINT64_MAX);

  std::string request;
  put(request, limits.maxPlays);
  put(request, limits.started.time_since_epoch().count());
  put(request, limits.maxSeconds);
  put(request, static_cast<uint64_t>(count));
  for (const auto& seq : sequences) putSequence(request, seq);
  for (Worker& w : workers_)
    if (w.alive && !sendMessage(w.fd, request)) lost(w, "it stopped reading");

  for (Worker& w : workers_) {
    if (!w.alive) continue;
    std::string reply;
    if (!recvMessage(w.fd, reply)) {
      lost(w, "its reply was cut off");
      continue;
    }
    try {
      Reader in{reply};
      const auto n = in.get<uint64_t>();
      for (uint64_t k = 0; k < n; ++k) {
        const auto i = in.get<uint64_t>();
        if (i >= count) throw std::runtime_error("a play outside the round");
        results_[i] = getResult(in);
        const auto check = in.get<int8_t>();
        if (check < 0 || check > static_cast<int8_t>(Check::Holds)) throw std::runtime_error("an unknown verdict");
        judged_[i].check = static_cast<Check>(check);
        if (judged_[i].check != Check::None) judged_[i].fresh = getResult(in);
        played_[i] = 1;
      }
      const std::string error = in.text();
      if (!error_ && !error.empty()) error_ = Error(error);
    } catch (const std::exception& e) {
      if (!error_) error_ = Error(std::string("a solver worker's reply could not be read: ") + e.what());
    }
  }
}

// Whichever limit comes first stops the round. The workers pass the pool's running total of plays,
// so maxPlays spans all rounds and not just the current one. A steady clock keeps changes to the
// system time out of the elapsed seconds.
bool SolverLimits::reached(long plays) const {
  return plays >= maxPlays || std::chrono::duration<double>(Clock::now() - started).count() >= maxSeconds;
}

// Describes the latest round only, as run() resets it. SIZE_MAX means no win that holds was found,
// so test for it before using the result as an index.
size_t SolverPool::bestWin() const {
  const uint64_t b = shared_->bestWin.load();
  return b == UINT64_MAX ? SIZE_MAX : static_cast<size_t>(b);
}

long SolverPool::plays() const { return shared_->plays.load(); }
long SolverPool::shots() const { return shared_->shots.load(); }
long SolverPool::checks() const { return shared_->checks.load(); }

}  // namespace rc::app
