#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace rc {

namespace {

Collider* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

uint64_t pairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A point Box2D can work with: finite and well inside float range.
bool sane(float x, float y) { return std::fabs(x) <= kMaxMagnitude && std::fabs(y) <= kMaxMagnitude; }
bool sane(Vec3 v) { return sane(v.x, v.y) && std::isfinite(v.z); }
bool sane(b2Vec2 v) { return sane(v.x, v.y); }

// Max stamp and depth of a placement chain in one walk (Placement::worldStamp plus the depth).
uint64_t chainStamp(const SceneObject& o, int& depth) {
  uint64_t s = 0;
  depth = 0;
  for (const SceneObject* p = &o; p; p = p->parent()) {
    s = std::max(s, p->placement().stamp());
    ++depth;
  }
  return s;
}

bool passes(const b2Fixture* f, const QueryOptions& o) {
  const Collider* c = colliderOf(f);
  if (!c) return false;
  if (f->IsSensor() && !o.hitTriggers) return false;
  return (o.layerMask >> (c->object().layer() & 31)) & 1u;
}

}  // namespace

b2Transform planeTransform(const Placement& placement) {
  Vec3 p = placement.position();
  return b2Transform(b2Vec2(p.x, p.y), b2Rot(placement.rotation().zDegrees() * kDegToRad));
}

// ---------------------------------------------------------------------------------------------------------
// Impl
// ---------------------------------------------------------------------------------------------------------
PhysicsWorld::Impl::Impl(PhysicsWorld& o, Engine& e)
    : owner(o), engine(e), world(toB2(e.project().gravity)) {
  world.SetContactListener(this);
  world.SetContactFilter(this);
  b2BodyDef def;
  ground = world.CreateBody(&def);
  syncedStamp = e.currentStamp();
}

PhysicsWorld::Impl::~Impl() {
  // Components outlive no engine, but a world torn down first must leave them without dangling handles.
  for (Body* b : bodies) { b->body_ = nullptr; b->world_ = nullptr; b->colliders_.clear(); b->joints_.clear(); }
  for (Collider* c : detached) c->world_ = nullptr;
  world.SetContactListener(nullptr);
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = colliderOf(fa);
  Collider* b = colliderOf(fb);
  if (!a || !b) return;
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
      e.velocityAB = fromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                            fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
    }
  }
  events.push_back(e);
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = colliderOf(fa);
  Collider* b = colliderOf(fb);
  if (!a || !b) return;
  auto it = pairs.find(pairKey(a->id_, b->id_));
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
  if (a->groundOnly() != b->groundOnly()) {
    const b2Fixture* other = a->groundOnly() ? fb : fa;
    if (other->GetBody()->GetType() != b2_staticBody) return false;
  }
  return engine.project().collides(a->object().layer(), b->object().layer());
}

void PhysicsWorld::Impl::flush() {
  if (stepping || dispatching || quiet) return;
  dispatching = true;
  // Handlers may queue more events (a collider disabled in a handler ends its contacts): the loop reaches them.
  for (dispatchIndex = 0; dispatchIndex < events.size(); ++dispatchIndex) {
    Event e = events[dispatchIndex];
    dispatch(e);
  }
  events.clear();
  dispatchIndex = 0;
  dispatching = false;
}

void PhysicsWorld::Impl::purge(const Collider& c) {
  size_t keepFrom = dispatching ? dispatchIndex + 1 : 0;
  auto first = events.begin() + static_cast<std::ptrdiff_t>(std::min(keepFrom, events.size()));
  events.erase(std::remove_if(first, events.end(), [&](const Event& e) { return e.a == &c || e.b == &c; }),
               events.end());
  for (auto it = pairs.begin(); it != pairs.end();) {
    uint32_t lo = uint32_t(it->first), hi = uint32_t(it->first >> 32);
    if (lo == c.id_ || hi == c.id_) it = pairs.erase(it);
    else ++it;
  }
}

void PhysicsWorld::Impl::removeBodyQuietly(Body& b) {
  ++quiet;
  removeBody(b);
  --quiet;
  events.erase(std::remove_if(events.begin(), events.end(),
                              [&](const Event& e) { return e.bodyA == &b || e.bodyB == &b; }),
               events.end());
}

void PhysicsWorld::Impl::detachColliderQuietly(Collider& c) {
  ++quiet;
  detachCollider(c);
  --quiet;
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
    contact.normal = sideA ? -e.normal : e.normal;
    contact.relativeVelocity = sideA ? e.velocityAB : -e.velocityAB;
  }

  for (SceneObject* target : targets) {
    if (!target || !target->live() || !target->activeInHierarchy()) continue;
    // Copy first: a handler may add components to this object.
    std::vector<std::pair<Component*, std::weak_ptr<char>>> recipients;
    recipients.reserve(target->components().size());
    for (auto& c : target->components()) recipients.emplace_back(c.get(), c->lifetime().watch());
    for (auto& [c, life] : recipients) {
      if (life.expired() || c->destroyed() || !target->activeInHierarchy()) continue;
      if (e.trigger) {
        if (e.begin) c->onTriggerEnter(*other);
        else c->onTriggerExit(*other);
      } else {
        if (e.begin) c->onCollisionEnter(contact);
        else c->onCollisionExit(contact);
      }
    }
  }
}

