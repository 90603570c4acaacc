// PhysicsWorld: collider shapes, attaching them to bodies, trigger switches and the 3D boxes.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/HingeJoint.h"

namespace rc {

// --- colliders ---
namespace {

// Builds a collider's Box2D shapes on `target`, in the frame of `frameObject` (the body's object, or the
// collider's own for a static one). Degenerate shapes (a scale of zero) are skipped, never handed to Box2D.
class FixtureSink final : public ShapeSink {
public:
  // `frame` is planeTransform of the placement the shapes are made in (the body's, or the collider's own).
  FixtureSink(Collider& c, std::vector<b2Fixture*>& out, b2Body* target, const b2Transform& frame, Vec2 offset,
              bool sensor, float friction, float bounce)
      : fixtures(out), target_(target), pl_(c.placement()), pose_(pl_.worldPose()), frame_(frame), offset_(offset) {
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
    // A collider rebuilt every frame (a block that pulses in size) must not allocate: the few points of a
    // shape are worked on in fixed buffers.
    constexpr int kMost = 16;
    if (count < 0 || count > kMost) return skip();
    Vec2 pts[kMost];
    for (int i = 0; i < count; ++i) {
      b2Vec2 p = local(points[i]);
      if (!sane(p)) return skip();
      pts[i] = fromB2(p);
    }
    b2Vec2 v[b2_maxPolygonVertices];
    int n = 0;
    if (count == 4 && plainlyConvexQuad(pts)) {
      // A box's four corners (a block rebuilt at every change of size): its hull is all four, in some
      // order, and Box2D's Set orders the corners itself, so the same shape comes out without the hull.
      for (int i = 0; i < 4; ++i) v[i] = toB2(pts[i]);
      n = 4;
    } else {
      Vec2 unique[kMost], hullScratch[kMost + 1], hull[kMost + 1];
      const size_t found = hullOf(pts, static_cast<size_t>(count), unique, hullScratch, hull);
      if (found < 3) return skip();
      n = std::min<int>(static_cast<int>(found), b2_maxPolygonVertices);
      for (int i = 0; i < n; ++i) v[i] = toB2(hull[i]);
    }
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
    std::vector<Vec2> unique(pts.size()), scratch(pts.size() + 1), out(pts.size() + 1);
    out.resize(hullOf(pts.data(), pts.size(), unique.data(), scratch.data(), out.data()));
    return out;
  }
  // The hull of `n` points into `out`; `unique` holds n points and `scratch` and `out` n + 1. Returns the
  // number of points in `out`, 0 when there is no hull with a real area.
  static size_t hullOf(const Vec2* pts, size_t n, Vec2* unique, Vec2* scratch, Vec2* out) {
    const float weld = 4 * b2_linearSlop;
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
      const Vec2 p = pts[i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
      bool dup = false;
      for (size_t k = 0; k < count; ++k) dup = dup || (p - unique[k]).lengthSquared() < weld * weld;
      if (!dup) unique[count++] = p;
    }
    if (count < 3) return 0;
    size_t start = 0;
    for (size_t i = 1; i < count; ++i)
      if (unique[i].x > unique[start].x || (unique[i].x == unique[start].x && unique[i].y < unique[start].y)) start = i;
    Vec2* hull = scratch;
    size_t hullSize = 0;
    size_t cur = start;
    for (size_t guard = 0; guard <= count; ++guard) {
      hull[hullSize++] = unique[cur];
      size_t next = (cur + 1) % count;
      for (size_t j = 0; j < count; ++j) {
        if (j == cur) continue;
        Vec2 r = unique[next] - unique[cur], v = unique[j] - unique[cur];
        float cr = r.x * v.y - r.y * v.x;
        if (cr < 0 || (cr == 0 && v.lengthSquared() > r.lengthSquared())) next = j;
      }
      cur = next;
      if (cur == start) break;
    }
    // Drop nearly collinear vertices and require a real area.
    size_t outSize = 0;
    for (size_t i = 0; i < hullSize; ++i) {
      Vec2 p = hull[(i + hullSize - 1) % hullSize], q = hull[i], r = hull[(i + 1) % hullSize];
      Vec2 e1 = q - p, e2 = r - q;
      float cr = e1.x * e2.y - e1.y * e2.x;
      if (std::fabs(cr) > 1e-6f * std::max(1.0f, e1.length() * e2.length())) out[outSize++] = q;
    }
    if (outSize < 3) return 0;
    float area = 0;
    for (size_t i = 0; i < outSize; ++i) {
      Vec2 a = out[i], b = out[(i + 1) % outSize];
      area += a.x * b.y - a.y * b.x;
    }
    if (std::fabs(area) * 0.5f < 1e-6f) return 0;
    return outSize;
  }

