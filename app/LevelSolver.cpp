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

struct Node {
  std::vector<SolverShot> shots;
  PlayResult result;  // how this sequence ended
};

struct Candidate {
  size_t parent;
  SolverShot shot;
};

}  // namespace

SolveResult solveLevel(const SolveOptions& o) {
  SolveResult out;
  const auto started = Clock::now();

  // Whether a win still wins, each in a fresh world as `ricochet run` plays it, with all its aims moved by the
  // margin to the left, the right, down and up.
  auto holdsMargin = [&](const std::vector<SolverShot>& seq, const SolverPool::FreshPlay& fresh) {
    if (o.aimMargin <= 0) return true;
    const float m = o.aimMargin;
    const float offsets[][2] = {{-m, 0}, {m, 0}, {0, -m}, {0, m}};
    for (const auto& d : offsets) {
      std::vector<SolverShot> moved = seq;
      for (SolverShot& s : moved) {
        s.aim = {s.aim.x + d[0], s.aim.y + d[1]};
        for (Vec2& p : s.path) p = {p.x + d[0], p.y + d[1]};
      }
      if (fresh(moved).outcome != PlayOutcome::Won) return false;
    }
    return true;
  };
  // A win of a worker's world, judged in fresh worlds by that worker: whether it replays, and whether it
  // holds the margin. Fresh worlds answer the same whichever worker asks, so the verdicts, and the winner
  // chosen from them, do not depend on the number of worlds.
  auto judge = [&](const std::vector<SolverShot>& seq, const SolverPool::FreshPlay& fresh) {
    Judgement j;
    j.fresh = fresh(seq);
    if (j.fresh.outcome != PlayOutcome::Won) j.check = Check::NotReplayed;
    else j.check = holdsMargin(seq, fresh) ? Check::Holds : Check::Fragile;
    return j;
  };
  // The workers first, while this process has no thread but this one (SolverPool.h).
  std::unique_ptr<SolverPool> workers;
  try {
    workers = std::make_unique<SolverPool>(std::max(1, o.jobs), o.assetDir, o.level, judge);
  } catch (const std::exception& e) {
    out.error = e.what();
    return out;
  }
  SolverPool& pool = *workers;
  // This process's own world answers the level's budget and geometry and plays the level left alone.
  std::unique_ptr<LevelWorld> probe;
  try {
    probe = std::make_unique<LevelWorld>(o.assetDir, o.level);
  } catch (const std::exception& e) {
    out.error = e.what();
    return out;
  }
  LevelWorld& main = *probe;
  out.levelBudget = main.budget();
  out.budget = o.budget < 0 ? main.budget() : std::min(o.budget, main.budget());

  int fewest = -1;
  auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
  const SolverLimits limits{o.maxPlays, started, o.maxSeconds};
  auto limited = [&] { return limits.reached(pool.plays()); };

  // The directions tried, over the half circle in front of the gun.
  std::vector<float> angles;
  const float step = o.angleStep > 0.01f ? o.angleStep : 0.5f;
  for (float a = -90 + step / 2; a < 90; a += step) angles.push_back(a);

  // Depth 0: the level left alone until it rests (what a shot that reaches nothing leaves behind), or what
  // the prefix leaves.
  std::vector<Node> level{{o.prefix, main.play(o.prefix)}};
  const int firstDepth = static_cast<int>(o.prefix.size()) + 1;
  const PlayResult alone = o.prefix.empty() ? level[0].result : main.play({});

  // Swipes: a stroke through each grid point, then up above the view and across to a quiet aim. The quiet aim
  // is the direction nearest straight up whose shot alone neither decides the level nor kills (so the swipe's
  // own lift does not win it); without one, no swipes are tried.
  std::vector<std::vector<Vec2>> strokes;
  Vec2 quietAim;
  if (main.hasCutter()) {
    for (float a = 89.75f; a > -90; a -= 2.5f) {
      PlayResult r = main.play({{LevelWorld::kFirstShotFrame, main.aimFor(a), {}}});
      if (r.outcome == PlayOutcome::Open && r.enemiesLeft == alone.enemiesLeft) {
        quietAim = main.aimFor(a);
        const float stepSize = o.swipeStep > 0.05f ? o.swipeStep : 0.5f;
        const Vec2 lo = main.viewMin(), hi = main.viewMax();
        const float half = 0.8f;  // the stroke's half length
        const float top = std::round((hi.y + 0.4f) * 1000) / 1000;
        for (float y = lo.y + stepSize; y < hi.y - stepSize / 2; y += stepSize)
          for (float x = lo.x + half + stepSize; x < hi.x - half; x += stepSize) {
            auto keep = [](float v) { return std::round(v * 1000) / 1000; };
            // A stroke starting on a HUD button would press it (the sound and restart buttons sit in the view).
            if (!main.reachesTheOpenView({keep(x + half), keep(y)})) continue;
            strokes.push_back({{keep(x + half), keep(y)}, {keep(x - half), keep(y)}, {keep(x - half), top},
                               {quietAim.x, top}});
          }
        break;
      }
    }
  }
  std::unordered_set<uint64_t> seen{level[0].result.signature};
  // The first win of the current depth that does not hold the margin, and its place in the depth's order.
  Node fragile;
  size_t fragileAt = 0;
  auto lastReport = Clock::now();
  auto report = [&](int depth, bool force) {
    if (!o.progress) return;
    if (!force && Clock::now() - lastReport < std::chrono::milliseconds(500)) return;
    lastReport = Clock::now();
    char line[200];
    const std::string best =
        out.solved ? std::to_string(out.shots.size()) + " shot win"
        : !fragile.shots.empty() ? std::to_string(fragile.shots.size()) + " shot win off the margin (looking on)"
        : fewest < 0 ? std::string("nothing yet")
                     : std::to_string(fewest) + " enemies left";
    std::snprintf(line, sizeof line, "solve %s: %ld shots tried (%ld plays), depth %d, best so far: %s, %.1f s",
                  o.level.c_str(), pool.shots(), pool.plays(), depth, best.c_str(), seconds());
    o.progress(line);
  };

  bool stopped = false;
  int deepest = 0;  // the most shots any played sequence held
  if (level[0].result.outcome != PlayOutcome::Open) level.clear();  // the prefix decided the level
  for (int depth = firstDepth; depth <= out.budget && !level.empty() && !stopped; ++depth) {
    deepest = depth;
    std::vector<Candidate> candidates;
    for (size_t p = 0; p < level.size(); ++p) {
      const Node& parent = level[p];
      const int base = parent.shots.empty() ? LevelWorld::kFirstShotFrame : parent.result.settledFrame + 2;
      // Waiting changes nothing in a level at rest; while something moves, later releases are other shots.
      std::vector<int> waits{0};
      if (parent.result.restless || parent.shots.empty())
        for (int w : o.waits)
          if (w > 0) waits.push_back(w);
      for (int w : waits)
        for (float a : angles) candidates.push_back({p, {base + w, main.aimFor(a), {}}});
      for (const std::vector<Vec2>& stroke : strokes) {
        SolverShot swipe{base + static_cast<int>(stroke.size()) + 1, quietAim, stroke};
        candidates.push_back({p, swipe});
      }
    }
    // Played in slices so that the progress line moves and the limits are seen.
    std::vector<Node> nextLevel;
    // Of the sequences of this depth that reach the same new state, the middle one goes on: neighbouring
    // directions that do the same form a window, and its middle leaves a finger the most room either side.
    std::vector<std::vector<Node>> reached;  // by first appearance
    std::unordered_map<uint64_t, size_t> groupOf;
    const size_t slice = std::max<size_t>(256, 128 * static_cast<size_t>(std::max(1, o.jobs)));
    // Played up to here. Once a win of this depth is known that does not hold the margin, the search for one
    // that does goes at most `marginPlays` sequences further in the depth's order (the same whatever `jobs`).
    size_t end = candidates.size();
    size_t searchedTo = 0;  // the sequences of this depth before this one were played (unless a limit stopped)
    for (size_t from = 0; from < end && !stopped; from += slice) {
      const size_t count = std::min(slice, end - from);
      std::vector<std::vector<SolverShot>> sequences(count);
      for (size_t i = 0; i < count; ++i) {
        const Candidate& c = candidates[from + i];
        sequences[i] = level[c.parent].shots;
        sequences[i].push_back(c.shot);
      }
      pool.run(sequences, limits);
      if (!pool.error().empty()) {
        out.error = pool.error();
        return out;
      }
      // Every sequence before the first that holds was played: the first fragile one among them is the
      // depth's first (unless one came in an earlier slice).
      const size_t win = pool.bestWin();
      if (fragile.shots.empty())
        for (size_t i = 0; i < count && i < win; ++i)
          if (pool.played(i) && pool.judged(i).check == Check::Fragile) {
            fragile = {sequences[i], pool.judged(i).fresh};
            fragileAt = from + i;
            if (o.marginPlays >= 0) end = std::min(end, fragileAt + 1 + static_cast<size_t>(o.marginPlays));
            break;
          }
      // What a slice played past the bound does not count, whatever the slice's size.
      searchedTo = std::min(from + count, end);
      if (win != SIZE_MAX && from + win < end) {
        out.solved = true;
        out.holdsMargin = true;
        out.shots = sequences[win];
        out.play = pool.judged(win).fresh;
        stopped = true;
        break;
      }
      for (size_t i = 0; i < count; ++i) {
        if (!pool.played(i)) continue;
        const PlayResult& r = pool.result(i);
        if (fewest < 0 || r.enemiesLeft < fewest) fewest = r.enemiesLeft;
        if (r.outcome != PlayOutcome::Open) continue;
        if (seen.count(r.signature)) continue;  // met before, or reached nothing
        auto [it, fresh] = groupOf.try_emplace(r.signature, reached.size());
        if (fresh) reached.push_back({});
        reached[it->second].push_back(Node{sequences[i], r});
      }
      if (limited()) stopped = true;
      report(depth, false);
    }
    // With an aim margin, the quarter points of the window go on as well: the middle of a window of first
    // shots need not be where the next shot's window is widest.
    for (std::vector<Node>& members : reached) {
      seen.insert(members.front().result.signature);
      const size_t n = members.size();
      std::vector<size_t> picks{n / 2};
      if (o.aimMargin > 0)
        for (size_t i : {n / 4, (3 * n) / 4})
          if (std::find(picks.begin(), picks.end(), i) == picks.end()) picks.push_back(i);
      for (size_t i : picks) nextLevel.push_back(std::move(members[i]));
    }
    if (!out.solved && !fragile.shots.empty()) {
      // No win of this depth holds the margin (within the bound): the fewest shots still come first.
      out.solved = true;
      out.holdsMargin = false;
      out.marginSearchCut = searchedTo < candidates.size();
      out.marginSearched = static_cast<long>(searchedTo - fragileAt - 1);
      out.shots = fragile.shots;
      out.play = fragile.result;
      stopped = true;
    }
    level = std::move(nextLevel);
  }
  // Not stopped by a win or a limit: every sequence within the budget was played (or pruned).
  out.exhausted = !stopped;
  out.plays = pool.plays();
  out.shotsSimulated = pool.shots();
  out.winsChecked = pool.checks();
  out.seconds = seconds();
  out.fewestEnemiesLeft = fewest;
  report(deepest, true);
  return out;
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
        input.push_back({{"frame", shot.frame - k - 1 + i}, {"pointer", "move"},
                         {"world", world(shot.path[static_cast<size_t>(i)])}});
      input.push_back({{"frame", shot.frame - 1}, {"pointer", "move"}, {"world", at}});
    }
    input.push_back({{"frame", shot.frame}, {"pointer", "up"}, {"world", at}});
  }
  s["input"] = input;
  s["watch"] = json::array({"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active",
                            "#GameOverPanel.active"});
  return s.dump(1);
}

}  // namespace rc::app
