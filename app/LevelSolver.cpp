#include "app/LevelSolver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "app/SolverPool.h"

namespace rc::app {

namespace {

using Clock = std::chrono::steady_clock;
using Sequence = std::vector<SolverShot>;

struct Node {
  Sequence shots;
  PlayResult result;  // how this sequence ended
};

struct Candidate {
  size_t parent;
  SolverShot shot;
};

// Whether a win still wins, each in a fresh world as `ricochet run` plays it, with all its aims moved by the
// margin to the left, the right, down and up.
bool holdsMargin(float margin, const Sequence& seq, const SolverPool::FreshPlay& fresh) {
  if (margin <= 0) return true;
  const float m = margin;
  const float offsets[][2] = {{-m, 0}, {m, 0}, {0, -m}, {0, m}};
  for (const auto& d : offsets) {
    Sequence moved = seq;
    for (SolverShot& s : moved) {
      s.aim = {s.aim.x + d[0], s.aim.y + d[1]};
      for (Vec2& p : s.path) p = {p.x + d[0], p.y + d[1]};
    }
    if (fresh(moved).outcome != PlayOutcome::Won) return false;
  }
  return true;
}

// The judge of a worker's win, run by that worker in fresh worlds: whether it replays, and whether it holds
// the margin. Fresh worlds answer the same whichever worker asks, so the verdicts, and the winner chosen
// from them, do not depend on the number of worlds.
SolverPool::Judge judgeFor(float margin) {
  return [margin](const Sequence& seq, const SolverPool::FreshPlay& fresh) {
    Judgement j;
    j.fresh = fresh(seq);
    if (j.fresh.outcome != PlayOutcome::Won) j.check = Check::NotReplayed;
    else j.check = holdsMargin(margin, seq, fresh) ? Check::Holds : Check::Fragile;
    return j;
  };
}

// The directions tried, over the half circle in front of the gun (degrees from +x).
std::vector<float> directions(float angleStep) {
  std::vector<float> angles;
  const float step = angleStep > 0.01f ? angleStep : 0.5f;
  for (float a = -90 + step / 2; a < 90; a += step) angles.push_back(a);
  return angles;
}

// The swipes of a level with a cutter: a stroke through each grid point, then up above the view and across
// to the quiet aim, where the finger lifts.
struct Swipes {
  std::vector<std::vector<Vec2>> strokes;  // empty: no swipes are tried
  Vec2 quietAim;
};

// The strokes through a grid `swipeStep` fine over the view, each ending above it at `quietAim`.
std::vector<std::vector<Vec2>> strokesTo(const LevelWorld& world, Vec2 quietAim, float swipeStep) {
  std::vector<std::vector<Vec2>> strokes;
  const float stepSize = swipeStep > 0.05f ? swipeStep : 0.5f;
  const Vec2 lo = world.viewMin(), hi = world.viewMax();
  const float half = 0.8f;  // the stroke's half length
  const float top = std::round((hi.y + 0.4f) * 1000) / 1000;
  auto keep = [](float v) { return std::round(v * 1000) / 1000; };
  for (float y = lo.y + stepSize; y < hi.y - stepSize / 2; y += stepSize)
    for (float x = lo.x + half + stepSize; x < hi.x - half; x += stepSize) {
      // A stroke starting on a HUD button would press it (the sound and restart buttons sit in the view).
      if (!world.reachesTheOpenView({keep(x + half), keep(y)})) continue;
      strokes.push_back(
          {{keep(x + half), keep(y)}, {keep(x - half), keep(y)}, {keep(x - half), top}, {quietAim.x, top}});
    }
  return strokes;
}

// The quiet aim is the direction nearest straight up whose shot alone neither decides the level nor kills (so
// the swipe's own lift does not win it); without one, no swipes are tried. `alone`: the level left alone.
Swipes swipesOf(LevelWorld& world, const PlayResult& alone, float swipeStep) {
  Swipes out;
  if (!world.hasCutter()) return out;
  for (float a = 89.75f; a > -90; a -= 2.5f) {
    PlayResult r = world.play({{LevelWorld::kFirstShotFrame, world.aimFor(a), {}}});
    if (r.outcome == PlayOutcome::Open && r.enemiesLeft == alone.enemiesLeft) {
      out.quietAim = world.aimFor(a);
      out.strokes = strokesTo(world, out.quietAim, swipeStep);
      break;
    }
  }
  return out;
}

// Every sequence of the next depth: each open sequence of this one followed by each direction at each
// release, then each swipe.
std::vector<Candidate> candidatesAfter(const std::vector<Node>& level, const std::vector<float>& angles,
                                       const std::vector<int>& optionWaits, const Swipes& swipes,
                                       const LevelWorld& world) {
  std::vector<Candidate> candidates;
  for (size_t p = 0; p < level.size(); ++p) {
    const Node& parent = level[p];
    const int base = parent.shots.empty() ? LevelWorld::kFirstShotFrame : parent.result.settledFrame + 2;
    // Waiting changes nothing in a level at rest; while something moves, later releases are other shots.
    std::vector<int> waits{0};
    if (parent.result.restless || parent.shots.empty())
      for (int w : optionWaits)
        if (w > 0) waits.push_back(w);
    for (int w : waits)
      for (float a : angles) candidates.push_back({p, {base + w, world.aimFor(a), {}}});
    for (const std::vector<Vec2>& stroke : swipes.strokes) {
      SolverShot swipe{base + static_cast<int>(stroke.size()) + 1, swipes.quietAim, stroke};
      candidates.push_back({p, swipe});
    }
  }
  return candidates;
}

// Of the sequences of a depth that reach the same new state, the middle one goes on: neighbouring directions
// that do the same form a window, and its middle leaves a finger the most room either side. With an aim
// margin, the quarter points of the window go on as well: the middle of a window of first shots need not be
// where the next shot's window is widest.
class ReachedStates {
public:
  void add(Node node) {
    auto [it, fresh] = groupOf_.try_emplace(node.result.signature, groups_.size());
    if (fresh) groups_.push_back({});
    groups_[it->second].push_back(std::move(node));
  }
  // The sequences that go on, by the first appearance of their state; each state is marked seen.
  std::vector<Node> take(bool withQuarters, std::unordered_set<uint64_t>& seen) {
    std::vector<Node> next;
    for (std::vector<Node>& members : groups_) {
      seen.insert(members.front().result.signature);
      const size_t n = members.size();
      std::vector<size_t> picks{n / 2};
      if (withQuarters)
        for (size_t i : {n / 4, (3 * n) / 4})
          if (std::find(picks.begin(), picks.end(), i) == picks.end()) picks.push_back(i);
      for (size_t i : picks) next.push_back(std::move(members[i]));
    }
    return next;
  }

private:
  std::vector<std::vector<Node>> groups_;
  std::unordered_map<uint64_t, size_t> groupOf_;
};

// One search: the depths played one after another until a win, a limit or the budget ends it.
class Search {
public:
  Search(const SolveOptions& o, SolverPool& pool, LevelWorld& world, Clock::time_point started)
      : o_(o),
        pool_(pool),
        world_(world),
        started_(started),
        limits_{o.maxPlays, started, o.maxSeconds},
        angles_(directions(o.angleStep)),
        lastReport_(Clock::now()) {}

