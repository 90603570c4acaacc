#pragma once
// LevelRating: how hard a level is, measured by the solver (`ricochet solve LEVEL --rate`).
//
// Figures, per level:
// - par: the shots of the solver's win with the fewest moves (its default search, with the 0.25 aim margin);
//   a swipe that cuts is a move but no shot, as the game counts it.
// - win share: of a fixed grid of first shots, the share that begins a win of par moves. The grid: one
//   direction every `aimStep` degrees over the half circle in front of the gun (aimed as the solver aims,
//   at the far edge of the shoot area: LevelWorld::aimFor), released at the first frame the gun fires; on a
//   level in motion (left alone, something still moves when it would rest: a walker, a fuse, a swinging load)
//   each direction also at every `frameStep` frames up to `frameSpan` frames later. A first shot begins a win
//   when it wins at once or leaves the level open with a win of the remaining par − 1 moves (searched by the
//   solver from there, shots and swipes). Counted against par, not the budget: with a spare shot, a first shot
//   that reaches nothing followed by the par win would count, and the share would measure the spare shot.
// - fewest bounces: the fewest turns off something solid any of those wins needs (every projectile of the
//   win, up to the win; a portal's passage and the shot a rebound panel emits in its place are no bounce).
// - release window (levels in motion only): the par win's shots, each moved one frame at a time earlier and
//   later (the shots after it moved with it): the fewest frames in a row any one of its shots may be released
//   on and still win; with it the first and last frame (from the level's start) of the first shot's window.
//
// Deterministic: the grid's verdicts on wins come from fresh worlds (the solver's judge), its open states
// are grouped by their signature and searched on in the grid's order, and the bounces and windows are played
// in this process's own world in a fixed order, so neither `jobs` nor the run changes a figure.
// Call it before this process starts threads of its own (app/SolverPool.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelWorld.h"
#include "platform/core/Error.h"

namespace rc::app {

struct RateOptions {
  std::string assetDir;
  std::string level;
  int jobs = 1;
  float aimStep = 0.5f;  // degrees between two first aims of the grid (the solver's own directions)
  int frameStep = 10;    // levels in motion: frames between two release frames of the grid
  int frameSpan = 120;   // and the latest, after the first frame the gun fires
  int windowScan = 240;  // frames tried either side of a release for its window
  std::function<void(const std::string&)> progress;  // a line now and then, from the calling thread
};

struct LevelRating {
  std::optional<Error> error;           // set: the level could not be rated
  bool solved = false;                  // the solver found a win within the budget (else only the grid was played)
  int budget = 0;                       // the level's own
  int par = 0;                          // shots of the fewest-move win (a cut spends none)
  int moves = 0;                        // shots and swipes of that win
  bool inMotion = false;                // the level left alone does not come to rest
  int aims = 0;                         // first aims in the grid
  int releases = 0;                     // release frames per aim (1 for a level at rest)
  int starts = 0;                       // aims × releases
  int winningStarts = 0;                // of them, those that begin a win of par moves
  int fewestBounces = -1;               // -1: no win found
  int releaseWindow = -1;               // frames; -1: not a level in motion
  int windowFirst = 0, windowLast = 0;  // the first shot's window (frames from the level's start)
  long plays = 0;
  double seconds = 0;

  double winShare() const { return starts > 0 ? static_cast<double>(winningStarts) / starts : 0; }
};

LevelRating rateLevel(const RateOptions& options);

// One line for a person ("Level25: par 1 of 2 shots, win share 3.1 % (...)").
std::string ratingLine(const std::string& level, const LevelRating& r);
// The figures as a JSON object (what scripts/levels-doc keeps in docs/levels/ratings.json).
std::string ratingJson(const std::string& level, const LevelRating& r);

}  // namespace rc::app
