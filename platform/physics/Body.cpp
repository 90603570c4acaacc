/*
 * Component that mirrors its settings into a Box2D body for as long as one exists. Setters store
 * the value in a member first and then pass it to the live body, so a value set while the
 * component is disabled still has somewhere to stay. Getters prefer the live body and fall back to
 * the stored member or the object's Placement. Enabling and disabling add and remove the Box2D
 * body through the PhysicsWorld, and the last velocities are read back on the way out. Mass,
 * centre and inertia are computed here, so they have to be put back after each Box2D call that
 * resets them. Angles are degrees outside and radians inside Box2D.
 */
#include "platform/physics/Body.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace rc {

namespace {
b2BodyType toB2(BodyType t) {
  return t == BodyType::Dynamic ? b2_dynamicBody : (t == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody);
}
// Filters out NaN and infinity, which would otherwise spread through the solver to the bodies this
// one touches.
bool finiteVec(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Body::Body() = default;

Body::~Body() {
  // Normally gone in onDisable; this covers a body freed without one (engine shutdown).
  if (body_ && world_) world_->impl().removeBodyQuietly(*this);
}

// Without a physics world no Box2D body is requested, and the setters then only store their
// values.
void Body::onEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->impl().addBody(*this);
}

void Body::onDisable() {
  if (!body_ || !world_) return;
  // Keep the motion for when it comes back.
  velocity_ = fromB2(body_->GetLinearVelocity());
  angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
  // Comes last because both reads above need the Box2D body.
  world_->impl().removeBody(*this);
}

void Body::applyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Our shapes carry density 0, so Box2D never sums a mass itself (its float sum asserts on a small shape far
  // from the body's origin). Centre and inertia come from here, in double, scaled to the mass that was set;
  // trigger shapes count only when the body has nothing solid.
  double m0 = 0, cx = 0, cy = 0, i0 = 0;
  auto accumulate = [&](bool solidOnly) {
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
      if (solidOnly && f->IsSensor()) continue;
      b2MassData md;
      f->GetShape()->ComputeMass(&md, 1.0f);
      m0 += md.mass;
      cx += double(md.mass) * md.center.x;
      cy += double(md.mass) * md.center.y;
      i0 += md.I;
    }
  };
  // Solid shapes first. If they sum to no mass, the totals are still zero, so the second pass can
  // add to them directly.
  accumulate(true);
  if (!(m0 > 0)) accumulate(false);
  float m = mass_;
  b2MassData out;
  out.mass = m;
  out.center.SetZero();
  out.I = 0;
  if (m0 > 0) {
    cx /= m0;
    cy /= m0;
    // i0 is taken about the body's origin; subtracting m0·c² moves it to the centre of mass, and
    // m/m0 scales it to the set mass. Two unit squares at x = 0 and x = 2 give m0 = 2, i0 = 4.33,
    // centre x = 1, so 2.33 about the centre; a set mass of 6 makes that 7.
    double atCenter = (i0 - m0 * (cx * cx + cy * cy)) * (double(m) / m0);
    out.center.Set(float(cx), float(cy));
    if (atCenter > 0 && !fixedRotation_) {
      float c2 = b2Dot(out.center, out.center);
      // SetMassData expects inertia about the origin, so m·c² goes back on: 7 + 6·1 = 13 in the
      // example above. When out.I stays 0, torques cannot turn the body.
      float inertia = float(atCenter + double(m) * c2);
      // SetMassData takes m·c² off again in float: keep only an inertia that clearly survives that.
      if (inertia - m * c2 > 1e-6f * std::max(1.0f, m * c2)) out.I = inertia;
    }
  }
  body_->SetMassData(&out);
}

void Body::setType(BodyType type) {
  if (type == type_) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(toB2(type));  // ends this body's contacts; they begin again at the next step
  // SetType makes Box2D recompute the mass from the zero-density shapes, so ours must follow it.
  // For a type other than dynamic this returns at once.
  applyMass();
  world_->impl().flush();
}

void Body::setMass(float mass) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::warning("Body.setMass on '" + object().name() + "': mass must be positive; ignored");
    return;
  }
  if (mass == mass_.value) return;
  mass_ = mass;
  applyMass();
}