Body* PhysicsWorld::Impl::nearestBody(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* b = dynamic_cast<Body*>(comp.get()); b && b->body_ && !b->destroyed()) return b;
  return nullptr;
}

// --- bodies ---
void PhysicsWorld::Impl::addBody(Body& b) {
  if (b.body_) return;
  const Placement& pl = b.placement();
  b2Transform xf = planeTransform(pl);
  b2BodyDef d;
  d.type = b.type_ == BodyType::Dynamic ? b2_dynamicBody
                                       : (b.type_ == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody);
  if (sane(pl.position())) {
    d.position = xf.p;
    d.angle = xf.q.GetAngle();
  }
  d.linearVelocity = toB2(b.velocity_);
  d.angularVelocity = b.angularVelocity_ * kDegToRad;
  d.linearDamping = b.linearDrag_;
  d.angularDamping = b.angularDrag_;
  d.gravityScale = b.gravityScale_;
  d.bullet = b.bullet_;
  d.fixedRotation = b.fixedRotation_;
  d.enabled = b.simulated_;
  d.userData.pointer = reinterpret_cast<uintptr_t>(&b);
  b.body_ = world.CreateBody(&d);
  b.world_ = &owner;
  b.index_ = static_cast<int>(bodies.size());
  bodies.push_back(&b);
  chainStamp(b.object(), b.depth_);
  orderDirty = true;
  b.syncScale_ = pl.lossyScale();
  b.applyMass();

  // Colliders below that belonged to an ancestor body (or were static) now belong here.
  for (Collider* c : b.object().getComponentsInChildren<Collider>())
    if (c->inWorld() && c->attached_ != &b && nearestBody(*c) == &b) rebuildCollider(*c);
  // Joints on this object, and joints waiting for this body, get built at the next step.
  for (HingeJoint* j : b.object().getComponents<HingeJoint>())
    if (j->isActiveAndEnabled()) markJoint(*j);
  flush();
}

void PhysicsWorld::Impl::removeBody(Body& b) {
  if (!b.body_) return;
  for (HingeJoint* j : std::vector<HingeJoint*>(b.joints_)) {
    destroyJoint(*j);
    if (j->isActiveAndEnabled()) markJoint(*j);
  }
  std::vector<Collider*> cols = b.colliders_;
  for (Collider* c : cols) detachCollider(*c);
  world.DestroyBody(b.body_);
  b.body_ = nullptr;
  b.world_ = nullptr;
  if (b.index_ >= 0 && b.index_ < static_cast<int>(bodies.size()) && bodies[b.index_] == &b) {
    bodies[b.index_] = bodies.back();
    bodies[b.index_]->index_ = b.index_;
    bodies.pop_back();
    orderDirty = true;
  }
  b.index_ = -1;
  // Colliders that stay enabled fall back to an ancestor body or become static (not while objects are being
  // freed without their hooks: then nothing goes back into the world).
  if (!quiet)
    for (Collider* c : cols)
      if (c->isActiveAndEnabled() && !c->object().pendingDestroy()) attachCollider(*c);
  flush();
}

// --- colliders ---
namespace {

// Builds a collider's Box2D shapes on `target`, in the frame of `frameObject` (the body's object, or the
// collider's own for a static one). Degenerate shapes (a scale of zero) are skipped, never handed to Box2D.
class FixtureSink final : public ShapeSink {
public:
  FixtureSink(Collider& c, b2Body* target, const Placement& frame, Vec2 offset, bool sensor, float friction,
              float bounce)
      : c_(c), target_(target), pl_(c.placement()), frame_(planeTransform(frame)), offset_(offset) {
    def_.density = 0;  // Body::applyMass sets the mass data itself
    def_.isSensor = sensor;
    def_.friction = friction;
    def_.restitution = bounce;
    def_.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  }

  void circle(Vec2 center, float radius) override {
    Vec3 s = pl_.lossyScale();
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    b2Vec2 c = local(center);
    if (!(r > 1e-5f && r <= kMaxMagnitude) || !sane(c)) return skip();
    b2CircleShape shape;
    shape.m_p = c;
    shape.m_radius = r;
    add(shape);
  }

