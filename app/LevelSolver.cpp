#include "app/LevelSolver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_map>
#include <unordered_set>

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

// Worker threads, each with a world of its own made and used only on that thread (a level's UI connects to
// the static events of the thread it loads on, so a world never changes threads). A round plays index i with
// `sequence(i)`; a win is judged on the worker's own thread, in fresh worlds made there, and the round keeps
// the lowest index that holds. The coordinating thread only waits.
class Pool {
public:
  Pool(int jobs, const std::string& assetDir, const std::string& level) {
    for (int t = 0; t < jobs; ++t)
      threads_.emplace_back([this, assetDir, level] {
        std::unique_ptr<LevelWorld> world;
        try {
          world = std::make_unique<LevelWorld>(assetDir, level);
        } catch (const std::exception& e) {
          std::lock_guard lock(mutex_);
          if (error_.empty()) error_ = e.what();
        }
        uint64_t seenRound = 0;
        while (true) {
          {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || round_ != seenRound; });
            if (quit_) return;
            seenRound = round_;
          }
          if (world) work(*world);
          std::lock_guard lock(mutex_);
          if (++finished_ == threads_.size()) done_.notify_all();
        }
      });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  // Plays `count` sequences (every one below the lowest that holds, or until `stop`); returns once all are
  // done. Every index below bestWin() has been played unless `stop` said so.
  void run(size_t count, std::function<std::vector<SolverShot>(size_t)> sequence, std::function<bool()> stop,
           std::function<Judgement(const std::vector<SolverShot>&)> judge) {
    std::unique_lock lock(mutex_);
    count_ = count;
    sequence_ = std::move(sequence);
    stop_ = std::move(stop);
    judge_ = std::move(judge);
    results_.assign(count, PlayResult{});
    judged_.assign(count, Judgement{});
    played_.assign(count, 0);
    next_ = 0;
    bestWin_ = SIZE_MAX;
    finished_ = 0;
    ++round_;
    wake_.notify_all();
    done_.wait(lock, [&] { return finished_ == threads_.size(); });
  }

  size_t bestWin() const { return bestWin_.load(); }
  bool played(size_t i) const { return played_[i] != 0; }
  const PlayResult& result(size_t i) const { return results_[i]; }
  const Judgement& judged(size_t i) const { return judged_[i]; }
  std::string error() {
    std::lock_guard lock(mutex_);
    return error_;
  }
  std::atomic<long> plays{0}, shots{0}, checks{0};

private:
  void work(LevelWorld& world) {
    while (true) {
      size_t i = next_.fetch_add(1);
      if (i >= count_ || i > bestWin_.load() || stop_()) return;
      std::vector<SolverShot> seq = sequence_(i);
      try {
        results_[i] = world.play(seq);
        if (results_[i].outcome == PlayOutcome::Won) {
          judged_[i] = judge_(seq);
          checks.fetch_add(1);
          // A win a fresh world does not repeat is an open play of the worker's world: searched on from.
          if (judged_[i].check == Check::NotReplayed) results_[i].outcome = PlayOutcome::Open;
        }
      } catch (const std::exception& e) {
        std::lock_guard lock(mutex_);
        if (error_.empty()) error_ = e.what();
        return;
      }
      played_[i] = 1;
      plays.fetch_add(1);
      shots.fetch_add(static_cast<long>(seq.size()));
      if (judged_[i].check == Check::Holds) {
        size_t b = bestWin_.load();
        while (i < b && !bestWin_.compare_exchange_weak(b, i)) {
        }
      }
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  bool quit_ = false;
  uint64_t round_ = 0;
  size_t finished_ = 0;
  size_t count_ = 0;
  std::function<std::vector<SolverShot>(size_t)> sequence_;
  std::function<bool()> stop_;
  std::function<Judgement(const std::vector<SolverShot>&)> judge_;
  std::vector<PlayResult> results_;
  std::vector<Judgement> judged_;
  std::vector<char> played_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> bestWin_{SIZE_MAX};
  std::string error_;
};

}  // namespace

