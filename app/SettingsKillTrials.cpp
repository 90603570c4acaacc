/*
 * Forks a writer that makes numbered commits to a settings database, kills it at a random moment
 * and checks what the file holds afterwards. Each commit's content follows from its number alone,
 * so the parent can work out the expected state without hearing it from the writer; writer() and
 * stateAfter() must therefore change together. All trials of a run use one file, and reported_
 * carries the number of the last confirmed commit into the next trial. A commit that reached the
 * file unconfirmed is simply made again, with the same values.
 */
#include "app/SettingsKillTrials.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/ParentDeath.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace rc::app {

namespace {

// What the writer tells the parent, in memory both see (lock-free atomics work across processes).
struct Shared {
  // Set only after flush() has returned, so a kill in between leaves it one behind the file.
  std::atomic<int64_t> reported;  // the last commit whose flush() returned true
  std::atomic<int> inCommit;      // 1 from just before flush() until it returned
  std::atomic<int> failed;        // a commit returned false
};
static_assert(std::atomic<int64_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// The state advances through the reference, so one seed gives the same series of delays; where a
// kill lands still depends on timing.
uint64_t next(uint64_t& s) {  // splitmix64
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Runs in the child and leaves only by _exit() or a kill, so the exit handlers and stdio buffers
// copied from the parent are not run or flushed a second time.
[[noreturn]] void writer(const std::string& path, int64_t first, Shared& shared) {
  SettingsStore store(path);
  for (int64_t n = first;; ++n) {
    const int v = static_cast<int>(n);
    store.setInt("c" + std::to_string(n), v);
    // Keeps the newest 50 counters: commit 60 adds c60 and deletes c10, leaving c11 to c60. The
    // deletion also puts removals under test.
    if (n > 50) store.deleteKey("c" + std::to_string(n - 50));
    store.setInt("last", v);
    store.setInt("slot" + std::to_string(n % 7), v);
    shared.inCommit.store(1);
    const bool ok = store.flush();
    shared.inCommit.store(0);
    if (!ok) {
      shared.failed.store(1);
      _exit(3);
    }
    shared.reported.store(n);
  }
}

struct SqliteClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// Names the first difference only, in key order: missing or differing keys come before surplus
// ones.
std::string describe(const std::map<std::string, int>& held, const std::map<std::string, int>& wanted) {
  for (const auto& [k, v] : wanted) {
    auto it = held.find(k);
    if (it == held.end()) return "'" + k + "' missing";
    if (it->second != v) return "'" + k + "' = " + std::to_string(it->second) + ", not " + std::to_string(v);
  }
  for (const auto& [k, v] : held)
    if (!wanted.count(k)) return "'" + k + "' should not be there";
  return "equal";
}

}  // namespace

SettingsKillTrials::SettingsKillTrials(std::string folder, uint64_t seed) : random_(seed) {
  fs::create_directories(folder);
  path_ = (fs::path(folder) / "kill-trials.db").string();
  std::error_code ec;
  // The side files go too, since a leftover write-ahead log belongs to the earlier database.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix, ec);
}

// Rebuilds what commits 1 to n leave behind; zero or less means no commit yet, hence an empty map.
std::map<std::string, int> SettingsKillTrials::stateAfter(int64_t n) {
  std::map<std::string, int> m;
  if (n <= 0) return m;
  for (int64_t k = std::max<int64_t>(1, n - 49); k <= n; ++k) m["c" + std::to_string(k)] = static_cast<int>(k);
  m["last"] = static_cast<int>(n);
  for (int64_t j = 0; j < 7; ++j) {
    // For n = 60, slot 5 gives 55 % 7 = 6, so k = 54. For n = 3 it gives -2 % 7 = -2, which the
    // added 7 turns into 5, so k = -2 and the slot is still unwritten.
    const int64_t k = n - ((n - j) % 7 + 7) % 7;  // the newest commit ≤ n that wrote slot j
    if (k >= 1) m["slot" + std::to_string(j)] = static_cast<int>(k);
  }
  return m;
}

// SQLite examines the file first, before the settings store gets a chance to replace it or set it
// aside.
SettingsKillTrials::Verdict SettingsKillTrials::check(const std::string& path,
                                                      const std::vector<std::map<std::string, int>>& allowed,
                                                      std::vector<std::string>& problems) {
  {
    sqlite3* raw = nullptr;
    // Without the create flag a missing file is an error, not a new empty database.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Owns the handle before rc is looked at, because a failed open can still return one that must
    // be closed.
    std::unique_ptr<sqlite3, SqliteClose> db(raw);
    if (rc != SQLITE_OK) {
      problems.push_back(path + ": does not open: " + sqlite3_errstr(rc));
      return Verdict::Corrupt;
    }
    sqlite3_stmt* raw_st = nullptr;
    std::string result = "(no answer)";
    if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &raw_st, nullptr) == SQLITE_OK) {
      if (sqlite3_step(raw_st) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(raw_st, 0));
    }
    sqlite3_finalize(raw_st);
    if (result != "ok") {
      problems.push_back(path + ": integrity_check: " + result);
      return Verdict::Corrupt;
    }
  }
  std::map<std::string, int> held;
  {
    SettingsStore store(path);
    if (!store.persistent() || !fs::exists(path)) {
      problems.push_back(path + ": the settings store would not use the file");
      return Verdict::Corrupt;
    }
    for (const auto& [k, v] : store.values()) held[k] = v;
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path(), ec))
    if (entry.path().filename().string().find(".broken-") != std::string::npos) {
      problems.push_back(path + ": the settings store set the file aside");
      return Verdict::Corrupt;
    }
  // Whole maps are compared, so a half-applied commit matches neither state.
  for (const auto& state : allowed)
    if (held == state) return Verdict::Ok;
  problems.push_back(path + ": holds neither what the last reported commit left (" +
                     (allowed.empty() ? std::string("-") : describe(held, allowed.front())) +
                     ") nor what the one under way would");
  return Verdict::Lost;
}

