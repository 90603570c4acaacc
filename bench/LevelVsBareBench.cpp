// Every shipped level's whole frame against bare Box2D stepping the same world. After the level has loaded
// (and settled for half a second, or been played to its win with the ragdolls down), its Box2D world is copied
// body for body, fixture for fixture and joint for joint into a bare b2World (PhysicsBareBox2D.h), with a plain
// contact filter that meets the pairs the game's layers and ground-only colliders meet, and with its static
// and kinematic bodies following the game's (moved by code, as a bare game would move them); then both run 120
// untimed frames (the copy starts without Box2D's warm-start impulses and builds its own) and then the same
// frames (1/60 s, fixed steps of the project's length through an accumulator), the order of the two
// alternating frame by frame, each frame timed on its own. Counters: the median and p95 of each per frame
// (µs), their ratios (game / bare), the per-step split of the game's frame (medians, µs, measured in a second
// run with the engine's frame timing on, so that the paired figures carry no clock reads of it) and the worst
// physics step seen since the level loaded (ms), the win's landings included.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BareCopyRules.h"
#include "bench/BenchGame.h"
#include "bench/LevelWins.h"
#include "bench/PairedFrames.h"
#include "bench/PhysicsBareBox2D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmFrames = 120;  // untimed paired frames after the copy (as the chain rows)
using bench::shippedLevels;
using bench::winScenario;

// The bare world's frame: the engine's fixed-step accumulator, without the engine.
struct BareFrames {
  rc::bench::BareScene scene;
  double fixed = 0.02, accumulator = 0;
  void frame(float dt) {
    accumulator += dt;
    int steps = 0;
    while (accumulator + 1e-9 >= fixed && steps < 8) {
      accumulator -= fixed;
      scene.applyMoves();
      scene.step(static_cast<float>(fixed));
      ++steps;
    }
  }
};

void BM_LevelFrameVsBareBox2D(benchmark::State& state, std::string level, bool afterWin) {
  const int frames = static_cast<int>(state.range(0));
  for (auto _ : state) {
    BenchGame world;
    rc::Engine& engine = *world.engine;
    rc::PhysicsWorld* physics = engine.service<rc::PhysicsWorld>();
    // Steps are timed (for the worst step) through the win or the settling and the split frames, not in the
    // compared frames: the game as players run it reads no clock there.
    physics->setStepTiming(true);
    if (afterWin) {
      std::string error;
      if (!bench::playWin(engine, level, error, [&] { physics->resetWorstStep(); })) {
        state.SkipWithError(error.c_str());
        return;
      }
    } else {
      if (!engine.loadSceneNow(level)) {
        state.SkipWithError("the level does not load");
        return;
      }
      physics->resetWorstStep();
      for (int i = 0; i < 30; ++i) engine.frame(kDt);
    }
    BareFrames bare;
    bare.fixed = engine.project().fixedStep;
    bare.scene.setIterations(engine.project().velocityIterations, engine.project().positionIterations);
    // The game's pair rules (layers and ground-only colliders), so that both worlds meet the same pairs.
    const rc::bench::PairRules rules = bench::pairRulesOf(engine);
    const int skippedJoints = bare.scene.copyFrom(physics->box2dWorld(), &rules);
    physics->setStepTiming(false);
    // Box2D's joints and contacts carry their impulses from step to step (warm starting) and no call sets them,
    // so the copy starts cold. Both worlds run untimed frames first, so that the copy has built its own.
    for (int f = 0; f < kWarmFrames; ++f) {
      engine.frame(kDt);
      bare.scene.takeMoves(physics->box2dWorld());
      bare.frame(kDt);
    }

    bench::PairedFrames timed;
    timed.run(
        frames, [&] { engine.frame(kDt); },
        [&] { bare.scene.takeMoves(physics->box2dWorld()); },  // what the game's frame moved and reshaped
        [&] { bare.frame(kDt); });
    // Bodies still awake after the paired frames, in each world: the copy cannot carry Box2D's sleep timers
    // (no call sets them), so this shows whether the two still simulate the same bodies.
    const int gameAwake = rc::bench::BareScene::awakeBodies(physics->box2dWorld());
    const int bareAwake = bare.scene.awakeBodies();
    // The split, in frames of their own with the engine's frame timing on.
    engine.setFrameTiming(true);
    physics->setStepTiming(true);
    std::vector<double> inbound, fixedSteps, physicsStep, update, late, animate, draw, end;
    for (int f = 0; f < frames / 2; ++f) {
      engine.frame(kDt);
      const rc::FrameTimes& t = engine.lastFrameTimes();
      inbound.push_back(t.inbound * 1e6);
      fixedSteps.push_back(t.fixedSteps * 1e6);
      update.push_back(t.update * 1e6);
      late.push_back(t.late * 1e6);
      animate.push_back(t.animate * 1e6);
      draw.push_back(t.draw * 1e6);
      end.push_back(t.endOfFrame * 1e6);
      if (t.fixedSteps > 0) physicsStep.push_back(physics->lastStepSeconds() * 1e6);
    }
    engine.setFrameTiming(false);

    state.counters["game_med_us"] = timed.gameMedian();
    state.counters["bare_med_us"] = timed.bareMedian();
    state.counters["game_p95_us"] = timed.gameP95();
    state.counters["bare_p95_us"] = timed.bareP95();
    state.counters["ratio_med"] = timed.ratioMedian();
    state.counters["ratio_p95"] = timed.ratioP95();
    state.counters["bodies"] = physics->bodyCount();
    state.counters["joints_not_copied"] = skippedJoints;
    state.counters["awake_game"] = gameAwake;
    state.counters["awake_bare"] = bareAwake;
    state.counters["split_inbound_us"] = bench::quantile(inbound, 0.5);
    state.counters["split_fixed_us"] = bench::quantile(fixedSteps, 0.5);
    state.counters["split_physics_step_us"] = bench::quantile(physicsStep, 0.5);
    state.counters["split_update_us"] = bench::quantile(update, 0.5);
    state.counters["split_late_us"] = bench::quantile(late, 0.5);
    state.counters["split_animate_us"] = bench::quantile(animate, 0.5);
    state.counters["split_draw_us"] = bench::quantile(draw, 0.5);
    state.counters["split_end_us"] = bench::quantile(end, 0.5);
    state.counters["worst_step_ms"] = physics->worstStepSeconds() * 1e3;
  }
  state.SetLabel(level + (afterWin ? " after its win" : " in play"));
}

const bool kRegistered = [] {
  for (const std::string& level : shippedLevels()) {
    benchmark::RegisterBenchmark(("BM_LevelFrameVsBareBox2D/" + level + "/inPlay").c_str(), BM_LevelFrameVsBareBox2D,
                                 level, false)
        ->Arg(600)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    if (!winScenario(level).empty())
      benchmark::RegisterBenchmark(("BM_LevelFrameVsBareBox2D/" + level + "/afterWin").c_str(),
                                   BM_LevelFrameVsBareBox2D, level, true)
          ->Arg(600)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