SolveResult solveLevel(const SolveOptions& o) {
  SolveResult out;
  const auto started = Clock::now();
  // This thread's own world answers the level's budget and geometry and plays the level left alone.
  std::unique_ptr<LevelWorld> probe;
  try {
    probe = std::make_unique<LevelWorld>(o.assetDir, o.level);
  } catch (const std::exception& e) {
    out.error = e.what();
    return out;
  }
  LevelWorld& main = *probe;
  Pool pool(std::max(1, o.jobs), o.assetDir, o.level);
  std::atomic<long>& plays = pool.plays;
  std::atomic<long>& shots = pool.shots;
  out.levelBudget = main.budget();
  out.budget = o.budget < 0 ? main.budget() : std::min(o.budget, main.budget());

  std::atomic<int> fewest{-1};
  auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
  auto limited = [&] { return plays.load() >= o.maxPlays || seconds() >= o.maxSeconds; };

  // The directions tried, over the half circle in front of the gun.
  std::vector<float> angles;
  const float step = o.angleStep > 0.01f ? o.angleStep : 0.5f;
  for (float a = -90 + step / 2; a < 90; a += step) angles.push_back(a);

  // Depth 0: the level left alone until it rests (what a shot that reaches nothing leaves behind).
  std::vector<Node> level{{{}, main.play({})}};

  // Swipes: a stroke through each grid point, then up above the view and across to a quiet aim. The quiet aim
  // is the direction nearest straight up whose shot alone neither decides the level nor kills (so the swipe's
  // own lift does not win it); without one, no swipes are tried.
  std::vector<std::vector<Vec2>> strokes;
  Vec2 quietAim;
  if (main.hasCutter()) {
    for (float a = 89.75f; a > -90; a -= 2.5f) {
      PlayResult r = main.play({{LevelWorld::kFirstShotFrame, main.aimFor(a), {}}});
      if (r.outcome == PlayOutcome::Open && r.enemiesLeft == level[0].result.enemiesLeft) {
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
    int f = fewest.load();
    const std::string best =
        out.solved ? std::to_string(out.shots.size()) + " shot win"
        : !fragile.shots.empty() ? std::to_string(fragile.shots.size()) + " shot win off the margin (looking on)"
        : f < 0 ? std::string("nothing yet")
                : std::to_string(f) + " enemies left";
    std::snprintf(line, sizeof line, "solve %s: %ld shots tried (%ld plays), depth %d, best so far: %s, %.1f s",
                  o.level.c_str(), shots.load(), plays.load(), depth, best.c_str(), seconds());
    o.progress(line);
  };

  // Whether a win still wins, each in a fresh world as `ricochet run` plays it, with all its aims moved by the
  // margin to the left, the right, down and up.
  auto holdsMargin = [&](const std::vector<SolverShot>& seq) {
    if (o.aimMargin <= 0) return true;
    const float m = o.aimMargin;
    const float offsets[][2] = {{-m, 0}, {m, 0}, {0, -m}, {0, m}};
    for (const auto& d : offsets) {
      std::vector<SolverShot> moved = seq;
      for (SolverShot& s : moved) {
        s.aim = {s.aim.x + d[0], s.aim.y + d[1]};
        for (Vec2& p : s.path) p = {p.x + d[0], p.y + d[1]};
      }
      LevelWorld fresh(o.assetDir, o.level);
      if (fresh.play(moved).outcome != PlayOutcome::Won) return false;
    }
    return true;
  };
  // A win of a worker's world, judged in fresh worlds on that worker's thread: whether it replays, and
  // whether it holds the margin. Fresh worlds answer the same whichever thread asks, so the verdicts, and the
  // winner chosen from them, do not depend on the number of worlds.
  auto judge = [&](const std::vector<SolverShot>& seq) {
    Judgement j;
    LevelWorld fresh(o.assetDir, o.level);
    j.fresh = fresh.play(seq);
    if (j.fresh.outcome != PlayOutcome::Won) j.check = Check::NotReplayed;
    else j.check = holdsMargin(seq) ? Check::Holds : Check::Fragile;
    return j;
  };
  bool stopped = false;
  int deepest = 0;  // the most shots any played sequence held
  for (int depth = 1; depth <= out.budget && !level.empty() && !stopped; ++depth) {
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
      auto sequence = [&](size_t i) {
        const Candidate& c = candidates[from + i];
        std::vector<SolverShot> seq = level[c.parent].shots;
        seq.push_back(c.shot);
        return seq;
      };
      pool.run(count, sequence, limited, judge);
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
            fragile = {sequence(i), pool.judged(i).fresh};
            fragileAt = from + i;
            if (o.marginPlays >= 0) end = std::min(end, fragileAt + 1 + static_cast<size_t>(o.marginPlays));
            break;
          }
      // What a slice played past the bound does not count, whatever the slice's size.
      searchedTo = std::min(from + count, end);
      if (win != SIZE_MAX && from + win < end) {
        out.solved = true;
        out.holdsMargin = true;
        out.shots = sequence(win);
        out.play = pool.judged(win).fresh;
        stopped = true;
        break;
      }
      for (size_t i = 0; i < count; ++i) {
        if (!pool.played(i)) continue;
        const PlayResult& r = pool.result(i);
        int f = fewest.load();
        if (f < 0 || r.enemiesLeft < f) fewest.store(r.enemiesLeft);
        if (r.outcome != PlayOutcome::Open) continue;
        if (seen.count(r.signature)) continue;  // met before, or reached nothing
        auto [it, fresh] = groupOf.try_emplace(r.signature, reached.size());
        if (fresh) reached.push_back({});
        reached[it->second].push_back(Node{sequence(i), r});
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
  out.plays = plays.load();
  out.shotsSimulated = shots.load();
  out.winsChecked = pool.checks.load();
  out.seconds = seconds();
  out.fewestEnemiesLeft = fewest.load();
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