KillTrialReport SettingsKillTrials::run(int trials, void (*progress)(const KillTrialReport&)) {
  KillTrialReport report;
  // The mapping must be shared: with private memory the child's writes would go to its own copy
  // after fork().
  void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    report.problems.push_back("no shared memory");
    return report;
  }
  auto* shared = new (memory) Shared{};
  for (int t = 0; t < trials; ++t) {
    // Starting from the old number means a writer killed before its first confirmed commit adds
    // nothing to the count.
    shared->reported.store(reported_);
    shared->inCommit.store(0);
    shared->failed.store(0);
    const auto delay = std::chrono::microseconds(next(random_) % 30000);
    // Taken before the fork, because in the child getpid() would give the child's own id.
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
      report.problems.push_back("fork failed");
      break;
    }
    if (child == 0) {
      endWithParent(parent);  // a killed soak takes its writer with it
      Log::setStderr(false);
      writer(path_, reported_ + 1, *shared);
    }
    std::this_thread::sleep_for(delay);
    // A random moment, then the next one at which the writer is committing (not opening, not between commits).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Spins without sleeping so as not to miss a short commit; a failed commit or five seconds
    // also ends the wait.
    while (shared->inCommit.load() == 0 && shared->failed.load() == 0 && std::chrono::steady_clock::now() < giveUp) {}
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped, the shared values can no longer change and its file locks are
    // gone.
    waitpid(child, &status, 0);
    ++report.trials;
    if (shared->failed.load()) report.problems.push_back("trial " + std::to_string(t) + ": a commit failed");
    // The commit may have finished between the wait and the signal, so only a flag still at 1
    // counts.
    if (shared->inCommit.load() == 1) ++report.killedInCommit;
    const int64_t reported = shared->reported.load();
    report.commitsReported += reported - reported_;
    reported_ = reported;
    std::vector<std::string> problems;
    // With 60 reported, the file may hold state 60 or 61: commit 61 may have been completed before
    // the kill without being reported.
    const Verdict v = check(path_, {stateAfter(reported), stateAfter(reported + 1)}, problems);
    if (v == Verdict::Lost) ++report.lost;
    if (v == Verdict::Corrupt) ++report.corrupt;
    for (auto& p : problems)
      if (report.problems.size() < 20) report.problems.push_back("trial " + std::to_string(t) + ": " + p);
    if (v != Verdict::Ok) break;  // the numbering no longer matches the file
    if (progress) progress(report);
  }
  shared->~Shared();
  munmap(memory, sizeof(Shared));
  return report;
}

}  // namespace rc::app
