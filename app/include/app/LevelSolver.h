#pragma once
// LevelSolver: a breadth-first search over shot sequences for one level, through the real game (LevelWorld).
//
// Depth d holds every sequence of d shots that left the level open (enemies alive, shots left, no loss).
// In a level with a cutter a move may also be a swipe: a short stroke right to left through a point of a grid
// over the view, then straight up out of the view and across to a quiet aim (a direction whose shot, fired
// alone, neither decides the level nor kills), where the finger lifts: the gun fires there, as it does for a swipe.
// A shot is a direction from the gun (every `angleStep` degrees over the half circle in front of it) and a
// release frame: the first frame the gun may fire (or, for later shots, the frame the level came to rest
// after the previous one), or a wait after it from `waits` when something in the level still moves by itself
// then (a walker, a fuse, a swinging load). Pruned: shots whose play ends the way the parent ended (a shot
// that reached nothing), states met before (the same signature), and sequences that lost.
//
// Sequences of one depth are played in a fixed order and the winner is the first in that order that also wins
// when a fresh world plays it (what `ricochet run` will see), and, with an aim margin, also wins with its aims
// moved by that margin (a player's finger is not exact); failing that, the first win of that depth. Once such
// a fragile win is known, the search for one that holds goes at most `marginPlays` sequences further in the
// depth's order (a level whose fewest-shot wins are all narrow would otherwise play its whole depth first).
// The fewest shots do not depend on `jobs`, nor does the bound; which of several equal wins is written
// may (a world's physics keeps traces of the levels it played before, and the open states searched on from
// come from the workers' worlds). Plays run in `jobs` worker processes, each with a world of its own; the
// wins they find are judged in fresh worlds by the same workers (app/SolverPool.h says why processes). Call
// it before this process starts threads of its own.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelWorld.h"
#include "platform/core/Error.h"

namespace rc::app {

struct SolveOptions {
  std::string assetDir;
  std::string level;
  int budget = -1;  // most shots in a sequence (prefix included); -1: the level's own budget
  // Shots played first in every sequence: the search goes on from the state they leave (the rating's
  // continuations, app/LevelRating.h). Empty: from the level's start. A prefix that already decides the level
  // leaves nothing to search: not solved, no plays.
  std::vector<SolverShot> prefix;
  int jobs = 1;                        // worlds played side by side
  float angleStep = 0.5f;              // degrees between two tried directions
  std::vector<int> waits{0, 45, 120};  // frames waited before a release, when the level is not at rest
  // Levels with a cutter: a swipe is tried through each point of a grid this fine over the view (world units).
  float swipeStep = 0.5f;
  // A win is preferred when it also wins with every aim moved this far (world units) left, right, down and up;
  // 0 takes the first win. Without such a win at the fewest shots, the first win is taken all the same.
  float aimMargin = 0;
  // Once a win of the fewest shots is known that does not hold the margin, how many further sequences of
  // that depth (in its order) may be played for one that does; -1: the whole depth.
  long marginPlays = 3000;
  long maxPlays = 200000;   // stop after this many plays (shot sequences simulated)
  double maxSeconds = 600;  // stop after this long
  // Called about twice a second from the searching thread with a line of progress.
  std::function<void(const std::string&)> progress;
};

struct SolveResult {
  bool solved = false;
  std::optional<Error> error;     // set: the level could not be searched at all
  std::vector<SolverShot> shots;  // the win with the fewest shots
  PlayResult play;                // how the win played out
  int budget = 0;                 // the budget searched within
  int levelBudget = 0;            // the level's own
  long plays = 0;                 // sequences played
  long shotsSimulated = 0;        // shots fired over all plays
  // Frames the plays of the search ran (the judge's fresh plays not counted), and of them the frames each play
  // ran before its last shot's finger went down: the part it shares with its parent's play, which a copy of
  // the parent's settled world would not run again (docs/performance.md, "Solver").
  long framesPlayed = 0;
  long framesShared = 0;
  double seconds = 0;
  bool holdsMargin = false;  // the win also wins with its aims moved by SolveOptions::aimMargin
  // A fragile win only: how many sequences after it were searched for one that holds, and whether that
  // search stopped before the end of its depth (the bound SolveOptions::marginPlays, or a limit).
  long marginSearched = 0;
  bool marginSearchCut = false;
  long winsChecked = 0;    // wins of the workers' worlds played again in fresh worlds
  bool exhausted = false;  // every sequence within the budget was tried (else a limit stopped it)
  // Every sequence of up to this many shots (the prefix's included) was played or pruned, and none won: what
  // a search stopped by a limit still shows of the fewest shots (more than this many).
  int wholeDepth = 0;
  int fewestEnemiesLeft = -1;  // the closest any play came
};

SolveResult solveLevel(const SolveOptions& options);

// The win as a scenario for `ricochet run` (docs/scenario-runner.md).
std::string scenarioFor(const std::string& level, const SolveResult& result);

}  // namespace rc::app
