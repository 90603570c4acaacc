#include "app/SolverPool.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "app/ParentDeath.h"

namespace rc::app {

struct SolverPool::Shared {
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> bestWin{UINT64_MAX};
  std::atomic<long> plays{0}, shots{0}, checks{0};
};

namespace {

// Atomics in memory shared between processes work only when they take no lock.
static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<long>::is_always_lock_free);

using Clock = std::chrono::steady_clock;
using Sequences = std::vector<std::vector<SolverShot>>;

SolverPool::Shared* mapShared() {
  void* p = mmap(nullptr, sizeof(SolverPool::Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED)
    throw std::runtime_error(std::string("cannot start the solver's workers: mmap: ") + std::strerror(errno));
  return new (p) SolverPool::Shared();
}

void unmapShared(SolverPool::Shared* s) {
  if (!s) return;
  s->~Shared();
  munmap(s, sizeof *s);
}

// --- messages: a length (8 bytes) and that many bytes; values in this machine's own layout ---

template <typename T>
void put(std::string& out, const T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void putText(std::string& out, const std::string& s) {
  put(out, static_cast<uint64_t>(s.size()));
  out += s;
}

// Reads a message back; a message shorter than what it claims to hold throws.
struct Reader {
  const std::string& in;
  size_t at = 0;

  template <typename T>
  T get() {
    T v;
    take(&v, sizeof v);
    return v;
  }
  std::string text() {
    const uint64_t n = get<uint64_t>();
    if (n > in.size() - at) throw std::runtime_error("a text runs past the end of its message");
    std::string s = in.substr(at, n);
    at += n;
    return s;
  }
  void take(void* to, size_t n) {
    if (n > in.size() - at) throw std::runtime_error("the message ends early");
    std::memcpy(to, in.data() + at, n);
    at += n;
  }
};

void putResult(std::string& out, const PlayResult& r) {
  put(out, static_cast<int8_t>(r.outcome));
  put(out, r.endFrame);
  put(out, r.settledFrame);
  put(out, r.enemiesLeft);
  put(out, r.shotsLeft);
  put(out, static_cast<uint8_t>(r.restless));
  put(out, r.signature);
  putText(out, r.lossReason);
}

PlayResult getResult(Reader& in) {
  PlayResult r;
  const auto outcome = in.get<int8_t>();
  if (outcome < 0 || outcome > static_cast<int8_t>(PlayOutcome::Lost)) throw std::runtime_error("an unknown outcome");
  r.outcome = static_cast<PlayOutcome>(outcome);
  r.endFrame = in.get<int>();
  r.settledFrame = in.get<int>();
  r.enemiesLeft = in.get<int>();
  r.shotsLeft = in.get<int>();
  r.restless = in.get<uint8_t>() != 0;
  r.signature = in.get<uint64_t>();
  r.lossReason = in.text();
  return r;
}

void putSequence(std::string& out, const std::vector<SolverShot>& seq) {
  put(out, static_cast<uint32_t>(seq.size()));
  for (const SolverShot& s : seq) {
    put(out, s.frame);
    put(out, s.aim);
    put(out, static_cast<uint32_t>(s.path.size()));
    for (const Vec2& p : s.path) put(out, p);
  }
}

std::vector<SolverShot> getSequence(Reader& in) {
  std::vector<SolverShot> seq(in.get<uint32_t>());
  for (SolverShot& s : seq) {
    s.frame = in.get<int>();
    s.aim = in.get<Vec2>();
    s.path.resize(in.get<uint32_t>());
    for (Vec2& p : s.path) p = in.get<Vec2>();
  }
  return seq;
}

// --- the socket: whole messages, retried across signals; false when the other end is gone ---

bool sendAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t k = send(fd, p, n, MSG_NOSIGNAL);  // a gone worker is an error, not SIGPIPE
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool recvAll(int fd, char* p, size_t n) {
  while (n > 0) {
    const ssize_t k = recv(fd, p, n, 0);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool sendMessage(int fd, const std::string& body) {
  std::string framed;
  framed.reserve(sizeof(uint64_t) + body.size());
  put(framed, static_cast<uint64_t>(body.size()));
  framed += body;
  return sendAll(fd, framed.data(), framed.size());
}

bool recvMessage(int fd, std::string& body) {
  uint64_t n = 0;
  if (!recvAll(fd, reinterpret_cast<char*>(&n), sizeof n)) return false;
  if (n > (uint64_t{1} << 32)) return false;  // not a message of ours
  body.resize(n);
  return recvAll(fd, body.data(), n);
}

std::string describeExit(int status) {
  if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
                                  strsignal(WTERMSIG(status)) + ")";
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  return "stopped";
}

void reap(pid_t pid, int& status) {
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// The worker's untouched world, held in a process forked from the worker before its world played: each
// sequence sent to it is played by a child forked from it, and its result comes back. A child that dies, or
// the snapshot itself gone, is an error of the play (thrown), never a hang.
class FreshWorlds {
public:
  // Call before `world` plays anything; `keep` is a socket of the worker's that the copies must not hold.
  FreshWorlds(LevelWorld& world, int keep);
  ~FreshWorlds();
  FreshWorlds(const FreshWorlds&) = delete;
  FreshWorlds& operator=(const FreshWorlds&) = delete;

  PlayResult play(const std::vector<SolverShot>& seq);

private:
  [[noreturn]] static void serve(LevelWorld& world, int fd);
  static std::string playInChild(LevelWorld& world, const std::vector<SolverShot>& seq, int fd);
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string gone_;  // why the snapshot is gone; empty: it serves
};

FreshWorlds::FreshWorlds(LevelWorld& world, int keep) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
    throw std::runtime_error(std::string("cannot keep a fresh world: socketpair: ") + std::strerror(errno));
  const pid_t parent = getpid();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    endWithParent(parent);
    close(fds[0]);
    close(keep);
    serve(world, fds[1]);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    throw std::runtime_error(std::string("cannot keep a fresh world: fork: ") + std::strerror(errno));
  }
  pid_ = pid;
  fd_ = fds[0];
}

FreshWorlds::~FreshWorlds() {
  if (pid_ < 0) return;
  close(fd_);  // the snapshot's signal to end
  int status = 0;
  reap(pid_, status);
}

PlayResult FreshWorlds::play(const std::vector<SolverShot>& seq) {
  if (!gone_.empty()) throw std::runtime_error(gone_);
  std::string request, reply;
  putSequence(request, seq);
  if (sendMessage(fd_, request) && recvMessage(fd_, reply)) {
    Reader in{reply};
    if (in.get<uint8_t>() != 0) throw std::runtime_error(in.text());
    return getResult(in);
  }
  close(fd_);
  int status = 0;
  reap(pid_, status);
  pid_ = -1;
  gone_ = "the solver's fresh world " + describeExit(status);
  throw std::runtime_error(gone_);
}

void FreshWorlds::serve(LevelWorld& world, int fd) {
  std::string failed;
  try {
    world.playUntil({}, 0);  // the start every play shares: the level loaded anew, no frame yet
  } catch (const std::exception& e) {
    failed = e.what();
  }
  std::string request;
  while (recvMessage(fd, request)) {
    std::string reply;
    if (!failed.empty()) {
      put(reply, uint8_t{1});
      putText(reply, failed);
    } else {
      try {
        Reader in{request};
        reply = playInChild(world, getSequence(in), fd);
      } catch (const std::exception& e) {
        reply.clear();
        put(reply, uint8_t{1});
        putText(reply, e.what());
      }
    }
    if (!sendMessage(fd, reply)) break;
  }
  _exit(0);  // nothing of the worker's (its world's folder, its exit handlers) is this process's
}

// Forks the child that plays `seq` on from the snapshot; returns its reply (a flag, then the result or why not).
std::string FreshWorlds::playInChild(LevelWorld& world, const std::vector<SolverShot>& seq, int fd) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    endWithParent(parent);
    close(out[0]);
    close(fd);
    std::string mine;
    try {
      const PlayResult r = world.playOn(seq);
      put(mine, uint8_t{0});
      putResult(mine, r);
    } catch (const std::exception& e) {
      mine.clear();
      put(mine, uint8_t{1});
      putText(mine, e.what());
    }
    size_t at = 0;
    while (at < mine.size()) {
      const ssize_t k = write(out[1], mine.data() + at, mine.size() - at);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) _exit(1);
      at += static_cast<size_t>(k);
    }
    _exit(0);
  }
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  }
  std::string reply;
  char buffer[4096];
  for (;;) {
    const ssize_t k = read(out[0], buffer, sizeof buffer);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    reply.append(buffer, static_cast<size_t>(k));
  }
  close(out[0]);
  int status = 0;
  reap(pid, status);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !reply.empty()) return reply;
  throw std::runtime_error("the play of a fresh world " + describeExit(status));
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
        while (i < b && !shared.bestWin.compare_exchange_weak(b, i)) {
        }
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
      untouched = std::make_unique<FreshWorlds>(*world, fd);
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
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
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
  while ((r = waitpid(w.pid, &status, 0)) < 0 && errno == EINTR) {
  }
  const std::string how = r == w.pid ? describeExit(status) : "is gone";
  LevelWorld::removeSettingsLeftBy(w.pid);  // a killed worker could not remove its worlds' folders
  w.pid = -1;
  if (error_.empty()) error_ = "a solver worker " + how + " (" + why + ")";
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
      if (error_.empty() && !error.empty()) error_ = error;
    } catch (const std::exception& e) {
      if (error_.empty()) error_ = std::string("a solver worker's reply could not be read: ") + e.what();
    }
  }
}

bool SolverLimits::reached(long plays) const {
  return plays >= maxPlays || std::chrono::duration<double>(Clock::now() - started).count() >= maxSeconds;
}

size_t SolverPool::bestWin() const {
  const uint64_t b = shared_->bestWin.load();
  return b == UINT64_MAX ? SIZE_MAX : static_cast<size_t>(b);
}

long SolverPool::plays() const { return shared_->plays.load(); }
long SolverPool::shots() const { return shared_->shots.load(); }
long SolverPool::checks() const { return shared_->checks.load(); }

}  // namespace rc::app