  void polygon(const Vec2* points, int count) override {
    std::vector<Vec2> pts;
    for (int i = 0; i < count; ++i) {
      b2Vec2 p = local(points[i]);
      if (!sane(p)) return skip();
      pts.push_back(fromB2(p));
    }
    std::vector<Vec2> hull = convexHull(pts);
    if (hull.size() < 3) return skip();
    b2Vec2 v[b2_maxPolygonVertices];
    int n = std::min<int>(static_cast<int>(hull.size()), b2_maxPolygonVertices);
    for (int i = 0; i < n; ++i) v[i] = toB2(hull[i]);
    b2PolygonShape shape;
    shape.Set(v, n);
    add(shape);
  }

  void segment(Vec2 a, Vec2 b) override {
    b2Vec2 la = local(a), lb = local(b);
    if (!sane(la) || !sane(lb) || !(b2DistanceSquared(la, lb) > b2_linearSlop * b2_linearSlop)) return skip();
    b2EdgeShape shape;
    shape.SetTwoSided(la, lb);
    add(shape);
  }

  // Gift wrapping with a weld tolerance above Box2D's own, so Box2D always accepts what comes out.
  static std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    const float weld = 4 * b2_linearSlop;
    std::vector<Vec2> unique;
    for (Vec2 p : pts) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
      bool dup = false;
      for (Vec2 q : unique) dup = dup || (p - q).lengthSquared() < weld * weld;
      if (!dup) unique.push_back(p);
    }
    if (unique.size() < 3) return {};
    size_t start = 0;
    for (size_t i = 1; i < unique.size(); ++i)
      if (unique[i].x > unique[start].x || (unique[i].x == unique[start].x && unique[i].y < unique[start].y))
        start = i;
    std::vector<Vec2> hull;
    size_t cur = start;
    for (size_t guard = 0; guard <= unique.size(); ++guard) {
      hull.push_back(unique[cur]);
      size_t next = (cur + 1) % unique.size();
      for (size_t j = 0; j < unique.size(); ++j) {
        if (j == cur) continue;
        Vec2 r = unique[next] - unique[cur], v = unique[j] - unique[cur];
        float cr = r.x * v.y - r.y * v.x;
        if (cr < 0 || (cr == 0 && v.lengthSquared() > r.lengthSquared())) next = j;
      }
      cur = next;
      if (cur == start) break;
    }
    // Drop nearly collinear vertices and require a real area.
    std::vector<Vec2> out;
    for (size_t i = 0; i < hull.size(); ++i) {
      Vec2 p = hull[(i + hull.size() - 1) % hull.size()], q = hull[i], r = hull[(i + 1) % hull.size()];
      Vec2 e1 = q - p, e2 = r - q;
      float cr = e1.x * e2.y - e1.y * e2.x;
      if (std::fabs(cr) > 1e-6f * std::max(1.0f, e1.length() * e2.length())) out.push_back(q);
    }
    if (out.size() < 3) return {};
    float area = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      Vec2 a = out[i], b = out[(i + 1) % out.size()];
      area += a.x * b.y - a.y * b.x;
    }
    if (std::fabs(area) * 0.5f < 1e-6f) return {};
    return out;
  }

  std::vector<b2Fixture*> fixtures;
  bool skipped = false;

private:
  b2Vec2 local(Vec2 p) const {
    Vec3 w = pl_.transformPoint(Vec3(p + offset_));
    return b2MulT(frame_, b2Vec2(w.x, w.y));
  }
  void add(const b2Shape& shape) {
    def_.shape = &shape;
    b2Fixture* f = target_->CreateFixture(&def_);
    fixtures.push_back(f);
    wakeAround(*f);
  }
  // Box2D updates no contact between two sleeping (or static) bodies, so a collider switched on beside bodies
  // at rest would never meet them: wake everything its new shape overlaps, and its own body.
  void wakeAround(b2Fixture& f) {
    if (!target_->IsEnabled()) return;  // no proxies, nothing to meet yet
    if (target_->GetType() != b2_staticBody) target_->SetAwake(true);
    struct Waker : b2QueryCallback {
      bool ReportFixture(b2Fixture* other) override {
        if (other->GetBody()->GetType() != b2_staticBody) other->GetBody()->SetAwake(true);
        return true;
      }
    } waker;
    for (int32 i = 0; i < f.GetShape()->GetChildCount(); ++i) target_->GetWorld()->QueryAABB(&waker, f.GetAABB(i));
  }
  void skip() { skipped = true; }

  Collider& c_;
  b2Body* target_;
  const Placement& pl_;
  b2Transform frame_;
  Vec2 offset_;
  b2FixtureDef def_;
};

void relativePose(const Collider& c, Vec3& pos, float& angle, Vec3& scale) {
  const Placement& pl = c.placement();
  scale = pl.lossyScale();
  if (Body* b = c.attachedBody()) {
    const Placement& bp = b->placement();
    pos = bp.inverseTransformPoint(pl.position());
    pos = Vec3::scale(pos, bp.lossyScale());
    angle = pl.rotation().zDegrees() - bp.rotation().zDegrees();
  } else {
    pos = {};
    angle = 0;
  }
}

}  // namespace