  // Four corners in turn that make a convex quad by a wide margin, so that the hull below keeps all four
  // whatever the rounding of its tests: the corners twice the hull's weld apart, each corner turning the
  // same way by far more than the rounding of a cross product at these coordinates and than the hull's own
  // collinear test, and a real area. With every corner within `reach` of the origin an edge is at most
  // 2√2·reach long, which bounds both margins without a square root.
  static bool plainlyConvexQuad(const Vec2* q) {
    const float weld = 4 * b2_linearSlop;
    float reach = 0;
    for (int i = 0; i < 4; ++i) reach = std::max({reach, std::fabs(q[i].x), std::fabs(q[i].y)});
    for (int i = 0; i < 4; ++i)
      for (int k = i + 1; k < 4; ++k)
        if (!((q[i] - q[k]).lengthSquared() > 4 * weld * weld)) return false;
    const float reach2 = reach * reach;  // edge × edge ≤ 8·reach², (edge + edge)·reach ≤ 6·reach²
    const float margin = std::max(2e-6f * std::max(1.0f, 8 * reach2), 1e-5f * 14 * reach2);
    int sign = 0;
    float area = 0;
    for (int i = 0; i < 4; ++i) {
      const Vec2 e1 = q[i] - q[(i + 3) % 4], e2 = q[(i + 1) % 4] - q[i];
      const float cr = e1.x * e2.y - e1.y * e2.x;
      const int s = cr > margin ? 1 : (cr < -margin ? -1 : 0);
      if (s == 0 || (sign != 0 && s != sign)) return false;
      sign = s;
      area += q[i].x * q[(i + 1) % 4].y - q[i].y * q[(i + 1) % 4].x;
    }
    return std::fabs(area) * 0.5f > 1e-3f;
  }

  std::vector<b2Fixture*>& fixtures;  // the collider's own list, emptied by its detach (its storage kept)
  bool skipped = false;

private:
  b2Vec2 local(Vec2 p) const {
    Vec3 w = pose_.transformPoint(Vec3(p + offset_));  // the collider's pose, walked once for all points
    return b2MulT(frame_, b2Vec2(w.x, w.y));
  }
  void add(const b2Shape& shape) {
    def_.shape = &shape;
    b2Fixture* f = target_->CreateFixture(&def_);
    fixtures.push_back(f);
    wakeAround(*f);
  }
  // Box2D updates no contact between two sleeping (or static) bodies, so a collider switched on beside bodies
  // at rest would never meet them: wake everything its new shape overlaps, and its own body. On a body that is
  // already awake Box2D updates the new shape's contacts itself and wakes what it starts to touch (a block
  // that pulses in size, rebuilt every step, is such a case): nothing to look for.
  void wakeAround(b2Fixture& f) {
    if (!target_->IsEnabled()) return;  // no proxies, nothing to meet yet
    if (target_->GetType() != b2_staticBody) {
      const bool wasAwake = target_->IsAwake();
      target_->SetAwake(true);
      if (wasAwake) return;
    }
    struct Waker : b2QueryCallback {
      bool ReportFixture(b2Fixture* other) override {
        if (other->GetBody()->GetType() != b2_staticBody) other->GetBody()->SetAwake(true);
        return true;
      }
    } waker;
    for (int32 i = 0; i < f.GetShape()->GetChildCount(); ++i) target_->GetWorld()->QueryAABB(&waker, f.GetAABB(i));
  }
  void skip() { skipped = true; }

  b2Body* target_;
  const Placement& pl_;
  const Placement::WorldPose pose_;
  b2Transform frame_;
  Vec2 offset_;
  b2FixtureDef def_;
};

}  // namespace

void relativePose(const Collider& c, Vec3& pos, float& angle, Vec3& scale) {
  const Placement& pl = c.placement();
  scale = pl.lossyScale();
  if (Body* b = c.attachedBody()) {
    if (&b->object() == &c.object()) {
      // On the body's own object (a pulsing block, rebuilt every step): no offset and no turn, exactly what
      // the general case below works out for a placement against itself.
      pos = {};
      angle = 0;
      return;
    }
    const Placement& bp = b->placement();
    pos = bp.inverseTransformPoint(pl.position());
    pos = Vec3::scale(pos, bp.lossyScale());
    angle = pl.rotation().zDegrees() - bp.rotation().zDegrees();
  } else {
    pos = {};
    angle = 0;
  }
}

std::vector<Vec2> physicsConvexHull(const std::vector<Vec2>& points) { return FixtureSink::convexHull(points); }

void PhysicsWorld::Impl::attachCollider(Collider& c, const Body* knownBody, const b2Transform* knownFrame) {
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
    renewIfEmptied();
    c.staticBody_ = world->CreateBody(&d);
    target = c.staticBody_;
  }
  const b2Transform frame = b && b == knownBody && knownFrame ? *knownFrame
                                                              : planeTransform(b ? b->placement() : c.placement());
  FixtureSink sink(c, c.fixtures_, target, frame, c.offset_, c.isTrigger_, c.friction_, c.bounciness_);
  c.fixtures_.clear();
  c.makeShapes(sink);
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
  c.relDepth_ = 0;
  if (b)
    for (const SceneObject* o = &c.object(); o && o != &b->object(); o = o->parent()) ++c.relDepth_;
}

void PhysicsWorld::Impl::detachCollider(Collider& c) {
  b2Body* target = c.attached_ ? c.attached_->body_ : c.staticBody_;
  if (target)
    for (b2Fixture* f : c.fixtures_) target->DestroyFixture(f);  // ends its contacts: EndContact queues exits
  c.fixtures_.clear();
  if (c.staticBody_) {
    world->DestroyBody(c.staticBody_);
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

void PhysicsWorld::Impl::rebuildCollider(Collider& c, const Body* knownBody, const b2Transform* knownFrame) {
  detachCollider(c);
  if (c.isActiveAndEnabled()) attachCollider(c, knownBody, knownFrame);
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

// --- 3D boxes ---
void PhysicsWorld::Impl::addBox3D(BoxCollider3D& box) {
  if (std::find(boxes3D.begin(), boxes3D.end(), &box) == boxes3D.end()) boxes3D.push_back(&box);
  box.world_ = &owner;
}
void PhysicsWorld::Impl::removeBox3D(BoxCollider3D& box) { std::erase(boxes3D, &box); }

}  // namespace rc