void Body::setGravityScale(float scale) {
  if (scale == gravityScale_ || !(std::fabs(scale) <= kMaxMagnitude)) return;
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Body::setLinearDrag(float drag) {
  // Box2D divides the velocity by 1 + step·drag, so drag 2 over a 0.02 s step keeps about 96% of
  // it.
  if (!(drag >= 0) || !std::isfinite(drag)) return;
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Body::setAngularDrag(float drag) {
  if (!(drag >= 0) || !std::isfinite(drag)) return;
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

// Unlike onDisable, this keeps the Box2D body, and its velocity with it.
void Body::setSimulated(bool on) {
  if (on == simulated_) return;
  simulated_ = on;
  if (!body_) return;
  body_->SetEnabled(on);  // off ends the body's contacts
  world_->impl().flush();
}

// Box2D already sweeps dynamic bodies against static ones; the bullet flag extends this to other
// moving bodies.
void Body::setContinuousCollision(bool on) {
  bullet_ = on;
  if (body_) body_->SetBullet(on);
}

void Body::setFixedRotation(bool on) {
  if (on == fixedRotation_) return;
  // Stored before applyMass runs, since that reads it to decide whether to set an inertia.
  fixedRotation_ = on;
  if (!body_) return;
  body_->SetFixedRotation(on);  // recomputes the mass from the shapes: put ours back
  applyMass();
}

Vec2 Body::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_; }

void Body::setVelocity(Vec2 v) {
  if (!finiteVec(v)) return;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(toB2(v));
}

float Body::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_; }

void Body::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// A force acts over the next step, while an impulse changes the velocity at once. Both wake a
// sleeping body; without a Box2D body the call is dropped, not remembered.
void Body::addForce(Vec2 force, ForceMode mode) {
  if (!body_ || !finiteVec(force)) return;
  if (mode == ForceMode::Force) body_->ApplyForceToCenter(toB2(force), true);
  else body_->ApplyLinearImpulseToCenter(toB2(force), true);
}

// `point` is in world space; a push off the centre of mass also turns the body.
void Body::addForceAtPosition(Vec2 force, Vec2 point, ForceMode mode) {
  if (!body_ || !finiteVec(force) || !finiteVec(point)) return;
  if (mode == ForceMode::Force) body_->ApplyForce(toB2(force), toB2(point), true);
  else body_->ApplyLinearImpulse(toB2(force), toB2(point), true);
}

void Body::addTorque(float torque, ForceMode mode) {
  if (!body_ || !std::isfinite(torque)) return;
  if (mode == ForceMode::Force) body_->ApplyTorque(torque, true);
  else body_->ApplyAngularImpulse(torque, true);
}

bool Body::isAwake() const { return body_ && body_->IsAwake(); }
void Body::wakeUp() {
  if (body_) body_->SetAwake(true);
}

Vec2 Body::position() const {
  if (body_) return fromB2(body_->GetPosition());
  return placement().position().xy();
}

float Body::rotation() const {
  // Box2D does not wrap its angle: two full turns from 0 read as 720.
  if (body_) return body_->GetAngle() * kRadToDeg;
  return placement().rotation().zDegrees();
}

// The centre is known only to the Box2D body, so without one the origin stands in.
Vec2 Body::worldCenterOfMass() const { return body_ ? fromB2(body_->GetWorldCenter()) : position(); }

// Rotates, then translates: with the body at (10, 0) turned by 90°, local (1, 0) becomes (10, 1).
// localPoint is the inverse.
Vec2 Body::worldPoint(Vec2 local) const {
  if (body_) return fromB2(body_->GetWorldPoint(toB2(local)));
  return fromB2(b2Mul(planeTransform(placement()), toB2(local)));
}

Vec2 Body::localPoint(Vec2 world) const {
  if (body_) return fromB2(body_->GetLocalPoint(toB2(world)));
  return fromB2(b2MulT(planeTransform(placement()), toB2(world)));
}

RC_REGISTRATION(Body) {
  // Entries bind the stored members, not the setters, and the registered name can differ from the
  // member's, as with continuousCollision and bullet_.
  types.component<Body>("Body")
      .enumField("bodyType", &Body::type_, {{"dynamic", 0}, {"kinematic", 1}, {"static", 2}},
                 "dynamic bodies are moved by the simulation, kinematic ones by their velocity or by code, static ones "
                 "never")
      .field("mass", &Body::mass_, "mass units, > 0; set directly (the colliders' sizes do not change it)")
      .field("gravityScale", &Body::gravityScale_, "multiplies the world's gravity for this body")
      .field("linearDrag", &Body::linearDrag_, ">= 0: slows the body's motion")
      .field("angularDrag", &Body::angularDrag_, ">= 0: slows the body's turning")
      .field("simulated", &Body::simulated_, "off: the body takes no part in the simulation (no contacts either)")
      .field("continuousCollision", &Body::bullet_,
             "a fast body that must not pass through thin colliders between steps")
      .field("fixedRotation", &Body::fixedRotation_, "the body never turns")
      .field("velocity", &Body::velocity_, "applied when the Box2D body is created")
      .field("angularVelocity", &Body::angularVelocity_,
             "degrees/s, counter-clockwise; applied when the Box2D body is created");
}

}  // namespace rc