std::vector<Vec2> physicsConvexHull(const std::vector<Vec2>& points) { return FixtureSink::convexHull(points); }

void PhysicsWorld::Impl::attachCollider(Collider& c) {
  if (c.inWorld()) return;
  if (!c.id_) c.id_ = ++nextColliderId;
  c.world_ = &owner;
  Body* b = nearestBody(c);
  b2Body* target = nullptr;
  if (b) {
    target = b->body_;
    c.attached_ = b;
    b->colliders_.push_back(&c);
  } else {
    b2BodyDef d;
    d.type = b2_staticBody;
    if (sane(c.placement().position())) {
      b2Transform xf = planeTransform(c.placement());
      d.position = xf.p;
      d.angle = xf.q.GetAngle();
    }
    c.staticBody_ = world.CreateBody(&d);
    target = c.staticBody_;
  }
  FixtureSink sink(c, target, b ? b->placement() : c.placement(), c.offset_, c.isTrigger_, c.friction_,
                   c.bounciness_);
  c.makeShapes(sink);
  c.fixtures_ = std::move(sink.fixtures);
  if (sink.skipped && !c.warnedTooSmall_)
    Log::warning("physics: '" + c.object().name() + "' has a collider shape too small to simulate; skipped");
  c.warnedTooSmall_ = c.warnedTooSmall_ || sink.skipped;
  if (b) b->applyMass();
  if ((!b || &b->object() != &c.object()) && c.detachedIndex_ < 0) {
    c.detachedIndex_ = static_cast<int>(detached.size());
    detached.push_back(&c);
  }
  relativePose(c, c.relPos_, c.relAngle_, c.relScale_);
  c.relBodyObject_ = b ? &b->object() : nullptr;
}

void PhysicsWorld::Impl::detachCollider(Collider& c) {
  b2Body* target = c.attached_ ? c.attached_->body_ : c.staticBody_;
  if (target)
    for (b2Fixture* f : c.fixtures_) target->DestroyFixture(f);  // ends its contacts: EndContact queues exits
  c.fixtures_.clear();
  if (c.staticBody_) {
    world.DestroyBody(c.staticBody_);
    c.staticBody_ = nullptr;
  }
  if (Body* b = c.attached_) {
    std::erase(b->colliders_, &c);
    c.attached_ = nullptr;
    b->applyMass();
  }
  if (c.detachedIndex_ >= 0) {
    detached[c.detachedIndex_] = detached.back();
    detached[c.detachedIndex_]->detachedIndex_ = c.detachedIndex_;
    detached.pop_back();
    c.detachedIndex_ = -1;
  }
}

void PhysicsWorld::Impl::rebuildCollider(Collider& c) {
  detachCollider(c);
  if (c.isActiveAndEnabled()) attachCollider(c);
}

void PhysicsWorld::Impl::switchTrigger(Collider& c, bool trigger) {
  b2Body* target = c.attached_ ? c.attached_->body_ : c.staticBody_;
  if (!target || c.fixtures_.empty()) return;
  // One touching contact per other collider (an edge may touch with several shapes).
  std::vector<std::pair<Collider*, b2Contact*>> touching;
  for (b2ContactEdge* e = target->GetContactList(); e; e = e->next) {
    b2Contact* k = e->contact;
    if (!k->IsTouching()) continue;
    Collider* a = colliderOf(k->GetFixtureA());
    Collider* b = colliderOf(k->GetFixtureB());
    Collider* other = a == &c ? b : (b == &c ? a : nullptr);
    if (!other) continue;
    bool seen = false;
    for (auto& t : touching) seen = seen || t.first == other;
    if (!seen) touching.emplace_back(other, k);
  }
  for (b2Fixture* f : c.fixtures_) f->SetSensor(trigger);
  for (auto& [other, k] : touching) {
    bool wasTrigger = !trigger || other->isTrigger_;
    bool isTrigger = trigger || other->isTrigger_;
    if (wasTrigger == isTrigger) continue;  // still a trigger pair: nothing to tell
    Event end;
    end.begin = false;
    end.trigger = wasTrigger;
    end.a = &c;
    end.b = other;
    end.bodyA = c.attached_;
    end.bodyB = other->attached_;
    events.push_back(end);
    Event begin = end;
    begin.begin = true;
    begin.trigger = isTrigger;
    if (!isTrigger) {
      // Box2D keeps the contact touching across the switch and reports nothing: give the enter its points.
      b2Fixture* fa = k->GetFixtureA();
      b2Fixture* fb = k->GetFixtureB();
      b2Manifold m;
      k->Evaluate(&m, fa->GetBody()->GetTransform(), fb->GetBody()->GetTransform());
      b2WorldManifold wm;
      wm.Initialize(&m, fa->GetBody()->GetTransform(), fa->GetShape()->m_radius, fb->GetBody()->GetTransform(),
                    fb->GetShape()->m_radius);
      bool flip = colliderOf(fa) != &c;
      begin.pointCount = m.pointCount;
      for (int i = 0; i < m.pointCount; ++i) begin.points[i] = fromB2(wm.points[i]);
      begin.normal = flip ? -fromB2(wm.normal) : fromB2(wm.normal);
      if (m.pointCount > 0) {
        b2Body* own = flip ? fb->GetBody() : fa->GetBody();
        b2Body* oth = flip ? fa->GetBody() : fb->GetBody();
        begin.velocityAB = fromB2(oth->GetLinearVelocityFromWorldPoint(wm.points[0]) -
                                  own->GetLinearVelocityFromWorldPoint(wm.points[0]));
      }
    }
    events.push_back(begin);
  }
  if (c.attached_) c.attached_->applyMass();  // triggers weigh in only when nothing is solid
}

