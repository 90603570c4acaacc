// Our physics layer against bare Box2D on the same scenes, stepped alternately in one run: 100 ragdolls of
// 11 bodies hinged together on the ground, and 2,000 circles in a box. Reports the per-step cost of each
// and their ratio (counters ours_ms, bare_ms, ratio). No contact handler does any work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/PhysicsBareBox2D.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"

namespace rc::bench {
namespace {

// Seconds per step for both sides; 500 steps cover 10 simulated seconds.
constexpr float kStep = 0.02f;

// Builds the same layouts as BareScene, but from scene objects and components. Positions, sizes,
// masses and hinges must stay equal to the bare build's, or the ratio compares different work.
class OurScene {
public:
  OurScene() {
    EngineConfig config;
    config.assetDir = RICOCHET_SOURCE_DIR "/assets";
    config.loadProject = false;
    engine_ = std::make_unique<Engine>(config);
    // The engine takes ownership of the world; physics_ is a borrowed pointer, valid as long as
    // engine_ lives.
    physics_ = &engine_->addService(std::make_unique<PhysicsWorld>(*engine_));
    engine_->loadSceneFromText(R"({"objects":[]})", "bench");
  }
  ~OurScene() { engine_.reset(); }

  // Takes the full size where the bare builder takes half extents: {20, 1} here is 10, 0.5 there.
  void staticBox(Vec2 c, Vec2 size) {
    SceneObject& o = engine_->createObject("Wall");
    o.placement().setPosition(Vec3(c));
    o.addComponent<BoxCollider>().setSize(size);
  }

  void buildRagdolls() {
    staticBox({6, -0.5f}, {20, 1});
    for (int r = 0; r < kRagdollRows; ++r)
      for (int c = 0; c < kRagdollColumns; ++c) {
        Vec2 origin{c * kRagdollSpacingX, 1.5f + r * kRagdollSpacingY};
        SceneObject& root = engine_->createObject("Ragdoll");
        root.placement().setPosition(Vec3(origin));
        Body* parts[kRagdollParts];
        for (int i = 0; i < kRagdollParts; ++i) {
          const RagdollPart& p = kRagdoll[i];
          SceneObject& o = engine_->createObject("EnemyPart", &root);
          o.placement().setPosition(Vec3(origin + Vec2{p.cx, p.cy}));
          // Kept by part index so that a later part can hinge to its parent, which the table lists
          // first.
          parts[i] = &o.addComponent<Body>();
          // The same masses as the baseline's density 1, so both simulate the same scene.
          parts[i]->setMass(p.hy > 0 ? 4 * p.hx * p.hy : kPi * p.hx * p.hx);
          if (p.hy > 0) o.addComponent<BoxCollider>().setSize({2 * p.hx, 2 * p.hy});
          else o.addComponent<CircleCollider>().setRadius(p.hx);
          if (p.parent >= 0) {
            auto& j = o.addComponent<HingeJoint>();
            // The table gives anchors from the ragdoll's origin, but the hinge wants them from the
            // part's own centre. For a left lower arm that is (-0.28 + 0.28, -0.025 + 0.19) = (0,
            // 0.165).
            j.setAnchor({p.ax - p.cx, p.ay - p.cy});
            j.setConnectedBody(parts[p.parent]);
          }
        }
      }
  }

  void buildCircles() {
    staticBox({0, -0.5f}, {42, 1});
    staticBox({-20.5f, 20}, {1, 40});
    staticBox({20.5f, 20}, {1, 40});
    for (int r = 0; r < kCircleRows; ++r)
      for (int c = 0; c < kCircleColumns; ++c) {
        SceneObject& o = engine_->createObject("Ball");
        o.placement().setPosition({-15.6f + c * kCircleSpacing, 1 + r * kCircleSpacing, 0});
        // The area of the circle, about 0.196, which is the mass density 1 gives the bare one.
        o.addComponent<Body>().setMass(kPi * kCircleRadius * kCircleRadius);
        o.addComponent<CircleCollider>().setRadius(kCircleRadius);
      }
  }

  // Calls the physics service directly, so the rest of an engine frame stays out of the timing.
  void step() { physics_->fixedStep(*engine_, kStep); }
  int bodyCount() const { return physics_->bodyCount(); }

private:
  std::unique_ptr<Engine> engine_;
  PhysicsWorld* physics_ = nullptr;
};

// Both scenes are built before the loop, so setup is not timed. The benchmark's own time covers
// the two steps together; the counters separate them.
template <class Build>
void compare(benchmark::State& state, Build build) {
  OurScene ours;
  BareScene bare;
  build(ours, bare);
  using Clock = std::chrono::steady_clock;
  double oursTime = 0, bareTime = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    // Alternate, so both see the same machine load; each scene evolves the same way in both.
    auto t0 = Clock::now();
    ours.step();
    auto t1 = Clock::now();
    bare.step(kStep);
    auto t2 = Clock::now();
    oursTime += std::chrono::duration<double>(t1 - t0).count();
    bareTime += std::chrono::duration<double>(t2 - t1).count();
    ++steps;
  }
  state.counters["bodies"] = ours.bodyCount();
  // Total seconds become milliseconds per step: 1.5 s over 500 steps gives 3. The division needs
  // at least one step, which the fixed iteration counts below provide.
  state.counters["ours_ms"] = oursTime / steps * 1e3;
  state.counters["bare_ms"] = bareTime / steps * 1e3;
  state.counters["ratio"] = bareTime > 0 ? oursTime / bareTime : 0;
}

void BM_PhysicsRagdolls(benchmark::State& state) {
  compare(state, [](OurScene& o, BareScene& b) {
    o.buildRagdolls();
    b.buildRagdolls();
  });
}
// The count is fixed because the cost changes as the ragdolls fall and settle; a count chosen by
// the library would average over a different stretch of the motion on each run.
BENCHMARK(BM_PhysicsRagdolls)->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_PhysicsCircles(benchmark::State& state) {
  compare(state, [](OurScene& o, BareScene& b) {
    o.buildCircles();
    b.buildCircles();
  });
}
// Fixed for the same reason: the grid starts in the air and only later becomes a pile full of
// contacts.
BENCHMARK(BM_PhysicsCircles)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rc::bench
