#pragma once
// RaycastHit: the result of a 2D query (ray cast, circle cast). Empty (collider null) when nothing was hit.
// The pointers stay valid until the end of the frame (destroys are deferred); keep Refs for longer.
#include "platform/core/Math.h"

namespace rc {

class Body;
class Collider;
class SceneObject;

struct RaycastHit {
  Collider* collider = nullptr;  // what was hit
  Body* body = nullptr;          // its body; null for a collider without one
  Vec2 point;                    // world point of the hit (circle casts: the point on the collider)
  Vec2 normal;                   // unit surface normal at the point, pointing back toward the caster
  float distance = 0;            // along the cast direction, world units (0 for an overlap at the start)
  float fraction = 0;            // distance / cast length (0..1)
  Vec2 centroid;                 // circle casts: the circle's centre at the hit; rays: the point

  explicit operator bool() const { return collider != nullptr; }
  // The hit collider's object, and the object of its body (or the collider's object when it has none).
  SceneObject* object() const;
  SceneObject* bodyObject() const;
};

}  // namespace rc