// --- joints ---
void PhysicsWorld::Impl::markJoint(HingeJoint& j) {
  if (j.dirty_) return;
  j.dirty_ = true;
  j.world_ = &owner;
  pendingJoints.push_back(&j);
}

void PhysicsWorld::Impl::destroyJoint(HingeJoint& j) {
  if (!j.joint_) return;
  world.DestroyJoint(j.joint_);
  j.joint_ = nullptr;
  if (j.jointBodyA_) std::erase(j.jointBodyA_->joints_, &j);
  if (j.jointBodyB_) std::erase(j.jointBodyB_->joints_, &j);
  j.jointBodyA_ = j.jointBodyB_ = nullptr;
}

void PhysicsWorld::Impl::buildPendingJoints() {
  if (pendingJoints.empty()) return;
  std::vector<HingeJoint*> list;
  list.swap(pendingJoints);
  for (HingeJoint* j : list) {
    j->dirty_ = false;
    destroyJoint(*j);
    if (!j->isActiveAndEnabled()) continue;
    Body* a = j->attachedBody();
    if (!a) {
      if (!j->warned_) Log::warning("physics: HingeJoint on '" + j->object().name() + "' has no Body; it holds nothing");
      j->warned_ = true;
      continue;
    }
    Body* c = j->connected_.get();
    if (j->hadConnected_ && !c) continue;  // its connected body is gone: the joint lets go
    if (!a->body_ || (c && !c->body_)) {   // a body is switched off for now: try again next step
      markJoint(*j);
      continue;
    }
    if (c == a) {
      if (!j->warned_) Log::warning("physics: HingeJoint on '" + j->object().name() + "' is connected to its own body");
      j->warned_ = true;
      continue;
    }
    const Placement& pa = a->placement();
    Vec3 worldA = pa.transformPoint(Vec3(j->anchor_));
    if (j->autoConfigure_) {
      j->connectedAnchor_ = c ? c->placement().inverseTransformPoint(worldA).xy() : worldA.xy();
    }
    Vec3 worldB = c ? c->placement().transformPoint(Vec3(j->connectedAnchor_)) : Vec3(j->connectedAnchor_);
    if (!sane(worldA) || !sane(worldB)) continue;
    b2Transform xa = planeTransform(pa);
    b2RevoluteJointDef d;
    d.bodyA = a->body_;
    d.bodyB = c ? c->body_ : ground;
    d.localAnchorA = b2MulT(xa, b2Vec2(worldA.x, worldA.y));
    if (c) {
      b2Transform xb = planeTransform(c->placement());
      d.localAnchorB = b2MulT(xb, b2Vec2(worldB.x, worldB.y));
      d.referenceAngle = xb.q.GetAngle() - xa.q.GetAngle();
    } else {
      d.localAnchorB = b2Vec2(worldB.x, worldB.y);
      d.referenceAngle = -xa.q.GetAngle();
    }
    d.collideConnected = j->enableCollision_;
    d.enableLimit = j->useLimits_;
    d.lowerAngle = std::min(j->lowerAngle_, j->upperAngle_) * kDegToRad;
    d.upperAngle = std::max(j->lowerAngle_, j->upperAngle_) * kDegToRad;
    d.enableMotor = j->useMotor_;
    d.motorSpeed = j->motorSpeed_ * kDegToRad;
    d.maxMotorTorque = std::max(0.0f, j->maxMotorTorque_);
    d.userData.pointer = reinterpret_cast<uintptr_t>(j);
    j->joint_ = world.CreateJoint(&d);
    j->jointBodyA_ = a;
    j->jointBodyB_ = c;
    a->joints_.push_back(j);
    if (c) c->joints_.push_back(j);
  }
}

// --- 3D boxes ---
void PhysicsWorld::Impl::addBox3D(BoxCollider3D& box) {
  if (std::find(boxes3D.begin(), boxes3D.end(), &box) == boxes3D.end()) boxes3D.push_back(&box);
  box.world_ = &owner;
}
void PhysicsWorld::Impl::removeBox3D(BoxCollider3D& box) { std::erase(boxes3D, &box); }

