/*
 * Ties a collider component to the physics world. Enabling attaches it, disabling detaches it, and
 * a change of outline does both in turn, while friction, bounciness and the trigger flag are
 * changed on the live fixtures. Those fixtures come from makeShapes and sit on the nearest Body's
 * Box2D body, or on a static body of the collider's own.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace rc {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_ && inWorld()) world_->impl().detachColliderQuietly(*this);
}

SceneObject& Collider::bodyObject() const { return attached_ ? attached_->object() : object(); }

void Collider::onEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) {
    w->impl().attachCollider(*this);
    w->impl().flush();
  }
}

void Collider::onDisable() {
  if (!world_ || !inWorld()) return;
  world_->impl().detachCollider(*this);  // ends its contacts: the other side gets its exits now
  world_->impl().flush();
}

void Collider::rebuild() {
  // Outside the world there is nothing to redo: attachCollider reads the current values when it
  // builds the shapes.
  if (!world_ || !inWorld()) return;
  world_->impl().rebuildCollider(*this);
  world_->impl().flush();
}

void Collider::setOffset(Vec2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || offset == offset_) return;
  offset_ = offset;
  rebuild();
}

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (!world_ || !inWorld()) return;
  // The fixtures stay and only their sensor flag flips. Each collider touched at that moment gets
  // an end of the old kind and a begin of the new, unless it is a trigger itself.
  world_->impl().switchTrigger(*this, trigger);
  world_->impl().flush();
}

void Collider::setFriction(float friction) {
  if (!(friction >= 0) || !std::isfinite(friction)) return;
  friction_ = friction;
  for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Collider::setBounciness(float bounciness) {
  if (!(bounciness >= 0) || !std::isfinite(bounciness)) return;
  bounciness_ = bounciness;
  for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

void Collider::bounds(Vec2& min, Vec2& max) const {
  min = max = {};
  bool any = false;
  b2AABB box;
  box.lowerBound.SetZero();
  box.upperBound.SetZero();
  for (b2Fixture* f : fixtures_)
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
      // The first box replaces the zeroed one, which would otherwise pull in the origin: spans
      // 2..3 and 5..6 give 2..6, not 0..6.
      if (any) box.Combine(a);
      else box = a;
      any = true;
    }
  if (!any) return;
  min = fromB2(box.lowerBound);
  max = fromB2(box.upperBound);
}

// Box2D's edge shapes contain no point, so an EdgeCollider answers false everywhere.
bool Collider::overlapPoint(Vec2 p) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(toB2(p))) return true;
  return false;
}

RC_REGISTRATION(Collider) {
  types.component<Collider>("Collider")
      .field("offset", &Collider::offset_, "local units: the shape's centre from the object's")
      .field("isTrigger", &Collider::isTrigger_, "reports overlaps and pushes nothing")
      .field("groundOnly", &Collider::groundOnly_,
             "meets only static colliders and other groundOnly ones (a limp ragdoll's parts)")
      .field("friction", &Collider::friction_, ">= 0; two colliders' frictions mix as sqrt(a·b)")
      .field("bounciness", &Collider::bounciness_, ">= 0; mixed as max(a, b); 1 bounces without loss");
}

}  // namespace rc