  SolveResult run();

private:
  // Plays every sequence of `depth` that follows `level` (or up to a win, a limit, an error); returns the
  // sequences that go on to the next depth.
  std::vector<Node> playDepth(int depth, const std::vector<Node>& level);
  // The sequences [from, from + count) of the depth's order.
  std::vector<Sequence> slice(const std::vector<Node>& level, const std::vector<Candidate>& candidates, size_t from,
                              size_t count) const;
  // After a slice: the depth's first fragile win, if it is in this slice; `end` is pulled in to the bound.
  void noteFragile(const std::vector<Sequence>& sequences, size_t from, size_t& end);
  // After a slice: the frames its plays ran, and those they ran before their last shot.
  void countFrames(const std::vector<Sequence>& sequences);
  // After a slice: the open plays of new states, for the next depth.
  void collectOpen(const std::vector<Sequence>& sequences, ReachedStates& reached);
  // The depth ended with a fragile win and none that holds: the fewest shots still come first.
  void takeFragile(size_t searchedTo, size_t candidates);
  void report(int depth, bool force);
  double seconds() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

  const SolveOptions& o_;
  SolverPool& pool_;
  LevelWorld& world_;
  const Clock::time_point started_;
  const SolverLimits limits_;
  const std::vector<float> angles_;
  Swipes swipes_;
  SolveResult out_;
  bool stopped_ = false;  // a win, a limit or an error ended the search
  bool failed_ = false;   // an error of the workers ended it
  int fewest_ = -1;       // the fewest enemies any play left
  std::unordered_set<uint64_t> seen_;
  // The first win of the current depth that does not hold the margin, and its place in the depth's order.
  Node fragile_;
  size_t fragileAt_ = 0;
  Clock::time_point lastReport_;
};

SolveResult Search::run() {
  out_.levelBudget = world_.budget();
  out_.budget = o_.budget < 0 ? world_.budget() : std::min(o_.budget, world_.budget());
  // Depth 0: the level left alone until it rests (what a shot that reaches nothing leaves behind), or what
  // the prefix leaves.
  std::vector<Node> level{{o_.prefix, world_.play(o_.prefix)}};
  const int firstDepth = static_cast<int>(o_.prefix.size()) + 1;
  const PlayResult alone = o_.prefix.empty() ? level[0].result : world_.play({});
  swipes_ = swipesOf(world_, alone, o_.swipeStep);
  seen_.insert(level[0].result.signature);
  int deepest = 0;                                                  // the most shots any played sequence held
  if (level[0].result.outcome != PlayOutcome::Open) level.clear();  // the prefix decided the level
  out_.wholeDepth = firstDepth - 1;
  for (int depth = firstDepth; depth <= out_.budget && !level.empty() && !stopped_; ++depth) {
    deepest = depth;
    level = playDepth(depth, level);
    if (failed_) return out_;
    if (!stopped_) out_.wholeDepth = depth;
  }
  // Not stopped by a win or a limit: every sequence within the budget was played (or pruned).
  out_.exhausted = !stopped_;
  out_.plays = pool_.plays();
  out_.shotsSimulated = pool_.shots();
  out_.winsChecked = pool_.checks();
  out_.seconds = seconds();
  out_.fewestEnemiesLeft = fewest_;
  report(deepest, true);
  return out_;
}

std::vector<Node> Search::playDepth(int depth, const std::vector<Node>& level) {
  const std::vector<Candidate> candidates = candidatesAfter(level, angles_, o_.waits, swipes_, world_);
  ReachedStates reached;
  // Played in slices so that the progress line moves and the limits are seen.
  const size_t sliceSize = std::max<size_t>(256, 128 * static_cast<size_t>(std::max(1, o_.jobs)));
  // Played up to here. Once a win of this depth is known that does not hold the margin, the search for one
  // that does goes at most `marginPlays` sequences further in the depth's order (the same whatever `jobs`).
  size_t end = candidates.size();
  size_t searchedTo = 0;  // the sequences of this depth before this one were played (unless a limit stopped)
  for (size_t from = 0; from < end && !stopped_; from += sliceSize) {
    const std::vector<Sequence> sequences = slice(level, candidates, from, std::min(sliceSize, end - from));
    pool_.run(sequences, limits_);
    if (pool_.error()) {
      out_.error = pool_.error();
      failed_ = stopped_ = true;
      return {};
    }
    countFrames(sequences);
    noteFragile(sequences, from, end);
    // What a slice played past the bound does not count, whatever the slice's size.
    searchedTo = std::min(from + sequences.size(), end);
    const size_t win = pool_.bestWin();
    if (win != SIZE_MAX && from + win < end) {
      out_.solved = true;
      out_.holdsMargin = true;
      out_.shots = sequences[win];
      out_.play = pool_.judged(win).fresh;
      stopped_ = true;
      break;
    }
    collectOpen(sequences, reached);
    if (limits_.reached(pool_.plays())) stopped_ = true;
    report(depth, false);
  }
  std::vector<Node> next = reached.take(o_.aimMargin > 0, seen_);
  if (!out_.solved && !fragile_.shots.empty()) takeFragile(searchedTo, candidates.size());
  return next;
}

std::vector<Sequence> Search::slice(const std::vector<Node>& level, const std::vector<Candidate>& candidates,
                                    size_t from, size_t count) const {
  std::vector<Sequence> sequences(count);
  for (size_t i = 0; i < count; ++i) {
    const Candidate& c = candidates[from + i];
    sequences[i] = level[c.parent].shots;
    sequences[i].push_back(c.shot);
  }
  return sequences;
}

void Search::noteFragile(const std::vector<Sequence>& sequences, size_t from, size_t& end) {
  if (!fragile_.shots.empty()) return;  // an earlier slice had it
  // Every sequence before the first that holds was played: the first fragile one among them is the depth's.
  const size_t win = pool_.bestWin();
  for (size_t i = 0; i < sequences.size() && i < win; ++i)
    if (pool_.played(i) && pool_.judged(i).check == Check::Fragile) {
      fragile_ = {sequences[i], pool_.judged(i).fresh};
      fragileAt_ = from + i;
      if (o_.marginPlays >= 0) end = std::min(end, fragileAt_ + 1 + static_cast<size_t>(o_.marginPlays));
      return;
    }
}

void Search::countFrames(const std::vector<Sequence>& sequences) {
  for (size_t i = 0; i < sequences.size(); ++i) {
    if (!pool_.played(i)) continue;
    out_.framesPlayed += pool_.result(i).endFrame;
    out_.framesShared += LevelWorld::firstInputFrame(sequences[i].back()) - 1;
  }
}

void Search::collectOpen(const std::vector<Sequence>& sequences, ReachedStates& reached) {
  for (size_t i = 0; i < sequences.size(); ++i) {
    if (!pool_.played(i)) continue;
    const PlayResult& r = pool_.result(i);
    if (fewest_ < 0 || r.enemiesLeft < fewest_) fewest_ = r.enemiesLeft;
    if (r.outcome != PlayOutcome::Open) continue;
    if (seen_.count(r.signature)) continue;  // met before, or reached nothing
    reached.add(Node{sequences[i], r});
  }
}

void Search::takeFragile(size_t searchedTo, size_t candidates) {
  out_.solved = true;
  out_.holdsMargin = false;
  out_.marginSearchCut = searchedTo < candidates;
  out_.marginSearched = static_cast<long>(searchedTo - fragileAt_ - 1);
  out_.shots = fragile_.shots;
  out_.play = fragile_.result;
  stopped_ = true;
}

void Search::report(int depth, bool force) {
  if (!o_.progress) return;
  if (!force && Clock::now() - lastReport_ < std::chrono::milliseconds(500)) return;
  lastReport_ = Clock::now();
  char line[200];
  const std::string best = out_.solved ? std::to_string(out_.shots.size()) + " shot win"
                           : !fragile_.shots.empty()
                               ? std::to_string(fragile_.shots.size()) + " shot win off the margin (looking on)"
                           : fewest_ < 0 ? std::string("nothing yet")
                                         : std::to_string(fewest_) + " enemies left";
  std::snprintf(line, sizeof line, "solve %s: %ld shots tried (%ld plays), depth %d, best so far: %s, %.1f s",
                o_.level.c_str(), pool_.shots(), pool_.plays(), depth, best.c_str(), seconds());
  o_.progress(line);
}

}  // namespace

SolveResult solveLevel(const SolveOptions& o) {
  const auto started = Clock::now();
  std::unique_ptr<SolverPool> pool;
  std::unique_ptr<LevelWorld> world;
  try {
    // The workers first, while this process has no thread but this one (SolverPool.h).
    pool = std::make_unique<SolverPool>(std::max(1, o.jobs), o.assetDir, o.level, judgeFor(o.aimMargin));
    // This process's own world answers the level's budget and geometry and plays the level left alone.
    world = std::make_unique<LevelWorld>(o.assetDir, o.level);
  } catch (const std::exception& e) {
    SolveResult failed;
    failed.error = Error(e.what());
    return failed;
  }
  return Search(o, *pool, *world, started).run();
}

std::string scenarioFor(const std::string& level, const SolveResult& r) {
  using json = nlohmann::ordered_json;
  json s = json::object();
  s["scene"] = level;
  // Past the panel, and past the last shot's lifetime (3 s), so the counter shows what the win spent.
  const int lastRelease = r.shots.empty() ? 0 : r.shots.back().frame;
  s["frames"] = std::max(r.play.endFrame + 30, lastRelease + 200);
  json input = json::array();
  auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
  for (const SolverShot& shot : r.shots) {
    auto world = [&](Vec2 p) { return json::array({rounded(p.x), rounded(p.y)}); };
    const json at = world(shot.aim);
    if (shot.path.empty()) {
      input.push_back({{"frame", shot.frame - 2}, {"pointer", "down"}, {"world", at}});
    } else {
      // The swipe, one point a frame, as LevelWorld plays it.
      const int k = static_cast<int>(shot.path.size());
      input.push_back({{"frame", shot.frame - k - 1}, {"pointer", "down"}, {"world", world(shot.path[0])}});
      for (int i = 1; i < k; ++i)
        input.push_back({{"frame", shot.frame - k - 1 + i},
                         {"pointer", "move"},
                         {"world", world(shot.path[static_cast<size_t>(i)])}});
      input.push_back({{"frame", shot.frame - 1}, {"pointer", "move"}, {"world", at}});
    }
    input.push_back({{"frame", shot.frame}, {"pointer", "up"}, {"world", at}});
  }
  s["input"] = input;
  s["watch"] = json::array(
      {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active", "#GameOverPanel.active"});
  return s.dump(1);
}

}  // namespace rc::app
