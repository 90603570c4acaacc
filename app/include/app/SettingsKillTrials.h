#pragma once
// SettingsKillTrials: the settings store's crash consistency, tried. Each trial forks a writer that commits
// through a SettingsStore as fast as it can — commit n adds key "c<n>", deletes "c<n-50>" and overwrites "last"
// and one of seven "slot" keys — and, after each commit returns, publishes n in memory shared with the parent,
// so the writer never waits on anything. The parent lets it run a random while (0-30 ms), waits for it to be
// inside a commit, and SIGKILLs it. Then it checks the file: SQLite opens it and its integrity_check says ok,
// and the store opens it without setting it aside (else "corrupt"); and it holds exactly what the last reported
// commit left, or what the commit under way at the kill left (else "lost": a reported commit missing in part or
// whole, or anything else out of place). All trials share one file and continue its numbering.
//
// POSIX only (fork, SIGKILL, shared memory). Call from a process that runs no other threads.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rc::app {

struct KillTrialReport {
  int trials = 0;
  int killedInCommit = 0;             // trials whose writer died inside a commit (the rest: between two commits)
  int lost = 0;                       // trials after which a reported commit was missing in part or whole
  int corrupt = 0;                    // trials after which the file failed to open or to pass the integrity check
  int64_t commitsReported = 0;        // over all trials
  std::vector<std::string> problems;  // what was wrong, one line each (the first few)
};

class SettingsKillTrials {
public:
  // `folder` receives the settings file (created if missing; the file is removed first).
  SettingsKillTrials(std::string folder, uint64_t seed);

  // Runs `trials` more trials; `progress` (if set) is called after each.
  KillTrialReport run(int trials, void (*progress)(const KillTrialReport&) = nullptr);

  enum class Verdict { Ok, Lost, Corrupt };
  // The checks of one trial, on any file: the integrity check, the store opening it, and its content equal to
  // one of `allowed`. Appends what was wrong to `problems`.
  static Verdict check(const std::string& path, const std::vector<std::map<std::string, int>>& allowed,
                       std::vector<std::string>& problems);
  // What the file holds after commits 1..n.
  static std::map<std::string, int> stateAfter(int64_t n);

  const std::string& path() const { return path_; }

private:
  std::string path_;
  uint64_t random_;
  int64_t reported_ = 0;  // the last commit a writer reported
};

}  // namespace rc::app
