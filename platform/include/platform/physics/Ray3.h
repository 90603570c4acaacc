#pragma once
// Ray3 and RaycastHit3D: the 3D ray test of the shoot area (touches are tested against BoxCollider3D
// components, not against the 2D level). See PhysicsWorld::raycast3D.
#include "platform/core/Math.h"

namespace rc {

class BoxCollider3D;
class SceneObject;

struct Ray3 {
  Vec3 origin;
  Vec3 direction{0, 0, 1};  // need not be unit; distances are in world units along its unit direction
  Vec3 at(float distance) const { return origin + direction.normalized() * distance; }
};

struct RaycastHit3D {
  BoxCollider3D* collider = nullptr;  // the nearest box hit; null when none
  Vec3 point;                         // world point of entry
  Vec3 normal;                        // unit world normal of the face entered
  float distance = 0;                 // from the ray's origin, world units

  explicit operator bool() const { return collider != nullptr; }
  SceneObject* object() const;
};

}  // namespace rc
