#pragma once
// Contact: what a collision callback (Component::onCollisionEnter/Exit) is told about the other side.
// Built by PhysicsWorld after a step; valid only during the callback (copy the values you keep).
#include "platform/core/Math.h"

namespace rc {

class Body;
class Collider;
class SceneObject;

struct Contact {
  Collider* collider = nullptr;       // the other collider
  SceneObject* object = nullptr;      // the other collider's object
  Body* body = nullptr;               // the other collider's body; null when it has none (static)
  SceneObject* bodyObject = nullptr;  // the other body's object, or the other collider's object without a body
  Collider* ownCollider = nullptr;    // the receiving side's collider of the pair
  Vec2 points[2];                     // world contact points (enter only; an exit has none)
  int pointCount = 0;
  Vec2 normal;            // unit, from the other collider toward the receiving one (enter only)
  Vec2 relativeVelocity;  // other's velocity minus own at the first point, units/s (enter only)
};

}  // namespace rc