// --- placement ↔ body ---
void PhysicsWorld::Impl::push() {
  uint64_t now = engine.currentStamp();
  if (now == syncedStamp && !orderDirty) return;
  for (Body* b : bodies) {
    int depth = 0;
    uint64_t s = chainStamp(b->object(), depth);
    if (depth != b->depth_) { b->depth_ = depth; orderDirty = true; }
    if (s <= syncedStamp) continue;
    const Placement& pl = b->placement();
    Vec3 pos = pl.position();
    if (!sane(pos)) {
      if (!warnedBadPose) Log::warning("physics: '" + b->object().name() + "' has a non-finite position; not moved");
      warnedBadPose = true;
      continue;
    }
    b2Transform xf = planeTransform(pl);
    b->body_->SetTransform(xf.p, xf.q.GetAngle());
    if (b->type_ != BodyType::Static) b->body_->SetAwake(true);
    Vec3 scale = pl.lossyScale();
    if (!(scale == b->syncScale_)) {
      b->syncScale_ = scale;
      for (Collider* c : std::vector<Collider*>(b->colliders_)) rebuildCollider(*c);
    }
  }
  for (size_t i = 0; i < detached.size(); ++i) {
    Collider* c = detached[i];
    int depth = 0;
    if (chainStamp(c->object(), depth) <= syncedStamp) continue;
    Body* nb = nearestBody(*c);
    Vec3 pos, scale;
    float angle = 0;
    relativePose(*c, pos, angle, scale);
    bool sameFrame = nb == c->attached_ && (nb ? &nb->object() : nullptr) == c->relBodyObject_;
    bool sameShape = sameFrame && (Vec3::distance(pos, c->relPos_) < 1e-6f) && std::fabs(angle - c->relAngle_) < 1e-4f &&
                     scale == c->relScale_;
    if (!sameShape) {
      rebuildCollider(*c);  // may reorder `detached`: revisit this slot
      if (i < detached.size() && detached[i] != c) --i;
      continue;
    }
    if (c->staticBody_ && sane(c->placement().position())) {
      b2Transform xf = planeTransform(c->placement());
      c->staticBody_->SetTransform(xf.p, xf.q.GetAngle());
    }
  }
  syncedStamp = engine.currentStamp();
  if (orderDirty) {
    std::stable_sort(bodies.begin(), bodies.end(), [](const Body* x, const Body* y) { return x->depth_ < y->depth_; });
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->index_ = static_cast<int>(i);
    orderDirty = false;
  }
  flush();
}

void PhysicsWorld::Impl::writeBack() {
  for (Body* b : bodies) {
    b2Body* bb = b->body_;
    if (bb->GetType() == b2_staticBody || !bb->IsAwake() || !bb->IsEnabled()) continue;
    Placement& pl = b->placement();
    Vec3 p0 = pl.position();
    Quat r0 = pl.rotation();
    float a1 = bb->GetAngle() * kRadToDeg;
    // Only the angle about z is the body's; any tilt the object has about x or y is kept.
    Quat r1 = (Quat::fromZ(a1 - r0.zDegrees()) * r0).normalized();
    b2Vec2 p = bb->GetPosition();
    pl.setWorldPoseQuietly({p.x, p.y, p0.z}, r1);
  }
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld
// ---------------------------------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this, engine)) {
  engine.layerChanged.connect(this, [this](SceneObject& o) {
    for (Collider* c : o.getComponents<Collider>())
      for (b2Fixture* f : c->fixtures_) f->Refilter();
  });
}

PhysicsWorld::~PhysicsWorld() { engine_.layerChanged.disconnect(this); }

PhysicsWorld* PhysicsWorld::of(Engine& engine) { return engine.service<PhysicsWorld>(); }

Vec2 PhysicsWorld::gravity() const { return engine_.project().gravity; }
void PhysicsWorld::setGravity(Vec2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  engine_.project().gravity = g;
  impl_->world.SetGravity(toB2(g));
}

void PhysicsWorld::syncTransforms() { impl_->push(); }

int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount() - 1; }  // less the ground
int PhysicsWorld::contactCount() const { return static_cast<int>(impl_->pairs.size()); }

void PhysicsWorld::fixedStep(Engine&, float step) {
  Impl& w = *impl_;
  Vec2 g = engine_.project().gravity;
  if (!(fromB2(w.world.GetGravity()) == g)) w.world.SetGravity(toB2(g));
  w.push();
  w.buildPendingJoints();
  if (step > 0 && std::isfinite(step)) {
    w.stepping = true;
    w.world.Step(step, engine_.project().velocityIterations, engine_.project().positionIterations);
    w.stepping = false;
  }
  w.writeBack();
  w.flush();
}

