// PhysicsWorld: contact recording inside Box2D's step and their dispatch to components after it.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/HingeJoint.h"

namespace rc {

// Keeps a count of touching shapes per collider pair and queues one begin event when that count
// leaves zero. The contact data is copied into the event because dispatch happens later, when
// Box2D may have changed or freed the contact.
void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = colliderOf(fa);
  Collider* b = colliderOf(fb);
  if (!a || !b) return;
  // A missing key starts at 0. If a two-shape collider lands on a box, the first shape makes the
  // count 1 and queues an event, and the second makes it 2 and returns.
  if (++pairs[pairKey(a->id_, b->id_)] != 1) return;  // another shape of the same pair already touches
  Event e;
  e.begin = true;
  e.trigger = fa->IsSensor() || fb->IsSensor();
  e.a = a;
  e.b = b;
  e.bodyA = a->attached_;
  e.bodyB = b->attached_;
  if (!e.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount; ++i) e.points[i] = fromB2(wm.points[i]);
    e.normal = fromB2(wm.normal);
    if (e.pointCount > 0) {
      b2Vec2 p = wm.points[0];
      // Velocity of B relative to A at the first point, so spin counts too; deliver flips the sign
      // for side B.
      e.velocityAB = fromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                            fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
    }
  }
  events.push_back(e);
}

// Mirror of BeginContact: only the last shape to part, taking the count from 1 to 0, queues the
// end event.
void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = colliderOf(fa);
  Collider* b = colliderOf(fb);
  if (!a || !b) return;
  auto it = pairs.find(pairKey(a->id_, b->id_));
  // purge may already have dropped the pair, and then no end event is due.
  if (it == pairs.end()) return;
  if (--it->second > 0) return;
  pairs.erase(it);
  Event e;
  e.begin = false;
  e.trigger = fa->IsSensor() || fb->IsSensor();
  e.a = a;
  e.b = b;
  e.bodyA = a->attached_;
  e.bodyB = b->attached_;
  events.push_back(e);
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider* a = colliderOf(fa);
  const Collider* b = colliderOf(fb);
  if (!a || !b) return true;
  // Applies when exactly one side is ground-only: it then meets static bodies alone. Two
  // ground-only colliders go straight to the layer check.
  if (a->groundOnly() != b->groundOnly()) {
    const b2Fixture* other = a->groundOnly() ? fb : fa;
    if (other->GetBody()->GetType() != b2_staticBody) return false;
  }
  return engine.project().collides(a->object().layer(), b->object().layer());
}

void PhysicsWorld::Impl::flush() {
  // A refused flush loses nothing: the events stay queued for the running loop or a later flush.
  if (stepping || dispatching || quiet) return;
  // Every hook is guarded; the scope still ends the dispatch if anything else escapes, so later steps dispatch.
  struct Dispatching {
    Impl& w;
    explicit Dispatching(Impl& impl) : w(impl) { w.dispatching = true; }
    ~Dispatching() {
      w.events.clear();
      w.dispatchIndex = 0;
      w.dispatching = false;
    }
  } scope(*this);
  // Handlers may queue more events (a collider disabled in a handler ends its contacts): the loop reaches them.
  for (dispatchIndex = 0; dispatchIndex < events.size(); ++dispatchIndex) {
    // A copy, since a handler that queues events can make the vector reallocate and leave a
    // reference dangling.
    Event e = events[dispatchIndex];
    dispatch(e);
  }
}

void PhysicsWorld::Impl::purge(const Collider& c) {
  // During dispatch, entries up to the current one stay so that dispatchIndex remains valid: at
  // index 3, erasing starts at 4.
  size_t keepFrom = dispatching ? dispatchIndex + 1 : 0;
  auto first = events.begin() + static_cast<std::ptrdiff_t>(std::min(keepFrom, events.size()));
  events.erase(std::remove_if(first, events.end(), [&](const Event& e) { return e.a == &c || e.b == &c; }),
               events.end());
  for (auto it = pairs.begin(); it != pairs.end();) {
    // The key holds one id in each 32-bit half, so both halves are compared.
    uint32_t lo = uint32_t(it->first), hi = uint32_t(it->first >> 32);
    if (lo == c.id_ || hi == c.id_) it = pairs.erase(it);
    else ++it;
  }
}

void PhysicsWorld::Impl::removeBodyQuietly(Body& b) {
  // A counter, so quiet sections can nest; flush does nothing until it is back to 0.
  ++quiet;
  removeBody(b);
  --quiet;
  events.erase(
      std::remove_if(events.begin(), events.end(), [&](const Event& e) { return e.bodyA == &b || e.bodyB == &b; }),
      events.end());
}

void PhysicsWorld::Impl::detachColliderQuietly(Collider& c) {
  ++quiet;
  detachCollider(c);
  --quiet;
  // Purging comes after the detachment so that end events queued by it are removed too.
  purge(c);
}

void PhysicsWorld::Impl::dispatch(const Event& e) {
  deliver(e, true);
  deliver(e, false);
}

void PhysicsWorld::Impl::deliver(const Event& e, bool sideA) {
  Collider* self = sideA ? e.a : e.b;
  Collider* other = sideA ? e.b : e.a;
  Body* selfBody = sideA ? e.bodyA : e.bodyB;
  Body* otherBody = sideA ? e.bodyB : e.bodyA;

  SceneObject* targets[2] = {&self->object(), selfBody ? &selfBody->object() : nullptr};
  // When collider and body share an object, its components must hear the event once.
  if (targets[1] == targets[0]) targets[1] = nullptr;

  Contact contact;
  if (!e.trigger) {
    contact.collider = other;
    contact.object = &other->object();
    contact.body = otherBody;
    contact.bodyObject = otherBody ? &otherBody->object() : &other->object();
    contact.ownCollider = self;
    contact.pointCount = e.pointCount;
    for (int i = 0; i < e.pointCount; ++i) contact.points[i] = e.points[i];
    // Box2D's normal points from A to B. Each side gets it pointing from the other collider
    // towards itself: (0, 1) becomes (0, -1) for A and stays as it is for B.
    contact.normal = sideA ? -e.normal : e.normal;
    contact.relativeVelocity = sideA ? e.velocityAB : -e.velocityAB;
  }

  for (SceneObject* target : targets) {
    if (!target || !target->live() || !target->activeInHierarchy()) continue;
    // Copy first: a handler may add components to this object.
    recipients.clear();
    // This list is shared by all deliveries; flush refuses to nest, so a flush from a handler
    // cannot clear it mid-loop.
    for (auto& c : target->components()) recipients.emplace_back(c.get(), c->lifetime().watch());
    for (auto& [c, life] : recipients) {
      // The watch is tested first because an expired component must not be dereferenced. Activity
      // is tested again since an earlier handler may have switched the object off.
      if (life.expired() || c->destroyed() || !target->activeInHierarchy()) continue;
      Component* r = c;
      if (e.trigger) {
        if (e.begin) HookGuard::run(r, "onTriggerEnter", [&] { r->onTriggerEnter(*other); });
        else HookGuard::run(r, "onTriggerExit", [&] { r->onTriggerExit(*other); });
      } else {
        if (e.begin) HookGuard::run(r, "onCollisionEnter", [&] { r->onCollisionEnter(contact); });
        else HookGuard::run(r, "onCollisionExit", [&] { r->onCollisionExit(contact); });
      }
    }
  }
}

}  // namespace rc
