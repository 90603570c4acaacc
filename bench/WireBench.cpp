// The charged wire: one frame of a scene holding a 32-point wire between two ports (a physics step with its
// relaxation of 30 sub-steps, the charge front moving, the cable drawn headless), against the same frame with
// the wire's object switched off.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchGame.h"
#include "game/objects/Rope.h"
#include "platform/core/Engine.h"

namespace {

std::string wireScene(int points) {
  return R"({"objects":[
    {"template":"WirePort","id":"a","position":[-6,2,0]},
    {"template":"WirePort","id":"b","position":[6,1,0]},
    {"template":"ChargedWire","name":"Wire","fields":{"Rope.startT":"#a","Rope.endT":"#b",
      "Rope.numPoints":)" +
         std::to_string(points) + R"(,"Rope.forceMin":400,"Rope.forceMax":400,
      "Rope.chargeTime":100000}}]})";
}

// range(0): points of the wire; range(1): 1 = the wire is on, 0 = its object is off (the frame without it).
void BM_WireFrame(benchmark::State& state) {
  BenchGame g;
  g.engine->loadSceneFromText(wireScene(static_cast<int>(state.range(0))), "Wire");
  g.engine->frame(0.02f);
  rc::SceneObject* wire = g.engine->find("Wire");
  if (!wire) {
    state.SkipWithError("no wire in the scene");
    return;
  }
  wire->getComponent<Rope>()->HasPower();  // the front moves (for a long time) on every frame
  if (state.range(1) == 0) wire->setActive(false);
  for (int i = 0; i < 50; ++i) g.engine->frame(0.02f);
  // One physics step per frame, as at 50 frames a second.
  for (auto _ : state) g.engine->frame(0.02f);
  state.counters["points"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WireFrame)->Args({32, 1})->Args({32, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