// --- queries ---
namespace {

struct RayCallback final : b2RayCastCallback {
  QueryOptions options;
  b2Vec2 origin;
  b2Fixture* best = nullptr;
  b2Vec2 point, normal;
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
    if (!passes(f, options)) return -1;
    if (f->TestPoint(origin)) return -1;  // a ray that starts inside a collider does not report it
    best = f;
    point = p;
    normal = n;
    fraction = frac;
    return frac;
  }
};

struct AabbCollector final : b2QueryCallback {
  QueryOptions options;
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    if (passes(f, options)) found.push_back(f);
    return true;
  }
};

struct Overlap {
  b2Fixture* fixture = nullptr;
  float depth = 0;  // radius minus distance from centre to the shape: larger is deeper
  Vec2 point, normal;
};

// Whether the circle overlaps fixture child `child`, with its nearest point and normal.
bool circleOverlap(b2Fixture* f, int child, b2Vec2 center, float radius, Vec2 fallbackNormal, Overlap& out) {
  b2CircleShape probe;
  probe.m_radius = 0;
  b2DistanceInput in;
  in.proxyA.Set(&probe, 0);
  in.proxyB.Set(f->GetShape(), child);
  in.transformA = b2Transform(center, b2Rot(0));
  in.transformB = f->GetBody()->GetTransform();
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput o;
  b2Distance(&o, &cache, &in);
  float shapeRadius = in.proxyB.m_radius;
  float surface = o.distance - shapeRadius;
  if (surface >= radius) return false;
  out.fixture = f;
  out.depth = radius - surface;
  if (o.distance > 1e-6f) {
    b2Vec2 n = center - o.pointB;
    n.Normalize();
    out.normal = fromB2(n);
    out.point = fromB2(o.pointB + shapeRadius * n);
  } else {
    out.normal = fallbackNormal;
    out.point = fromB2(center);
  }
  return true;
}

std::vector<Overlap> overlaps(b2World& world, b2Vec2 center, float radius, const QueryOptions& options,
                              Vec2 fallbackNormal) {
  AabbCollector q;
  q.options = options;
  b2AABB box;
  box.lowerBound = center - b2Vec2(radius, radius);
  box.upperBound = center + b2Vec2(radius, radius);
  world.QueryAABB(&q, box);
  std::vector<Overlap> out;
  for (b2Fixture* f : q.found) {
    Overlap best;
    bool any = false;
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      Overlap o;
      if (circleOverlap(f, i, center, radius, fallbackNormal, o) && (!any || o.depth > best.depth)) {
        best = o;
        any = true;
      }
    }
    if (any) out.push_back(best);
  }
  return out;
}

RaycastHit makeHit(b2Fixture* f) {
  RaycastHit h;
  h.collider = colliderOf(f);
  h.body = h.collider ? h.collider->attachedBody() : nullptr;
  return h;
}

bool validCircle(Vec2 origin, float radius) {
  return sane(origin.x, origin.y) && radius > 0 && radius <= kMaxMagnitude;
}

}  // namespace

RaycastHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, QueryOptions options) {
  RaycastHit hit;
  Vec2 dir = direction.normalized();
  if (dir.lengthSquared() == 0 || !sane(origin.x, origin.y) || !(distance > 0)) return hit;
  distance = std::min(distance, kQueryInfinity);
  b2Vec2 p1 = toB2(origin), p2 = toB2(origin + dir * distance);
  if (!((p2 - p1).LengthSquared() > 0)) return hit;  // Box2D asserts on a ray of no length
  impl_->push();
  RayCallback cb;
  cb.options = options;
  cb.origin = p1;
  impl_->world.RayCast(&cb, p1, p2);
  if (!cb.best) return hit;
  hit = makeHit(cb.best);
  hit.point = fromB2(cb.point);
  hit.centroid = hit.point;
  hit.normal = fromB2(cb.normal);
  hit.fraction = cb.fraction;
  hit.distance = cb.fraction * distance;
  return hit;
}

