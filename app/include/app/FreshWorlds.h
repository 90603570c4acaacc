#pragma once
// FreshWorlds: plays sequences as a world just made plays them, without making one. It holds a world that has
// played nothing in a process forked from the caller (the snapshot); each play is a child forked from that
// snapshot, a copy-on-write copy of the untouched world that plays the sequence, sends back what it did and
// ends. Making a world costs milliseconds (the assets, the engine); a copy costs about a fork.
//
// What the copies share with the caller: no open database (a LevelWorld keeps its settings in memory once
// made), no exit handler (the snapshot and its children leave by _exit, so no destructor of the caller's
// objects runs there: its world's scratch folder stays the caller's to remove), and no socket but the ones
// named here. Each child ends when the snapshot does, and the snapshot when the caller does (ParentDeath).
// A child that dies, or the snapshot gone, is an error of that play (thrown), never a hang.
//
// Construct it while `world` has played nothing, from a process with no thread but the calling one (a
// forked process has only the forking thread). POSIX only.
#include <sys/types.h>

#include <string>
#include <vector>

#include "app/LevelWorld.h"

namespace rc::app {

class FreshWorlds {
public:
  // `keep`: a descriptor of the caller's that the copies must close (a socket whose end they must not hold
  // open), or -1. Throws std::runtime_error when the snapshot cannot be started.
  FreshWorlds(LevelWorld& world, int keep);
  ~FreshWorlds();  // ends the snapshot and waits for it
  FreshWorlds(const FreshWorlds&) = delete;
  FreshWorlds& operator=(const FreshWorlds&) = delete;

  // What a world just made returns for play(seq). Throws std::runtime_error when the play's child died, the
  // play threw, or the snapshot is gone (then every later play throws the same at once).
  PlayResult play(const std::vector<SolverShot>& seq);
  // The snapshot's process (tests).
  pid_t pid() const { return pid_; }

private:
  [[noreturn]] static void serve(LevelWorld& world, int fd);
  static std::string playInChild(LevelWorld& world, const std::vector<SolverShot>& seq, int fd);
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string gone_;  // why the snapshot is gone; empty: it serves
};

}  // namespace rc::app
