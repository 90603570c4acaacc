#pragma once
// The touch test shared by the aiming components: a 3D ray from the main camera through a screen point,
// tested against the shoot area's BoxCollider3D (an object whose name contains "Shoot").
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ray3.h"
#include "platform/render/Camera.h"

namespace shootarea {

// The camera sits this far in front of the level plane: a screen point at depth 0 plus this lands on it.
constexpr rc::Vec3 kToLevelPlane{0, 0, 10};

// When the ray through `screen` (pixels) hits the shoot area: true, and `aim` := the world point of the
// screen point at depth 0 plus kToLevelPlane. False (aim untouched) without a main camera, a physics world
// or a hit.
inline bool aimPoint(rc::Engine& engine, rc::Vec2 screen, rc::Vec3& aim) {
  rc::Camera* cam = rc::Camera::main(engine);
  rc::PhysicsWorld* physics = rc::PhysicsWorld::of(engine);
  if (!cam || !physics) return false;
  rc::CameraRay ray = cam->screenPointToRay(screen);
  rc::RaycastHit3D hit;
  if (!physics->raycast3D(rc::Ray3{ray.origin, ray.direction}, hit)) return false;
  rc::SceneObject* o = hit.object();
  if (!rc::nameContains(o, "Shoot")) return false;
  aim = cam->screenToWorld(rc::Vec3{screen.x, screen.y, 0}) + kToLevelPlane;
  return true;
}

}  // namespace shootarea
