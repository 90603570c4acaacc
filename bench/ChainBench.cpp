// The link chain and the charged wire in one scene: one frame of a 100-link chain hanging between two anchors
// with a 32-point wire between two ports beside it, against bare Box2D stepping a copy of the same bodies and
// joints (the copy made from the game's own world, with its pair rules, iterations and fixed step), the two
// timed frame by frame in alternating order; and a swipe cut across the chain.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BareCopyRules.h"
#include "bench/BenchGame.h"
#include "bench/PairedFrames.h"
#include "bench/PhysicsBareBox2D.h"
#include "game/objects/Chain.h"
#include "game/objects/Rope.h"
#include "platform/core/Engine.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr int kLinks = 100;
constexpr float kLinkLength = 0.4f;  // the shipped link templates
constexpr float kFrame = 1.0f / 60;
constexpr int kWirePoints = 32;

// A camera, the swipe cutter, the two anchors and a chain of `links` parts of the shipped templates between
// them, laid out; with `wire`, a 32-point charged wire between two ports below it, its charge front running.
std::unique_ptr<BenchGame> chainGame(bool wire, int links = kLinks) {
  auto g = std::make_unique<BenchGame>();
  const float span = static_cast<float>(links) * kLinkLength + 0.1f;  // A to B: exactly `links` parts fit
  std::string a = std::to_string(-span / 2), b = std::to_string(span / 2);
  std::string wireObjects;
  if (wire)
    wireObjects = R"(,{"template":"WirePort","id":"pa","position":[-6,-3,0]},)"
                  R"({"template":"WirePort","id":"pb","position":[6,-4,0]},)"
                  R"({"template":"ChargedWire","name":"Wire","fields":{"Rope.startT":"#pa","Rope.endT":"#pb",)"
                  R"("Rope.numPoints":)" +
                  std::to_string(kWirePoints) +
                  R"(,"Rope.forceMin":400,"Rope.forceMax":400,"Rope.chargeTime":100000}})";
  g->engine->loadSceneFromText(
      R"({"objects":[{"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]},)"
      R"({"name":"Cutter","components":[{"type":"CutMouse"},{"type":"PolylineDrawer"}]},)"
      R"({"name":"A","id":"a","position":[)" +
          a + R"(,4]},{"name":"B","id":"b","position":[)" + b +
          R"(,4]},)"
          R"({"name":"Chain","components":[{"type":"Chain","A":"#a","B":"#b","chainMode":"Queue",)"
          R"("templatesList":["@ChainLinkIron","@ChainLinkGold"]}]})" +
          wireObjects + "]}",
      "ChainBench");
  Chain* chain = g->engine->findObjectOfType<Chain>();
  chain->rebuildRope();
  chain->updateChainSettingsRB2D();
  if (wire) {
    g->engine->frame(kFrame);
    if (Rope* rope = g->engine->findObjectOfType<Rope>()) rope->HasPower();  // the front moves on every frame
  }
  return g;
}

// The bare side of a paired frame: the engine's fixed-step accumulator, with what the game's frame changed
// (joints a chain let go of, bodies code moved) applied before each step, as a game on bare Box2D would.
struct BareSteps {
  rc::bench::BareScene scene;
  double fixed = 0.02, accumulator = 0;
  void frame() {
    accumulator += kFrame;
    for (int steps = 0; accumulator + 1e-9 >= fixed && steps < 8; ++steps) {
      accumulator -= fixed;
      scene.applyMoves();
      scene.step(static_cast<float>(fixed));
    }
  }
};

int contactsOf(const b2World& world) { return const_cast<b2World&>(world).GetContactCount(); }

