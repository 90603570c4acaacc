/*
 * Pins the Body on this object to another Body, or to the world, with a Box2D revolute joint. The
 * joint is not made here: enabling, or changing what is joined and where, calls markJoint, and the
 * world builds it at the next step, so joint_ can be null in the meantime. Limits and motor
 * settings are stored and also applied at once to a joint that exists. Angles are degrees in the
 * fields and radians in Box2D.
 */
#include "platform/physics/HingeJoint.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace rc {

HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() {
  if (world_) {
    auto& impl = world_->impl();
    impl.destroyJoint(*this);
    // The waiting list holds plain pointers, so this one must leave it before the memory goes.
    std::erase(impl.pendingJoints, this);
  }
}

Body* HingeJoint::attachedBody() const { return object().getComponent<Body>(); }

void HingeJoint::onEnable() {
  if (connected_) hadConnected_ = true;
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->impl().markJoint(*this);
}

void HingeJoint::onDisable() {
  if (!world_) return;
  world_->impl().destroyJoint(*this);
}

void HingeJoint::changed() {
  // A disabled hinge only stores its new values; onEnable marks it later.
  if (!isActiveAndEnabled()) return;
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->impl().markJoint(*this);
}

void HingeJoint::setConnectedBody(Body* body) {
  hadConnected_ = body != nullptr;
  // The same body is skipped only while a joint exists; without one, setting it again asks for
  // another build.
  if (body == connected_.get() && joint_) return;
  connected_.reset(body);
  changed();
}

void HingeJoint::setAnchor(Vec2 local) {
  if (!std::isfinite(local.x) || !std::isfinite(local.y) || local == anchor_) return;
  anchor_ = local;
  changed();
}

void HingeJoint::setConnectedAnchor(Vec2 anchor) {
  if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) || (anchor == connectedAnchor_ && joint_)) return;
  connectedAnchor_ = anchor;
  changed();
}

void HingeJoint::setAutoConfigureConnectedAnchor(bool on) {
  if (on == autoConfigure_) return;
  autoConfigure_ = on;
  changed();
}

void HingeJoint::setEnableCollision(bool on) {
  if (on == enableCollision_) return;
  enableCollision_ = on;
  changed();
}

void HingeJoint::setLimits(bool on, float lower, float upper) {
  // One non-finite angle drops the whole call, the on switch included.
  if (!std::isfinite(lower) || !std::isfinite(upper)) return;
  useLimits_ = on;
  lowerAngle_ = lower;
  upperAngle_ = upper;
  if (auto* r = static_cast<b2RevoluteJoint*>(joint_)) {
    r->EnableLimit(on);
    // Box2D needs lower <= upper, so the pair is sorted here: 30 and -45 arrive as about -0.785
    // and 0.524 radians. The fields keep the order given.
    r->SetLimits(std::min(lower, upper) * kDegToRad, std::max(lower, upper) * kDegToRad);
  }
}

void HingeJoint::setMotor(bool on, float speed, float maxTorque) {
  if (!std::isfinite(speed) || !std::isfinite(maxTorque)) return;
  useMotor_ = on;
  motorSpeed_ = speed;
  maxMotorTorque_ = maxTorque;
  if (auto* r = static_cast<b2RevoluteJoint*>(joint_)) {
    r->EnableMotor(on);
    r->SetMotorSpeed(speed * kDegToRad);
    // A torque of -5 reaches Box2D as 0, though the field keeps -5.
    r->SetMaxMotorTorque(std::max(0.0f, maxTorque));
  }
}

Vec2 HingeJoint::anchorWorldPosition() const {
  if (joint_) return fromB2(joint_->GetAnchorA());
  if (Body* a = attachedBody()) return a->placement().transformPoint(Vec3(anchor_)).xy();
  return placement().transformPoint(Vec3(anchor_)).xy();
}

Vec2 HingeJoint::connectedAnchorWorldPosition() const {
  // Until the joint exists the answer rests on the stored connectedAnchor_, which
  // auto-configuration fills in only when the joint is made.
  if (joint_) return fromB2(joint_->GetAnchorB());
  if (Body* c = connected_.get()) return c->placement().transformPoint(Vec3(connectedAnchor_)).xy();
  return connectedAnchor_;
}

float HingeJoint::jointAngle() const {
  // Box2D measures body B against body A, and A is this side, so the minus gives this body's turn
  // against the other: 0.5 radians reads as about -28.6 degrees. Without a joint the result is 0
  // as well.
  if (auto* r = static_cast<b2RevoluteJoint*>(joint_)) return -r->GetJointAngle() * kRadToDeg;
  return 0;
}

RC_REGISTRATION(HingeJoint) {
  types.component<HingeJoint>("HingeJoint")
      .field("connectedBody", &HingeJoint::connected_, "the Body this one is pinned to; empty: pinned to the world")
      .field("anchor", &HingeJoint::anchor_, "the pin, in this object's local units")
      .field("connectedAnchor", &HingeJoint::connectedAnchor_,
             "the pin in the connected object's local units (a world point without one)")
      .field("autoConfigureConnectedAnchor", &HingeJoint::autoConfigure_,
             "computes connectedAnchor when the joint is made, so the two anchors meet")
      .field("enableCollision", &HingeJoint::enableCollision_, "the two joined bodies still collide with each other")
      .field("useLimits", &HingeJoint::useLimits_, "keeps the joint angle between lowerAngle and upperAngle")
      .field("lowerAngle", &HingeJoint::lowerAngle_, "degrees, with useLimits")
      .field("upperAngle", &HingeJoint::upperAngle_, "degrees, with useLimits")
      .field("useMotor", &HingeJoint::useMotor_, "drives the joint at motorSpeed")
      .field("motorSpeed", &HingeJoint::motorSpeed_, "degrees/s, with useMotor")
      .field("maxMotorTorque", &HingeJoint::maxMotorTorque_, "the most torque the motor may use")
      .check([](HingeJoint& j) {
        if (!j.object().getComponent<Body>()) throw LoadError("needs a Body on the same object");
      });
}

}  // namespace rc
