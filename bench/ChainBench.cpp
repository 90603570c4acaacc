// The link chain: one frame of a scene with a 100-link chain hanging between two anchors, beside bare Box2D
// stepping the same bodies and joints, and a swipe cut across the chain.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "game/objects/Chain.h"
#include "platform/core/Engine.h"
#include "platform/physics/HingeJoint.h"

namespace {

constexpr int kLinks = 100;
constexpr float kLinkLength = 0.4f;  // the shipped link templates
constexpr float kLinkThickness = 0.12f;
constexpr float kSpan = kLinks * kLinkLength + 0.1f;  // A to B: exactly kLinks parts fit
constexpr float kFrame = 1.0f / 60;

// A camera, the swipe cutter, the two anchors and a chain of the shipped templates between them, laid out.
std::unique_ptr<BenchGame> chainGame() {
  auto g = std::make_unique<BenchGame>();
  std::string a = std::to_string(-kSpan / 2), b = std::to_string(kSpan / 2);
  g->engine->loadSceneFromText(
      R"({"objects":[{"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]},)"
      R"({"name":"Cutter","components":[{"type":"CutMouse"},{"type":"PolylineDrawer"}]},)"
      R"({"name":"A","id":"a","position":[)" + a + R"(,4]},{"name":"B","id":"b","position":[)" + b + R"(,4]},)"
      R"({"name":"Chain","components":[{"type":"Chain","A":"#a","B":"#b","chainMode":"Queue",)"
      R"("templatesList":["@ChainLinkIron","@ChainLinkGold"]}]}]})",
      "ChainBench");
  Chain* chain = g->engine->findObjectOfType<Chain>();
  chain->rebuildRope();
  chain->updateChainSettingsRB2D();
  return g;
}

void BM_ChainSceneFrame(benchmark::State& state) {
  auto g = chainGame();
  Chain* chain = g->engine->findObjectOfType<Chain>();
  if (chain->linksCount() != kLinks) state.SkipWithError("the layout did not make 100 links");
  for (int i = 0; i < 120; ++i) g->engine->frame(kFrame);  // sagged and swinging
  for (auto _ : state) g->engine->frame(kFrame);
  state.counters["links"] = chain->linksCount();
}
BENCHMARK(BM_ChainSceneFrame)->Unit(benchmark::kMicrosecond);

// The same chain straight on Box2D: 100 boxes of the links' size and mass, revolute joints end to end, the ends
// pinned to two static bodies; stepped 0.02 s whenever a 1/60 s frame fills the accumulator, as the engine does.
void BM_ChainBareBox2D(benchmark::State& state) {
  b2World world(b2Vec2(0, -9.81f));
  b2BodyDef anchorDef;
  anchorDef.position.Set(-kSpan / 2, 4);
  b2Body* a = world.CreateBody(&anchorDef);
  anchorDef.position.Set(kSpan / 2, 4);
  b2Body* b = world.CreateBody(&anchorDef);
  b2PolygonShape box;
  box.SetAsBox(kLinkLength / 2, kLinkThickness / 2);
  b2Body* prev = a;
  b2Vec2 prevAnchor(0, 0);
  for (int i = 0; i < kLinks; ++i) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position.Set(-kSpan / 2 + kLinkLength * (i + 0.5f), 4);
    d.angularDamping = 0.05f;
    b2Body* link = world.CreateBody(&d);
    b2FixtureDef f;
    f.shape = &box;
    f.friction = 0.4f;
    link->CreateFixture(&f);
    b2MassData m;
    link->GetMassData(&m);
    m.mass = 1;
    m.I = (kLinkLength * kLinkLength + kLinkThickness * kLinkThickness) / 12;
    m.center.SetZero();
    link->SetMassData(&m);
    b2RevoluteJointDef j;
    j.bodyA = link;
    j.bodyB = prev;
    j.localAnchorA.Set(-kLinkLength / 2, 0);
    j.localAnchorB = prevAnchor;
    world.CreateJoint(&j);
    prev = link;
    prevAnchor.Set(kLinkLength / 2, 0);
  }
  b2RevoluteJointDef last;
  last.bodyA = prev;
  last.bodyB = b;
  last.localAnchorA.Set(kLinkLength / 2, 0);
  last.localAnchorB.Set(0, 0);
  world.CreateJoint(&last);
  double accumulator = 0;
  auto frame = [&] {
    accumulator += kFrame;
    while (accumulator >= 0.02) {
      world.Step(0.02f, 8, 3);
      accumulator -= 0.02;
    }
  };
  for (int i = 0; i < 120; ++i) frame();
  for (auto _ : state) frame();
  state.counters["links"] = kLinks;
}
BENCHMARK(BM_ChainBareBox2D)->Unit(benchmark::kMicrosecond);

// A swipe straight down across the chain's middle: pointer down above it, one frame; moved below it (the
// stroke's ray meets the chain: one link cut), one frame; up, one frame.
void BM_ChainSwipeCut(benchmark::State& state) {
  int cut = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = chainGame();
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
