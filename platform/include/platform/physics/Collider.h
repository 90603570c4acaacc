#pragma once
// Collider: the base of the 2D collider components (CircleCollider, BoxCollider, PolygonCollider,
// EdgeCollider). A collider belongs to the nearest enabled Body on its object or an ancestor; without one it
// is static (fixed where its object is). Its shape follows its object's placement: offset and sizes are in the
// object's local units, scaled by the object's world scale.
//
// Lifetime: the Box2D shapes exist while the component is enabled on an active object (onEnable creates them,
// onDisable removes them). Every setter takes effect at once. Changing the shape rebuilds the shapes: current
// contacts end (exit callbacks) and begin again at the next step. Changing the trigger flag keeps the shapes:
// a touching pair whose kind changes gets the exit of the old kind and the enter of the new one at once (a
// collision becomes a trigger overlap or back); a pair that was and stays a trigger pair hears nothing.
// Main thread only; not inside Box2D callbacks (the engine never runs game code there).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsFields.h"

class b2Body;
class b2Fixture;

namespace rc {

class Body;
class PhysicsWorld;

// Receives a collider's shapes in the collider's local units (before its object's placement is applied).
class ShapeSink {
public:
  virtual ~ShapeSink() = default;
  virtual void circle(Vec2 center, float radius) = 0;
  virtual void polygon(const Vec2* points, int count) = 0;  // convex, 3..8 points
  virtual void segment(Vec2 a, Vec2 b) = 0;
};

class Collider : public Component {
public:
  Collider();
  ~Collider() override;

  // --- authored (fields "offset", "isTrigger", "friction", "bounciness") ---
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);  // a trigger reports overlaps and pushes nothing (a Box2D sensor)
  float friction() const { return friction_; }
  void setFriction(float friction);  // >= 0; mixed as sqrt(a·b)
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);  // >= 0; mixed as max(a, b); 1 bounces without loss
  // Field "groundOnly": meets only static colliders (the level's ground and walls) and other groundOnly
  // colliders, nothing else. What a limp ragdoll lands and piles up with, without ever stopping a shot or a prop.
  bool groundOnly() const { return groundOnly_; }

  // --- where it belongs ---
  Body* attachedBody() const { return attached_; }  // null when static or not in the world
  SceneObject& bodyObject() const;                  // the body's object, or this collider's own
  bool inWorld() const { return !fixtures_.empty() || staticBody_ != nullptr; }
  // The world bounding box of the current shapes (min, max); zero when not in the world.
  void bounds(Vec2& min, Vec2& max) const;
  // True when the world point lies inside the collider's shapes.
  bool overlapPoint(Vec2 worldPoint) const;

  // --- hooks ---
  void onEnable() override;
  void onDisable() override;

protected:
  // Subclasses describe their shapes; called whenever the shapes are (re)built.
  virtual void makeShapes(ShapeSink& sink) const = 0;
  // Subclasses call this after changing their shape parameters.
  void rebuild();

private:
  friend class PhysicsWorld;
  friend class Body;
  friend void rcRegister_Collider(class TypeRegistry&);  // its registration block, in Collider.cpp

  Vec2 offset_{};
  bool isTrigger_ = false;
  bool groundOnly_ = false;
  NonNegativeFloat friction_{0.4f};
  NonNegativeFloat bounciness_{0.0f};

  // Owned by the world while in it: our fixtures on the attached body (or on staticBody_).
  PhysicsWorld* world_ = nullptr;
  Body* attached_ = nullptr;
  b2Body* staticBody_ = nullptr;  // our own static Box2D body when no Body holds us
  std::vector<b2Fixture*> fixtures_;
  uint32_t id_ = 0;         // pair key for contact counting
  int detachedIndex_ = -1;  // index in the world's list of colliders that track their own placement
  // Last placement seen, relative to the body (or world for static): rebuild when it changes.
  Vec3 relPos_{};
  float relAngle_ = 0;
  Vec3 relScale_{1, 1, 1};
  SceneObject* relBodyObject_ = nullptr;
  int relDepth_ = 0;  // steps from this object up to relBodyObject_ when it was attached (0: none, or the same)
  bool warnedTooSmall_ = false;  // a shape shrinking toward zero is rebuilt every step: say so once
};

}  // namespace rc
