// Level objects: a frame of a crowded level (posed ragdolls, walkers on their platforms, resting barrels and
// burning bombs, from the project's templates), and a chain of barrels going off one after another.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "bench/BenchGame.h"
#include "game/objects/newexplosion.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// The crowded level and the chain run in a fresh game each.
using World = BenchGame;

std::string copyAt(const char* tmpl, float x, float y) {
  return std::string(R"({"template":")") + tmpl + R"(","position":[)" + std::to_string(x) + "," + std::to_string(y) +
         ",0]},";
}

// n columns, each: a ledge with a walker, a posed ragdoll, a barrel and a burning bomb (fuse long enough).
std::string crowdedLevel(int n) {
  std::string s =
      R"({"objects":[{"name":"Manager","components":[{"type":"GameManager","BloodEffect":"@BloodEffect"}]},)";
  for (int i = 0; i < n; ++i) {
    float x = i * 8.0f;
    s += R"({"name":"Ledge","position":[)" + std::to_string(x) +
         R"(,-1,0],"components":[{"type":"BoxCollider","size":[7,0.5]}]},)";
    s += copyAt("WalkingStickman", x - 2, 0.25f);
    s += copyAt("RagdollStickman", x + 1, 0.35f);
    s += copyAt("Barrel", x + 2.5f, -0.1f);
    s += R"({"template":"TimedBomb","position":[)" + std::to_string(x - 0.5f) +
         R"(,-0.3,0],"fields":{"Jov_ParentBomb.starttime":true,"Jov_ParentBomb.TimeToExplode":100000}},)";
  }
  s.back() = ']';
  return s + "}";
}

void BM_CrowdedLevelFrame(benchmark::State& state) {
  World w;
  w.engine->loadSceneFromText(crowdedLevel(static_cast<int>(state.range(0))), "Crowded");
  for (int i = 0; i < 120; ++i) w.engine->frame(1.0f / 60);  // settled: walkers walking, bombs resting
  for (auto _ : state) w.engine->frame(1.0f / 60);
  state.counters["objects"] = static_cast<double>(state.range(0) * 5);
}
BENCHMARK(BM_CrowdedLevelFrame)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// A row of n barrels, each in the next one's blast: the time to set off the first and run until the last went
// off (each link takes a physics step).
void BM_BarrelChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string s =
      R"({"objects":[{"name":"Floor","position":[0,-1,0],"components":[{"type":"BoxCollider","size":[400,1]}]},)";
  for (int i = 0; i < n; ++i) s += copyAt("Barrel", i * 1.8f, 0.15f);
  s.back() = ']';
  s += "}";
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    World& w = *world;
    w.engine->loadSceneFromText(s, "Chain");
    w.engine->frame(1.0f / 60);
    auto barrels = w.engine->findObjectsOfType<newexplosion>();
    rc::SceneObject& last = barrels.back()->object();
    state.ResumeTiming();
    barrels.front()->Explode();
    frames = 0;
    while (last.child(0)->activeSelf() && frames < 10 * n + 60) {
      w.engine->frame(1.0f / 60);
      ++frames;
    }
    state.PauseTiming();
    if (last.child(0)->activeSelf()) state.SkipWithError("the chain did not reach the last barrel");
    world.reset();  // tearing the world down is not part of the chain
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_BarrelChain)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
