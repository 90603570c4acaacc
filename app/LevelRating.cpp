#include "app/LevelRating.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "app/LevelSolver.h"
#include "app/SolverPool.h"
#include "game/core/BulletScript.h"
#include "game/core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"

namespace rc::app {

namespace {

using Clock = std::chrono::steady_clock;
using Sequence = std::vector<SolverShot>;

// Counts the turns of every projectile until no enemy is left: a frame whose direction is more than kTurn
// degrees off the frame before's. A projectile that a portal or a rebound panel emits is a new one.
class BounceProbe : public Component {
public:
  int* bounces = nullptr;
  void lateUpdate() override {
    if (const GameManager* gm = engine().findObjectOfType<GameManager>(); gm && gm->StickManCount <= 0) return;
    static const float kMinCos = std::cos(kTurn * 3.14159265f / 180);
    for (BulletScript* shot : engine().findObjectsOfType<BulletScript>()) {
      const Body* body = shot->getComponent<Body>();
      if (!body || body->velocity().length() < 1) continue;
      const Vec2 dir = body->velocity().normalized();
      auto known = std::find_if(flying_.begin(), flying_.end(), [&](const Flying& f) { return f.shot.get() == shot; });
      if (known == flying_.end()) {
        flying_.push_back({Ref<BulletScript>(shot), dir});
        continue;
      }
      if (Vec2::dot(known->dir, dir) < kMinCos) ++*bounces;
      known->dir = dir;
    }
  }

private:
  static constexpr float kTurn = 20;
  struct Flying {
    Ref<BulletScript> shot;
    Vec2 dir;
  };
  std::vector<Flying> flying_;
};

// This process's world, with a bounce probe in every level it loads. Its plays come in a fixed order, so
// what it answers does not depend on the workers.
class CountingWorld {
public:
  CountingWorld(const std::string& assetDir, const std::string& level) : world_(assetDir, level) {
    world_.engine().sceneLoaded.connect(this, [this](const std::string&, int) {
      world_.engine().createObject("RatingBounceProbe").addComponent<BounceProbe>().bounces = &bounces_;
    });
  }
  ~CountingWorld() { world_.engine().sceneLoaded.disconnect(this); }
  CountingWorld(const CountingWorld&) = delete;
  CountingWorld& operator=(const CountingWorld&) = delete;

