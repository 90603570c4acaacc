#pragma once
// Body: a 2D physics body on a scene object (a Box2D body). Dynamic bodies are moved by the simulation,
// kinematic ones by their velocity or by code, static ones never. The colliders on its object and on
// descendants without a nearer Body make up its shape.
//
// Lifetime: the Box2D body exists while the component is enabled on an active object. Values set while it
// does not exist are kept and applied when it is created. Units: world units, seconds, degrees, mass units.
// Placement and body stay in step: moving the object by code teleports the body before the next step; the
// body's pose is written back to the placement after every step (position x, y and the angle about z).
// Main thread only; never inside Box2D callbacks.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsFields.h"

class b2Body;

namespace rc {

class Collider;
class HingeJoint;
class PhysicsWorld;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode { Force = 0, Impulse = 1 };  // Force: applied over the next step; Impulse: at once

class Body : public Component {
public:
  Body();
  ~Body() override;

  // --- type and mass (setting the current value again does nothing) ---
  BodyType type() const { return type_; }
  // Ends the body's contacts at once (exit callbacks); those still touching begin again at the next step.
  void setType(BodyType type);
  bool isKinematic() const { return type_ == BodyType::Kinematic; }
  void setKinematic(bool on) { setType(on ? BodyType::Kinematic : BodyType::Dynamic); }
  float mass() const { return mass_; }
  void setMass(float mass);  // > 0 and finite, else logged and ignored; the colliders' sizes do not change it
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  float linearDrag() const { return linearDrag_; }
  void setLinearDrag(float drag);  // >= 0
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);  // >= 0
  bool simulated() const { return simulated_; }
  void setSimulated(bool on);  // off: the body takes no part in the simulation (no contacts either)
  bool continuousCollision() const { return bullet_; }
  void setContinuousCollision(bool on);  // a fast body that must not tunnel (a Box2D bullet)
  bool fixedRotation() const { return fixedRotation_; }
  void setFixedRotation(bool on);

  // --- motion ---
  Vec2 velocity() const;  // units/s
  void setVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees/s, counter-clockwise
  void setAngularVelocity(float degreesPerSecond);
  void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(float torque, ForceMode mode = ForceMode::Force);
  bool isAwake() const;
  void wakeUp();

  // --- pose (the simulated one; equal to the placement's after every step) ---
  Vec2 position() const;
  float rotation() const;  // degrees about z
  Vec2 worldCenterOfMass() const;
  // A point in the body's local frame (unscaled) ↔ world.
  Vec2 worldPoint(Vec2 local) const;
  Vec2 localPoint(Vec2 world) const;

  // --- hooks ---
  void onEnable() override;
  void onDisable() override;

private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class HingeJoint;
  friend void rcRegister_Body(class TypeRegistry&);  // its registration block, in Body.cpp

  void applyMass();

  BodyType type_ = BodyType::Dynamic;
  PositiveFloat mass_{1.0f};
  BoundedFloat gravityScale_{1.0f};
  NonNegativeFloat linearDrag_{0.0f};
  NonNegativeFloat angularDrag_{0.05f};
  bool simulated_ = true;
  bool bullet_ = false;
  bool fixedRotation_ = false;
  Vec2 velocity_{};  // applied when the Box2D body is created
  float angularVelocity_ = 0;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;            // owned: destroyed in onDisable / the destructor
  std::vector<Collider*> colliders_;  // attached colliders (not owned)
  std::vector<HingeJoint*> joints_;   // joints that use this body, as own or connected (not owned)
  int index_ = -1;                    // in the world's body list
  int depth_ = 0;                     // object depth in the hierarchy, for parent-first write-back
  Vec3 syncScale_{1, 1, 1};           // object scale the shapes were built for
  uint64_t chainStamp_ = 0;           // newest stamp of its object and ancestors, as the last push saw it
};

}  // namespace rc
