// PhysicsWorld: bodies entering and leaving the world, and poses between placements and bodies.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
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

Body* PhysicsWorld::Impl::nearestBody(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* b = comp->castAs<Body>(); b && b->body_ && !b->destroyed()) return b;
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
  renewIfEmptied();
  b.body_ = world->CreateBody(&d);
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
  world->DestroyBody(b.body_);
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

// Nothing from the collider's object up to (not including) its body's object has changed since the last
// push, that body's object is still where it was above it, and its world scale is the one it was built at
// (so when nothing above moved either: each push leaves every collider's scale as it was built, or rebuilds).
bool PhysicsWorld::Impl::unmovedOnItsBody(const Collider& c) const {
  const SceneObject* o = &c.object();
  for (int i = 0; i < c.relDepth_; ++i, o = o->parent()) {
    if (!o || o->placement().stamp() > syncedStamp) return false;
  }
  if (o != c.relBodyObject_) return false;
  return c.attached_->chainStamp_ <= syncedStamp || c.placement().lossyScale() == c.relScale_;
}

// --- placement ↔ body ---
void PhysicsWorld::Impl::push() {
  uint64_t now = EngineAccess::currentStamp(engine);
  if (now == syncedStamp && !orderDirty) return;
  for (Body* b : bodies) pushBody(*b);
  pushDetached();
  syncedStamp = EngineAccess::currentStamp(engine);
  if (orderDirty) {
    std::stable_sort(bodies.begin(), bodies.end(), [](const Body* x, const Body* y) { return x->depth_ < y->depth_; });
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->index_ = static_cast<int>(i);
    orderDirty = false;
  }
  flush();
}

void PhysicsWorld::Impl::pushBody(Body& b) {
  int depth = 0;
  uint64_t s = chainStamp(b.object(), depth);
  b.chainStamp_ = s;
  if (depth != b.depth_) {
    b.depth_ = depth;
    orderDirty = true;
  }
  if (s <= syncedStamp) return;
  const Placement& pl = b.placement();
  Vec3 pos = pl.position();
  if (!sane(pos)) {
    if (!warnedBadPose) Log::warning("physics: '" + b.object().name() + "' has a non-finite position; not moved");
    warnedBadPose = true;
    return;
  }
  b2Transform xf = planeTransform(pl);
  const float angle = xf.q.GetAngle();
  // A lift's or a spinner's part set by code to where it already is: putting it there again would only
  // make Box2D look for new contacts and keep it awake. (A dynamic body is still woken: code that moves
  // one expects it to wake.)
  const bool unmoved = b.type_ != BodyType::Dynamic && xf.p.x == b.body_->GetPosition().x &&
                       xf.p.y == b.body_->GetPosition().y && angle == b.body_->GetAngle();
  if (!unmoved) {
    b.body_->SetTransform(xf.p, angle);
    if (b.type_ != BodyType::Static) b.body_->SetAwake(true);
  }
  Vec3 scale = pl.lossyScale();
  if (!(scale == b.syncScale_)) {
    b.syncScale_ = scale;
    // A copy: each rebuild takes its collider off the body's list and puts it back.
    rebuilding.assign(b.colliders_.begin(), b.colliders_.end());
    for (Collider* c : rebuilding) rebuildCollider(*c, &b, &xf);  // the body's frame is `xf`, just made
  }
}

void PhysicsWorld::Impl::pushDetached() {
  for (size_t i = 0; i < detached.size(); ++i) {
    Collider* c = detached[i];
    // A collider on a part of a moving body (a spinner's arm): when nothing between it and its body moved,
    // its shape in the body's frame is what it was, whatever the body did. Working the pose out again from
    // the world poses would only cost, and could read the rounding of the body's move as a change.
    if (c->attached_ && unmovedOnItsBody(*c)) continue;
    int depth = 0;
    if (chainStamp(c->object(), depth) <= syncedStamp) continue;
    Body* nb = nearestBody(*c);
    Vec3 pos, scale;
    float angle = 0;
    relativePose(*c, pos, angle, scale);
    bool sameFrame = nb == c->attached_ && (nb ? &nb->object() : nullptr) == c->relBodyObject_;
    bool sameShape = sameFrame && (Vec3::distance(pos, c->relPos_) < 1e-6f) &&
                     std::fabs(angle - c->relAngle_) < 1e-4f && scale == c->relScale_;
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
}

namespace {
// The unit quaternion of a turn about z with this cosine and sine, by the half-angle formulas (the branch
// keeps the division away from zero); w ≥ 0.
Quat zTurn(const b2Rot& q) {
  if (q.c >= 0) {
    const float w = std::sqrt(0.5f * (1 + q.c));
    return Quat{0, 0, q.s / (2 * w), w};
  }
  const float z = std::copysign(std::sqrt(0.5f * (1 - q.c)), q.s);
  return Quat{0, 0, z, q.s / (2 * z)};
}
}  // namespace

void PhysicsWorld::Impl::writeBack() {
  // The parent's pose, for both the body's own world pose and the way back to local values; kept for the
  // next body with the same parent (the links of a chain). Bodies go parents first, so every ancestor of a
  // body is written before it and a kept pose is never stale.
  const Placement* keptParent = nullptr;
  Placement::WorldPose up;
  for (Body* b : bodies) {
    b2Body* bb = b->body_;
    if (bb->GetType() == b2_staticBody || !bb->IsAwake() || !bb->IsEnabled()) continue;
    Placement& pl = b->placement();
    const Placement* parent = pl.parent();
    if (parent && parent != keptParent) {
      up = parent->worldPose();
      keptParent = parent;
    }
    const Vec3 local = pl.localPosition();
    const Quat localTurn = pl.localRotation();
    const b2Vec2 p = bb->GetPosition();
    // Only the angle about z is the body's; any tilt the object has about x or y is kept. Without a tilt on
    // the object or its parents (a 2D object, nearly always) the turn about z comes straight from the cosine
    // and sine Box2D keeps, and the world depth is the parent's plus the object's scaled (a turn about z
    // leaves depth alone).
    if (localTurn.x == 0 && localTurn.y == 0 && (!parent || (up.rotation.x == 0 && up.rotation.y == 0))) {
      const float z = parent ? up.position.z + local.z * up.scale.z : local.z;
      pl.setWorldPoseQuietly({p.x, p.y, z}, zTurn(bb->GetTransform().q), parent ? &up : nullptr);
      continue;
    }
    const Vec3 p0 = parent ? up.position + up.rotation.rotate(Vec3::scale(local, up.scale)) : local;
    const Quat r0 = parent ? (up.rotation * localTurn).normalized() : localTurn;
    const Quat r1 = (Quat::fromZ(bb->GetAngle() * kRadToDeg - r0.zDegrees()) * r0).normalized();
    pl.setWorldPoseQuietly({p.x, p.y, p0.z}, r1, parent ? &up : nullptr);
  }
}

}  // namespace rc