  PlayResult play(const Sequence& seq) {
    bounces_ = 0;
    return world_.play(seq);
  }
  int bounces() const { return bounces_; }
  LevelWorld& world() { return world_; }

private:
  LevelWorld world_;
  int bounces_ = 0;
};

// The sequence with shot `i` and every shot after it released `delta` frames later.
Sequence shifted(const Sequence& seq, size_t i, int delta) {
  Sequence out = seq;
  for (size_t k = i; k < out.size(); ++k) out[k].frame += delta;
  return out;
}

struct Window {
  int first = 0, last = 0;
  bool bounded = false;  // the level, not the scan, ended it on at least one side
  int width() const { return last - first + 1; }
};

// The frames in a row around shot i's release that still win, moved one frame at a time.
Window windowOf(CountingWorld& w, const Sequence& win, size_t i, int scan) {
  const int at = win[i].frame;
  // Not before the gun first fires, nor so early that the finger would go down before the last release.
  const int lowest = i == 0 ? LevelWorld::kFirstShotFrame : win[i - 1].frame + 3 + static_cast<int>(win[i].path.size());
  Window out{at, at, false};
  for (int d = 1; d <= scan; ++d) {
    if (w.play(shifted(win, i, d)).outcome != PlayOutcome::Won) {
      out.bounded = true;
      break;
    }
    out.last = at + d;
  }
  for (int d = 1; d <= scan && at - d >= lowest; ++d) {
    if (w.play(shifted(win, i, -d)).outcome != PlayOutcome::Won) {
      out.bounded = out.bounded || i > 0;  // before the first frame the gun fires is no window of the level's
      break;
    }
    out.first = at - d;
  }
  return out;
}

int tapsOf(const Sequence& seq) {
  return static_cast<int>(std::count_if(seq.begin(), seq.end(), [](const SolverShot& s) { return s.path.empty(); }));
}

// The grid's first shots, in their fixed order: every direction at each release frame.
std::vector<Sequence> gridOf(const LevelWorld& world, const RateOptions& o, bool inMotion, LevelRating& r) {
  std::vector<float> angles;
  const float step = std::max(0.05f, o.aimStep);
  for (float a = -90 + step / 2; a < 90; a += step) angles.push_back(a);
  std::vector<int> frames{LevelWorld::kFirstShotFrame};
  if (inMotion)
    for (int f = std::max(1, o.frameStep); f <= o.frameSpan; f += std::max(1, o.frameStep))
      frames.push_back(LevelWorld::kFirstShotFrame + f);
  r.aims = static_cast<int>(angles.size());
  r.releases = static_cast<int>(frames.size());
  std::vector<Sequence> grid;
  for (int f : frames)
    for (float a : angles) grid.push_back({{f, world.aimFor(a), {}}});
  r.starts = static_cast<int>(grid.size());
  return grid;
}

// The win with the fewest moves from the level's start, as `ricochet solve` finds it.
SolveResult parWin(const RateOptions& o) {
  SolveOptions s;
  s.assetDir = o.assetDir;
  s.level = o.level;
  s.jobs = o.jobs;
  s.aimMargin = 0.25f;
  return solveLevel(s);
}

// A win of `moves` moves that goes on from `prefix`, or none: the solver's first, no margin asked.
Sequence continuation(const RateOptions& o, const Sequence& prefix, int moves, std::optional<Error>& error) {
  SolveOptions s;
  s.assetDir = o.assetDir;
  s.level = o.level;
  s.jobs = o.jobs;
  s.budget = moves;
  s.prefix = prefix;
  s.aimMargin = 0;
  s.maxSeconds = 1e9;
  SolveResult r = solveLevel(s);
  if (r.error) error = r.error;
  return r.solved ? r.shots : Sequence{};
}

}  // namespace

namespace {

// The release windows of the par win, shot by shot; a level whose windows all run to the scan is at rest.
void measureWindows(CountingWorld& w, const SolveResult& best, const RateOptions& o, LevelRating& r) {
  int narrowest = std::numeric_limits<int>::max();
  for (size_t i = 0; i < best.shots.size(); ++i) {
    const Window win = windowOf(w, best.shots, i, o.windowScan);
    if (i == 0) r.windowFirst = win.first, r.windowLast = win.last;
    if (win.bounded) narrowest = std::min(narrowest, win.width());
  }
  r.inMotion = narrowest != std::numeric_limits<int>::max();
  if (r.inMotion) r.releaseWindow = narrowest;
}

// What the grid's first shots did: which won at once (each win kept whole, for the bounces), and the open ones
// grouped by the state they leave, by first appearance.
struct GridOutcome {
  std::vector<char> wins;
  std::vector<Sequence> winsPlayed;
  std::vector<std::vector<size_t>> groups;
  long plays = 0;
};

// The grid, played by the workers; each win is played again in a fresh world by the judge. False with r.error set
// when the workers fail.
bool playGrid(const RateOptions& o, const std::vector<Sequence>& grid, int moves, Clock::time_point started,
              GridOutcome& out, LevelRating& r) {
  auto judge = [](const Sequence& seq, const SolverPool::FreshPlay& fresh) {
    Judgement j;
    j.fresh = fresh(seq);
    // No margin is asked, and a win that "holds" would stop the round: every win is fragile here.
    j.check = j.fresh.outcome == PlayOutcome::Won ? Check::Fragile : Check::NotReplayed;
    return j;
  };
  out.wins.assign(grid.size(), 0);
  SolverPool pool(std::max(1, o.jobs), o.assetDir, o.level, judge);
  pool.run(grid, SolverLimits{std::numeric_limits<long>::max(), started, 1e12});
  if (pool.error()) {
    r.error = pool.error();
    return false;
  }
  out.plays = pool.plays();
  // The level left alone, in a world as plain as the workers' (the probe would change the signature).
  const PlayResult alone = LevelWorld(o.assetDir, o.level).play({});
  std::unordered_map<uint64_t, size_t> groupOf;
  for (size_t i = 0; i < grid.size(); ++i) {
    if (pool.judged(i).check == Check::Fragile) {
      out.wins[i] = 1;
      out.winsPlayed.push_back(grid[i]);
      continue;
    }
    const PlayResult& p = pool.result(i);
    if (moves < 2 || p.outcome != PlayOutcome::Open || p.signature == alone.signature) continue;
    auto [it, fresh] = groupOf.try_emplace(p.signature, out.groups.size());
    if (fresh) out.groups.push_back({});
    out.groups[it->second].push_back(i);
  }
  return true;
}

// Each state the grid's first shots leave open, searched on once from its first shot: a state that can still be
// won makes every first shot that leaves it a winning start. False with r.error set when a search fails.
bool searchOpenStates(const RateOptions& o, const std::vector<Sequence>& grid, GridOutcome& g, LevelRating& r,
                      const std::function<void(const std::string&)>& say) {
  for (size_t k = 0; k < g.groups.size(); ++k) {
    say("rate " + o.level + ": state " + std::to_string(k + 1) + " of " + std::to_string(g.groups.size()));
    const Sequence rest = continuation(o, grid[g.groups[k].front()], r.moves, r.error);
    if (r.error) return false;
    if (rest.empty()) continue;
    for (size_t i : g.groups[k]) g.wins[i] = 1;
    g.winsPlayed.push_back(rest);
  }
  return true;
}

}  // namespace

LevelRating rateLevel(const RateOptions& o) {
  LevelRating r;
  const auto started = Clock::now();
  auto say = [&](const std::string& line) {
    if (o.progress) o.progress(line);
  };
  say("rate " + o.level + ": the fewest moves");
  const SolveResult best = parWin(o);
  if (best.error) {
    r.error = best.error;
    return r;
  }
  r.budget = best.levelBudget;
  r.solved = best.solved;
  if (!r.solved) {
    r.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    r.plays = best.plays;
    return r;
  }
  r.moves = static_cast<int>(best.shots.size());
  r.par = tapsOf(best.shots);

  std::unique_ptr<CountingWorld> counting;
  try {
    counting = std::make_unique<CountingWorld>(o.assetDir, o.level);
  } catch (const std::exception& e) {
    r.error = Error(e.what());
    return r;
  }
  CountingWorld& w = *counting;
  say("rate " + o.level + ": release windows");
  measureWindows(w, best, o, r);

  const std::vector<Sequence> grid = gridOf(w.world(), o, r.inMotion, r);
  say("rate " + o.level + ": " + std::to_string(grid.size()) + " first shots");
  GridOutcome g;
  if (!playGrid(o, grid, r.moves, started, g, r) || !searchOpenStates(o, grid, g, r, say)) return r;
  r.winningStarts = static_cast<int>(std::count(g.wins.begin(), g.wins.end(), 1));

  g.winsPlayed.push_back(best.shots);
  for (const Sequence& seq : g.winsPlayed) {
    if (w.play(seq).outcome != PlayOutcome::Won) continue;
    if (r.fewestBounces < 0 || w.bounces() < r.fewestBounces) r.fewestBounces = w.bounces();
  }
  r.plays = best.plays + g.plays;
  r.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  return r;
}

std::string ratingLine(const std::string& level, const LevelRating& r) {
  char line[400];
  if (!r.solved) {
    std::snprintf(line, sizeof line, "%s: no win within its budget of %d shots", level.c_str(), r.budget);
    return line;
  }
  const std::string cuts = r.moves > r.par ? " and " + std::to_string(r.moves - r.par) + " cut" : "";
  std::string window = "level at rest (no release window)";
  if (r.inMotion) {
    char w[160];
    std::snprintf(w, sizeof w, "release window %d frames (first shot: frames %d..%d, the last %.2f s in)",
                  r.releaseWindow, r.windowFirst, r.windowLast, r.windowLast / 60.0);
    window = w;
  }
  std::snprintf(line, sizeof line,
                "%s: par %d%s of %d shots, win share %.1f %% (%d of %d first shots: %d aims x %d release frames), "
                "fewest bounces %d, %s",
                level.c_str(), r.par, cuts.c_str(), r.budget, 100 * r.winShare(), r.winningStarts, r.starts, r.aims,
                r.releases, r.fewestBounces, window.c_str());
  return line;
}

std::string ratingJson(const std::string& level, const LevelRating& r) {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["solved"] = r.solved;
  j["budget"] = r.budget;
  j["par"] = r.par;
  j["moves"] = r.moves;
  j["starts"] = r.starts;
  j["winningStarts"] = r.winningStarts;
  j["winShare"] = std::round(r.winShare() * 10000) / 10000;
  j["fewestBounces"] = r.fewestBounces;
  j["inMotion"] = r.inMotion;
  if (r.inMotion) {
    j["releaseWindow"] = r.releaseWindow;
    j["windowFirst"] = r.windowFirst;
    j["windowLast"] = r.windowLast;
  }
  return j.dump();
}

}  // namespace rc::app