RaycastHit PhysicsWorld::circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                    QueryOptions options) {
  RaycastHit hit;
  if (!validCircle(origin, radius) || !std::isfinite(distance)) return hit;
  distance = std::clamp(distance, 0.0f, kQueryInfinity);
  Vec2 dir = direction.normalized();
  impl_->push();
  // Overlaps at the start come first (distance 0).
  auto start = overlaps(impl_->world, toB2(origin), radius, options, dir.lengthSquared() > 0 ? -dir : Vec2{0, 1});
  if (!start.empty()) {
    auto best = std::max_element(start.begin(), start.end(), [](const Overlap& a, const Overlap& b) {
      if (a.depth != b.depth) return a.depth < b.depth;
      return colliderOf(a.fixture)->id_ > colliderOf(b.fixture)->id_;  // ties: the older collider
    });
    hit = makeHit(best->fixture);
    hit.point = best->point;
    hit.normal = best->normal;
    hit.centroid = origin;
    return hit;
  }
  if (distance <= 0 || dir.lengthSquared() == 0) return hit;

  Vec2 end = origin + dir * distance;
  AabbCollector q;
  q.options = options;
  b2AABB box;
  box.lowerBound = b2Vec2(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
  box.upperBound = b2Vec2(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
  impl_->world.QueryAABB(&q, box);
  b2CircleShape probe;
  probe.m_radius = radius;
  float bestLambda = 2;
  b2Fixture* best = nullptr;
  b2Vec2 bestPoint(0, 0);
  for (b2Fixture* f : q.found) {
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2ShapeCastInput in;
      in.proxyA.Set(f->GetShape(), i);
      in.proxyB.Set(&probe, 0);
      in.transformA = f->GetBody()->GetTransform();
      in.transformB = b2Transform(toB2(origin), b2Rot(0));
      in.translationB = toB2(dir * distance);
      b2ShapeCastOutput out;
      if (b2ShapeCast(&out, &in) && out.lambda < bestLambda) {
        bestLambda = out.lambda;
        best = f;
        bestPoint = out.point;
      }
    }
  }
  if (!best) return hit;
  hit = makeHit(best);
  hit.fraction = bestLambda;
  hit.distance = bestLambda * distance;
  hit.centroid = origin + dir * hit.distance;
  hit.point = fromB2(bestPoint);
  Vec2 n = (hit.centroid - hit.point).normalized();
  hit.normal = n.lengthSquared() > 0 ? n : -dir;
  return hit;
}

Collider* PhysicsWorld::overlapCircle(Vec2 center, float radius, QueryOptions options) {
  return circleCast(center, radius, {0, 1}, 0, options).collider;
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, QueryOptions options) {
  std::vector<Collider*> out;
  if (!validCircle(center, radius)) return out;
  impl_->push();
  for (const Overlap& o : overlaps(impl_->world, toB2(center), radius, options, {0, 1}))
    if (std::find(out.begin(), out.end(), colliderOf(o.fixture)) == out.end()) out.push_back(colliderOf(o.fixture));
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
  return out;
}

bool PhysicsWorld::raycast3D(const Ray3& ray, RaycastHit3D& hit, float maxDistance, uint32_t layerMask) const {
  hit = RaycastHit3D{};
  Vec3 dirW = ray.direction.normalized();
  if (dirW.lengthSquared() == 0 || !finite(ray.origin) || !(maxDistance > 0)) return false;
  float bestT = maxDistance;
  for (BoxCollider3D* box : impl_->boxes3D) {
    if (!((layerMask >> (box->object().layer() & 31)) & 1u)) continue;
    const Placement& pl = box->placement();
    Vec3 s = pl.lossyScale();
    if (std::fabs(s.x) < 1e-9f || std::fabs(s.y) < 1e-9f || std::fabs(s.z) < 1e-9f) continue;
    // In the box's local frame a world unit along the ray is `d` local units, so t stays a world distance.
    Vec3 o = pl.inverseTransformPoint(ray.origin);
    Vec3 dr = pl.inverseTransformDirection(dirW);
    Vec3 d{dr.x / s.x, dr.y / s.y, dr.z / s.z};
    Vec3 half = Vec3(box->size_.value) * 0.5f;
    Vec3 lo = box->center_ - half, hi = box->center_ + half;
    float o3[3] = {o.x, o.y, o.z}, d3[3] = {d.x, d.y, d.z}, lo3[3] = {lo.x, lo.y, lo.z}, hi3[3] = {hi.x, hi.y, hi.z};
    float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    bool miss = false;
    for (int i = 0; i < 3 && !miss; ++i) {
      if (std::fabs(d3[i]) < 1e-12f) {
        miss = o3[i] < lo3[i] || o3[i] > hi3[i];
        continue;
      }
      float t1 = (lo3[i] - o3[i]) / d3[i], t2 = (hi3[i] - o3[i]) / d3[i];
      float faceSign = -1;  // entering through the low face
      if (t1 > t2) { std::swap(t1, t2); faceSign = 1; }
      if (t1 > tNear) { tNear = t1; axis = i; sign = faceSign; }
      tFar = std::min(tFar, t2);
      miss = tNear > tFar;
    }
    if (miss || axis < 0 || tNear < 0 || tNear > bestT) continue;  // behind, beside, or starting inside
    bestT = tNear;
    Vec3 nLocal{axis == 0 ? sign / s.x : 0, axis == 1 ? sign / s.y : 0, axis == 2 ? sign / s.z : 0};
    hit.collider = box;
    hit.distance = tNear;
    hit.point = ray.origin + dirW * tNear;
    hit.normal = pl.rotation().rotate(nLocal).normalized();
  }
  return hit.collider != nullptr;
}

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }
SceneObject* RaycastHit::bodyObject() const {
  return body ? &body->object() : (collider ? &collider->object() : nullptr);
}
SceneObject* RaycastHit3D::object() const { return collider ? &collider->object() : nullptr; }

}  // namespace rc
