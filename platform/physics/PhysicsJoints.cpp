// PhysicsWorld: hinge joints, built once both ends are in the world.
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

// --- joints ---
void PhysicsWorld::Impl::markJoint(HingeJoint& j) {
  // dirty_ also means "already queued", so repeated marks leave a single entry in pendingJoints.
  if (j.dirty_) return;
  j.dirty_ = true;
  j.world_ = &owner;
  pendingJoints.push_back(&j);
}

void PhysicsWorld::Impl::destroyJoint(HingeJoint& j) {
  if (!j.joint_) return;
  world->DestroyJoint(j.joint_);
  j.joint_ = nullptr;
  // Unlinks from the bodies recorded at build time, since the joint's current attachments may have
  // changed since then.
  if (j.jointBodyA_) std::erase(j.jointBodyA_->joints_, &j);
  if (j.jointBodyB_) std::erase(j.jointBodyB_->joints_, &j);
  j.jointBodyA_ = j.jointBodyB_ = nullptr;
}

void PhysicsWorld::Impl::buildPendingJoints() {
  if (pendingJoints.empty()) return;
  std::vector<HingeJoint*> list;
  // buildJoint may put a joint back in pendingJoints. Swapping first keeps this loop's list fixed
  // and leaves such retries for the next call.
  list.swap(pendingJoints);
  for (HingeJoint* j : list) buildJoint(*j);
}

namespace {

// The revolute joint that pins `a` at the joint's world anchor to `c` (or to the world's ground body).
b2RevoluteJointDef revoluteDef(const Placement& pa, Vec3 worldA, Vec3 worldB, const Body* c) {
  const b2Transform xa = planeTransform(pa);
  b2RevoluteJointDef d;
  d.localAnchorA = b2MulT(xa, b2Vec2(worldA.x, worldA.y));
  if (c) {
    const b2Transform xb = planeTransform(c->placement());
    d.localAnchorB = b2MulT(xb, b2Vec2(worldB.x, worldB.y));
    // Makes the current pose angle zero for the limits: with A at 30 degrees and B at 50, the
    // reference is 20 and the joint starts at 0.
    d.referenceAngle = xb.q.GetAngle() - xa.q.GetAngle();
  } else {
    // The ground body sits unrotated at the origin, so world coordinates are already its local
    // ones.
    d.localAnchorB = b2Vec2(worldB.x, worldB.y);
    d.referenceAngle = -xa.q.GetAngle();
  }
  return d;
}

}  // namespace

void PhysicsWorld::Impl::buildJoint(HingeJoint& j) {
  // Cleared before anything else; otherwise the markJoint call below would return without queueing
  // the retry.
  j.dirty_ = false;
  // The old joint goes first, so every early return below leaves no joint behind.
  destroyJoint(j);
  if (!j.isActiveAndEnabled()) return;
  Body* a = j.attachedBody();
  if (!a) {
    if (!j.warned_) Log::warning("physics: HingeJoint on '" + j.object().name() + "' has no Body; it holds nothing");
    j.warned_ = true;
    return;
  }
  Body* c = j.connected_.get();
  // Without this test a null c would pin the body to the ground instead.
  if (j.hadConnected_ && !c) return;    // its connected body is gone: the joint lets go
  if (!a->body_ || (c && !c->body_)) {  // a body is switched off for now: try again next step
    markJoint(j);
    return;
  }
  if (c == a) {
    if (!j.warned_) Log::warning("physics: HingeJoint on '" + j.object().name() + "' is connected to its own body");
    j.warned_ = true;
    return;
  }
  const Placement& pa = a->placement();
  const Vec3 worldA = pa.transformPoint(Vec3(j.anchor_));
  // Derived from the same world point as anchor_, so the two anchors coincide and the joint starts
  // without a pull.
  if (j.autoConfigure_) j.connectedAnchor_ = c ? c->placement().inverseTransformPoint(worldA).xy() : worldA.xy();
  const Vec3 worldB = c ? c->placement().transformPoint(Vec3(j.connectedAnchor_)) : Vec3(j.connectedAnchor_);
  if (!sane(worldA) || !sane(worldB)) return;
  b2RevoluteJointDef d = revoluteDef(pa, worldA, worldB, c);
  d.bodyA = a->body_;
  d.bodyB = c ? c->body_ : ground;
  d.collideConnected = j.enableCollision_;
  d.enableLimit = j.useLimits_;
  // Limits given in reverse are put in order: 45 and -30 become the range -30 to 45, in radians.
  d.lowerAngle = std::min(j.lowerAngle_, j.upperAngle_) * kDegToRad;
  d.upperAngle = std::max(j.lowerAngle_, j.upperAngle_) * kDegToRad;
  d.enableMotor = j.useMotor_;
  d.motorSpeed = j.motorSpeed_ * kDegToRad;
  d.maxMotorTorque = std::max(0.0f, j.maxMotorTorque_);
  d.userData.pointer = reinterpret_cast<uintptr_t>(&j);
  j.joint_ = world->CreateJoint(&d);
  // destroyJoint needs these two to find the lists that are extended below.
  j.jointBodyA_ = a;
  j.jointBodyB_ = c;
  a->joints_.push_back(&j);
  if (c) c->joints_.push_back(&j);
}

}  // namespace rc
