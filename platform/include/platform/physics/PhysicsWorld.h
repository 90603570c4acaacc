#pragma once
// PhysicsWorld: the 2D simulation (Box2D 2.4) and the queries, as an engine service. One per Engine,
// installed by installPlatformServices; find it with PhysicsWorld::of(engine).
//
// Each fixed step (Engine::frame, after every fixedUpdate) it: pushes placements moved by code since the last
// step to their bodies and colliders, rebuilds changed joints, steps Box2D, writes the moved bodies' poses
// back to their placements (parents before children), then dispatches the contacts of the step.
//
// Contacts. Box2D reports begin/end while it steps, when its world is locked; those reports are only queued
// there and dispatched after the step, so handlers may create, destroy, enable and disable freely. A contact
// between two colliders begins once however many of their shapes touch. A non-trigger pair calls
// onCollisionEnter/Exit(const Contact&), a pair with a trigger calls onTriggerEnter/Exit(Collider& other), on
// the components of both colliders' objects and of their bodies' objects (each object once), if the object is
// active and the component not destroyed (a disabled component still hears them, so it can enable itself). Ends caused outside a step (a collider disabled or rebuilt, an object
// deactivated or destroyed, a body's type changed, a touching pair changing kind because a trigger flag flipped)
// are dispatched right away — or, from inside a handler, after the handlers already queued — so every enter
// gets its exit.
//
// Layers. A pair collides when the project's collision matrix says their objects' layers do; changing an
// object's layer re-filters its colliders. Box2D makes no contact between two bodies neither of which is
// dynamic (kinematic–static, kinematic–kinematic, triggers too): see docs/physics.md.
//
// Queries see the bodies where the last step (or code since) put them, and every enabled collider. They take a
// layer mask (bit i = layer i) and hit triggers unless told not to. Main thread only.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/FunctionRef.h"
#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/physics/Ray3.h"
#include "platform/physics/RaycastHit.h"

class b2World;

namespace rc {

class Body;
class BoxCollider3D;
class Collider;
class Engine;
class HingeJoint;
class TypeRegistry;

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer but 2 ("Ignore Raycast"): what a query uses when the caller names no mask.
constexpr uint32_t kDefaultQueryLayers = kAllLayers & ~(1u << 2);
constexpr float kQueryInfinity = 100000.0f;  // world units: "no limit" for cast distances

struct QueryOptions {
  uint32_t layerMask = kDefaultQueryLayers;
  bool hitTriggers = true;
};

class PhysicsWorld : public Service {
public:
  // Reads gravity from engine.project(); listens to engine.layerChanged.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* of(Engine& engine);

  Engine& engine() const { return engine_; }
  Vec2 gravity() const;
  void setGravity(Vec2 gravity);  // units/s²

  // --- queries ---
  // The first collider along the segment origin → origin + direction·distance. A collider that contains the
  // origin is not reported. `direction` need not be unit; a zero direction finds nothing.
  RaycastHit raycast(Vec2 origin, Vec2 direction, float distance = kQueryInfinity, QueryOptions options = {});
  // The first collider met by a circle swept from `origin` along `direction` over `distance`. Distance 0 is an
  // overlap probe: the first collider overlapping the circle (the one reaching deepest toward its centre),
  // with distance 0, the nearest point of that collider and a normal from it toward the centre.
  RaycastHit circleCast(Vec2 origin, float radius, Vec2 direction, float distance, QueryOptions options = {});
  // Colliders overlapping the circle: the first (as circleCast at distance 0), or all in creation order.
  Collider* overlapCircle(Vec2 center, float radius, QueryOptions options = {});
  std::vector<Collider*> overlapCircleAll(Vec2 center, float radius, QueryOptions options = {});
  // The nearest enabled BoxCollider3D hit by the ray within maxDistance, whose object's layer is in the mask.
  // A box that contains the origin is not reported.
  bool raycast3D(const Ray3& ray, RaycastHit3D& hit, float maxDistance = kQueryInfinity,
                 uint32_t layerMask = kAllLayers) const;

  // Pushes placements moved by code to their bodies now (queries and each step do this themselves).
  void syncTransforms();

  // Calls `visit` for each awake dynamic body of a live object (none being destroyed), in hierarchy order:
  // the cheap way to ask each frame whether anything still moves. `visit` must not add or remove bodies.
  void forEachAwakeDynamicBody(FunctionRef<void(const Body&)> visit) const;

  // --- diagnostics ---
  int bodyCount() const;     // Box2D bodies, including the static ones of body-less colliders
  int contactCount() const;  // touching collider pairs
  // Wall time (seconds) of the last fixed step (placements pushed, Box2D's step, poses written back, contacts
  // dispatched), and the longest since the world was made or resetWorstStep. Timed only while step timing is
  // on (off unless asked for: two clock reads a step that a player's game has no use for); 0 until then.
  void setStepTiming(bool on) { stepTiming_ = on; }
  double lastStepSeconds() const { return lastStepSeconds_; }
  double worstStepSeconds() const { return worstStepSeconds_; }
  void resetWorstStep() { worstStepSeconds_ = 0; }
  // The Box2D world, read only: for benchmarks that build the same bodies on bare Box2D. Never step or change it.
  const b2World& box2dWorld() const;

  // --- Service ---
  void fixedStep(Engine& engine, float step) override;

  struct Impl;  // Box2D side; defined in PhysicsWorldImpl.h
  Impl& impl() { return *impl_; }

private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  bool stepTiming_ = false;
  double lastStepSeconds_ = 0;
  double worstStepSeconds_ = 0;
};

// Registers the physics component types (Body, the colliders, HingeJoint, BoxCollider3D).
void registerPhysicsTypes(TypeRegistry& types);

}  // namespace rc
