// Registration of the physics component types: their names and fields in scene files.
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"

namespace rc {

// The quoted names are what scene files contain. Members can be renamed freely, but changing a
// quoted name stops existing files from matching it.
void registerPhysicsTypes(TypeRegistry& types) {
  // The numbers must agree with the values type_ holds in the code, since the names are mapped
  // through them.
  types.component<Body>("Body")
      .enumField("bodyType", &Body::type_, {{"dynamic", 0}, {"kinematic", 1}, {"static", 2}})
      .field("mass", &Body::mass_)
      .field("gravityScale", &Body::gravityScale_)
      .field("linearDrag", &Body::linearDrag_)
      .field("angularDrag", &Body::angularDrag_)
      .field("simulated", &Body::simulated_)
      .field("continuousCollision", &Body::bullet_)
      .field("fixedRotation", &Body::fixedRotation_)
      .field("velocity", &Body::velocity_)
      .field("angularVelocity", &Body::angularVelocity_);

  // The four shapes below name Collider as their base, so the fields they share are listed once
  // here.
  types.component<Collider>("Collider")
      .field("offset", &Collider::offset_)
      .field("isTrigger", &Collider::isTrigger_)
      .field("groundOnly", &Collider::groundOnly_)
      .field("friction", &Collider::friction_)
      .field("bounciness", &Collider::bounciness_);
  types.component<CircleCollider, Collider>("CircleCollider").field("radius", &CircleCollider::radius_);
  types.component<BoxCollider, Collider>("BoxCollider").field("size", &BoxCollider::size_);
  types.component<PolygonCollider, Collider>("PolygonCollider").field("points", &PolygonCollider::points_);
  types.component<EdgeCollider, Collider>("EdgeCollider").field("points", &EdgeCollider::points_);

  // Angles and motor speed are in degrees, and buildPendingJoints converts them to radians. It
  // also overwrites connectedAnchor while autoConfigureConnectedAnchor is on, so the value from
  // the file matters only when that is off.
  types.component<HingeJoint>("HingeJoint")
      .field("connectedBody", &HingeJoint::connected_)
      .field("anchor", &HingeJoint::anchor_)
      .field("connectedAnchor", &HingeJoint::connectedAnchor_)
      .field("autoConfigureConnectedAnchor", &HingeJoint::autoConfigure_)
      .field("enableCollision", &HingeJoint::enableCollision_)
      .field("useLimits", &HingeJoint::useLimits_)
      .field("lowerAngle", &HingeJoint::lowerAngle_)
      .field("upperAngle", &HingeJoint::upperAngle_)
      .field("useMotor", &HingeJoint::useMotor_)
      .field("motorSpeed", &HingeJoint::motorSpeed_)
      .field("maxMotorTorque", &HingeJoint::maxMotorTorque_)
      .check([](HingeJoint& j) {
        // Refuses the hinge with a LoadError. A hinge that reaches buildPendingJoints without a
        // body gets just a warning there.
        if (!j.object().getComponent<Body>()) throw LoadError("needs a Body on the same object");
      });

  // Has no Collider base, so it takes none of the shared fields such as friction or isTrigger.
  // raycast3D reads its center and size directly.
  types.component<BoxCollider3D>("BoxCollider3D")
      .field("center", &BoxCollider3D::center_)
      .field("size", &BoxCollider3D::size_);
}

}  // namespace rc

namespace rc {
// The engine takes ownership of the world, and PhysicsWorld::of finds it again by type.
void installPhysicsService(Engine& engine) { engine.addService(std::make_unique<PhysicsWorld>(engine)); }
}  // namespace rc
