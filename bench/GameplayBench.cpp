// The gameplay core's per-frame cost headless: a level with the gun, the in-game UI and the sound holder, and n
// projectiles bouncing inside four walls (each runs its overlap probe every frame); and the cost of one shot,
// from the fire request to the projectile's copy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "game/core/BulletScript.h"
#include "game/core/GameManager.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"

namespace {

const char* kLevel = R"({"objects":[
  {"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]},
  {"name":"GameManager","components":[{"type":"GameManager","SoundTemplate":"@SoundHolder",
    "InGameUITemplate":"@InGameUI","levelData":"$LevelData","bullet":"@Laser","BoxDestroyEffecrt":"@BoxDestroyEffect",
    "BloodEffect":"@BloodEffect","currentShot":1000000}]},
  {"template":"Gun","position":[-7,-3,0],"fields":{"PlayerControl.timeBetweenBirdSpawn":0}},
  {"template":"ShootArea"},
  {"name":"Wall","position":[0,-5,0],"components":[{"type":"BoxCollider","size":[20,0.5],"bounciness":1}]},
  {"name":"Wall","position":[0,5,0],"components":[{"type":"BoxCollider","size":[20,0.5],"bounciness":1}]},
  {"name":"Wall","position":[-9,0,0],"components":[{"type":"BoxCollider","size":[0.5,10],"bounciness":1}]},
  {"name":"Wall","position":[9,0,0],"components":[{"type":"BoxCollider","size":[0.5,10],"bounciness":1}]},
  {"name":"Enemy","tag":"Enemy","position":[6,3,0]}]})";

struct Level : BenchGame {
  Level() {
    engine->loadSceneFromText(kLevel, "GameplayBench");
    engine->frame(1.0f / 60);
  }
  // A projectile that lives for good, flying diagonally.
  void addProjectile(int i) {
    GameManager* gm = engine->findObjectOfType<GameManager>();
    rc::SceneObject& shot = engine->copy(
        *gm->bullet.get(), rc::Vec3{-6.0f + 0.7f * (i % 16), -3.0f + 0.8f * (i / 16), 0}, rc::Quat::identity());
    shot.getComponent<BulletScript>()->deactivateTime = 1e9f;
    shot.getComponent<rc::Body>()->setVelocity(rc::Vec2{i % 2 ? 42.0f : -42.0f, 42.0f});
  }
};

void BM_GameplayFrame(benchmark::State& state) {
  Level level;
  for (int i = 0; i < state.range(0); ++i) level.addProjectile(i);
  for (auto _ : state) level.engine->frame(1.0f / 60);
  state.counters["projectiles"] = static_cast<double>(state.range(0));
  state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// One frame in which the gun fires; the projectile is destroyed again at once so the level stays the same.
void BM_GameplayShot(benchmark::State& state) {
  Level level;
  GameManager* gm = level.engine->findObjectOfType<GameManager>();
  for (auto _ : state) {
    gm->ShootLaser = true;
    level.engine->frame(1.0f / 60);
    for (rc::SceneObject* r : level.engine->roots())
      if (r->name() == "Laser") level.engine->destroy(*r);
  }
}
BENCHMARK(BM_GameplayShot)->Unit(benchmark::kMicrosecond);

}  // namespace
