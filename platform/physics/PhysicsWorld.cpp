// PhysicsWorld: the service face (construction, gravity, the fixed step). The rest of the world lives in
// PhysicsBodies.cpp, PhysicsColliders.cpp, PhysicsJoints.cpp, PhysicsContacts.cpp and PhysicsQueries.cpp.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/EngineAccess.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/HingeJoint.h"

namespace rc {

// Flattens a 3D placement onto the plane Box2D works in: z, scale and any tilt out of the plane
// are dropped, and the z angle becomes radians, so 90 degrees turns into about 1.571.
b2Transform planeTransform(const Placement& placement) {
  Vec3 p = placement.position();
  return b2Transform(b2Vec2(p.x, p.y), b2Rot(placement.rotation().zDegrees() * kDegToRad));
}

// ---------------------------------------------------------------------------------------------------------
// Impl
// ---------------------------------------------------------------------------------------------------------
PhysicsWorld::Impl::Impl(PhysicsWorld& o, Engine& e) : owner(o), engine(e) {
  makeWorld();
  syncedStamp = EngineAccess::currentStamp(e);
  pairs.reserve(256);  // buckets for the touching pairs of a busy level, so a pile-up does not rehash mid-step
}

void PhysicsWorld::Impl::makeWorld() {
  world = std::make_unique<b2World>(toB2(engine.project().gravity));
  world->SetContactListener(this);
  world->SetContactFilter(this);
  b2BodyDef def;
  ground = world->CreateBody(&def);
  used = false;
}

// Box2D numbers the broad-phase proxies from a free list that keeps the order of earlier removals, and that
// order decides the order contacts are made and solved in. A world that held a level and was emptied (the
// level unloaded) would play the next level differently from a world just made; a fresh b2World for the
// first body after emptiness makes every load of a scene play the same, whatever was played before.
void PhysicsWorld::Impl::renewIfEmptied() {
  if (!used) {
    used = true;
    return;
  }
  if (world->GetBodyCount() != 1 || world->GetJointCount() != 0 || ground->GetFixtureList() || world->IsLocked())
    return;
  makeWorld();
  used = true;
}

PhysicsWorld::Impl::~Impl() {
  // Components outlive no engine, but a world torn down first must leave them without dangling handles.
  for (Body* b : bodies) {
    b->body_ = nullptr;
    b->world_ = nullptr;
    b->colliders_.clear();
    b->joints_.clear();
  }
  for (Collider* c : detached) c->world_ = nullptr;
  world->SetContactListener(nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld
// ---------------------------------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this, engine)) {
  engine.layerChanged.connect(this, [](SceneObject& o) {
    for (Collider* c : o.getComponents<Collider>())
      for (b2Fixture* f : c->fixtures_) f->Refilter();
  });
}

// The handler captures this, so it must not outlive the world.
PhysicsWorld::~PhysicsWorld() { engine_.layerChanged.disconnect(this); }

PhysicsWorld* PhysicsWorld::of(Engine& engine) { return engine.service<PhysicsWorld>(); }

Vec2 PhysicsWorld::gravity() const { return engine_.project().gravity; }
void PhysicsWorld::setGravity(Vec2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  engine_.project().gravity = g;
  impl_->world->SetGravity(toB2(g));
}

void PhysicsWorld::syncTransforms() { impl_->push(); }

void PhysicsWorld::forEachAwakeDynamicBody(FunctionRef<void(const Body&)> visit) const {
  // Walks the live list, so visit must not add or remove bodies. Each entry is expected to have
  // its Box2D body.
  for (const Body* b : impl_->bodies) {
    const b2Body* bb = b->body_;
    if (bb->GetType() != b2_dynamicBody || !bb->IsAwake() || b->object().pendingDestroy()) continue;
    visit(*b);
  }
}

int PhysicsWorld::bodyCount() const { return impl_->world->GetBodyCount() - 1; }  // less the ground
int PhysicsWorld::contactCount() const { return static_cast<int>(impl_->pairs.size()); }

const b2World& PhysicsWorld::box2dWorld() const { return *impl_->world; }

void PhysicsWorld::fixedStep(Engine&, float step) {
  const auto started = stepTiming_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  Impl& w = *impl_;
  Vec2 g = engine_.project().gravity;
  if (!(fromB2(w.world->GetGravity()) == g)) w.world->SetGravity(toB2(g));
  w.push();
  w.buildPendingJoints();
  if (step > 0 && std::isfinite(step)) {
    struct Stepping {  // Box2D's callbacks only record; nothing in them calls game code
      bool& flag;
      explicit Stepping(bool& f) : flag(f) { flag = true; }
      ~Stepping() { flag = false; }
    } scope(w.stepping);
    w.world->Step(step, engine_.project().velocityIterations, engine_.project().positionIterations);
  }
  w.writeBack();
  w.flush();
  if (!stepTiming_) return;
  lastStepSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  worstStepSeconds_ = std::max(worstStepSeconds_, lastStepSeconds_);
}

}  // namespace rc