// range(0): links; range(1): frames compared; `wire`: the charged wire beside the chain. The game's frame (chain,
// wire, the rest of the engine) and bare Box2D's frame, each timed, in alternating order.
//
// The copy is made after the game's first step, when the chain has barely moved: Box2D's joints carry their
// impulses from step to step (warm starting) and no call reads them, so a copy made mid-swing starts cold and is
// already half a unit off after one step at 200 links; made at rest the two stay within micrometres for about 50
// steps. Both then sag and swing for 120 untimed frames, and are compared over the next ones. A long chain that
// whips about is chaotic, so the two heaps still part ways in the end: the counters give each world's contacts at
// the end, which decide most of a step's cost.
void pairedChainFrames(benchmark::State& state, bool wire) {
  const int links = static_cast<int>(state.range(0));
  const int frames = static_cast<int>(state.range(1));
  for (auto _ : state) {
    auto g = chainGame(wire, links);
    rc::Engine& engine = *g->engine;
    Chain* chain = engine.findObjectOfType<Chain>();
    if (chain->linksCount() != links) {
      state.SkipWithError("the layout did not make the links asked for");
      return;
    }
    if (wire && !engine.findObjectOfType<Rope>()) {
      state.SkipWithError("no wire in the scene");
      return;
    }
    // Two frames of 1/60 s hold the first fixed step, which places the laid-out links and joins them (the wire's
    // set-up already ran the first frame).
    for (int i = wire ? 1 : 0; i < 2; ++i) engine.frame(kFrame);
    const rc::PhysicsWorld* physics = engine.service<rc::PhysicsWorld>();
    BareSteps bare;
    bare.fixed = engine.project().fixedStep;
    bare.scene.setIterations(engine.project().velocityIterations, engine.project().positionIterations);
    const rc::bench::PairRules rules = bench::pairRulesOf(engine);
    const int skippedJoints = bare.scene.copyFrom(physics->box2dWorld(), &rules);
    auto both = [&] {
      engine.frame(kFrame);
      bare.scene.takeMoves(physics->box2dWorld());
      bare.frame();
    };
    for (int i = 0; i < 120; ++i) both();  // sagged and swinging
    bench::PairedFrames timed;
    timed.run(
        frames, [&] { engine.frame(kFrame); }, [&] { bare.scene.takeMoves(physics->box2dWorld()); },
        [&] { bare.frame(); });
    state.counters["game_med_us"] = timed.gameMedian();
    state.counters["bare_med_us"] = timed.bareMedian();
    state.counters["ratio_med"] = timed.ratioMedian();
    state.counters["ratio_p95"] = timed.ratioP95();
    state.counters["links"] = chain->linksCount();
    if (wire) state.counters["wire_points"] = kWirePoints;
    state.counters["contacts_game"] = contactsOf(physics->box2dWorld());
    state.counters["contacts_bare"] = contactsOf(bare.scene.world());
    state.counters["joints_game"] = physics->box2dWorld().GetJointCount();
    state.counters["joints_bare"] = bare.scene.jointCount();
    state.counters["joints_not_copied"] = skippedJoints;
  }
}

void BM_ChainAndWireFrameVsBareBox2D(benchmark::State& state) { pairedChainFrames(state, true); }
BENCHMARK(BM_ChainAndWireFrameVsBareBox2D)->Args({kLinks, 600})->Iterations(1)->Unit(benchmark::kMillisecond);

// Longer chains, alone: 200 and 1,000 links.
void BM_ChainFrameVsBareBox2D(benchmark::State& state) { pairedChainFrames(state, false); }
BENCHMARK(BM_ChainFrameVsBareBox2D)->Args({200, 600})->Args({1000, 600})->Iterations(1)->Unit(benchmark::kMillisecond);

// The chain scene alone, one frame per iteration (the wire's share is the difference to the row above).
void BM_ChainSceneFrame(benchmark::State& state) {
  auto g = chainGame(false);
  Chain* chain = g->engine->findObjectOfType<Chain>();
  if (chain->linksCount() != kLinks) state.SkipWithError("the layout did not make 100 links");
  for (int i = 0; i < 120; ++i) g->engine->frame(kFrame);  // sagged and swinging
  for (auto _ : state) g->engine->frame(kFrame);
  state.counters["links"] = chain->linksCount();
}
BENCHMARK(BM_ChainSceneFrame)->Unit(benchmark::kMicrosecond);

// A swipe straight down across the chain's middle: pointer down above it, one frame; moved below it (the
// stroke's ray meets the chain: one link cut), one frame; up, one frame.
void BM_ChainSwipeCut(benchmark::State& state) {
  int cut = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = chainGame(false);
    for (int i = 0; i < 30; ++i) g->engine->frame(kFrame);
    Chain* chain = g->engine->findObjectOfType<Chain>();
    rc::Input& in = g->engine->input();
    state.ResumeTiming();
    in.pointerDown({640 + 72 * 0.1f, 360 + 72 * 4.9f});  // world (0.1, 4.9): 72 px a unit, origin centred
    g->engine->frame(kFrame);
    in.pointerMove({640 + 72 * 0.1f, 360 + 72 * -4.9f});
    g->engine->frame(kFrame);
    in.pointerUp({640 + 72 * 0.1f, 360 + 72 * -4.9f});
    g->engine->frame(kFrame);
    state.PauseTiming();
    cut = 0;
    for (const LinkInfo& l : chain->links) cut += l.hingleJoint_1->enabled() ? 0 : 1;
    if (cut != 1) state.SkipWithError("the swipe did not cut exactly one link");
    g.reset();
    state.ResumeTiming();
  }
  state.counters["cut"] = cut;
}
BENCHMARK(BM_ChainSwipeCut)->Unit(benchmark::kMicrosecond);

}  // namespace
