/*
 * Previews where the next shot will first touch something. Each lateUpdate sweeps a circle with
 * the radius of the GameManager's bullet prototype from the muzzle along its right axis, then
 * place() moves the marker to the result. The marker is hidden when the aim line is inactive, a
 * needed object is absent or nothing lies within kReach.
 */
#include "game/core/AimContact.h"

#include <cstdint>

#include "game/core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"

void AimContact::start() { gameManager_ = engine().findObjectOfType<GameManager>(); }

void AimContact::place(bool shown, rc::Vec3 at) {
  rc::SceneObject* marker = Marker.get();
  if (!marker) return;
  if (shown) marker->placement().setPosition(at);
  if (marker->activeSelf() != shown) marker->setActive(shown);
}

void AimContact::lateUpdate() {
  const rc::SceneObject* line = AimLine.get();
  const rc::SceneObject* muzzle = FirePos.get();
  GameManager* gm = gameManager_.get();
  const rc::SceneObject* proto = gm ? gm->bullet.get() : nullptr;
  const rc::CircleCollider* shape = proto ? proto->getComponent<rc::CircleCollider>() : nullptr;
  rc::PhysicsWorld* physics = rc::PhysicsWorld::of(engine());
  if (!line || !line->activeInHierarchy() || !muzzle || !shape || !physics) {
    place(false);
    return;
  }
  rc::QueryOptions query;
  query.hitTriggers = false;
  // Built from the prototype's own layer, so the sweep stops only at layers the project lets that
  // layer collide with: if these are 0 and 3, the mask is 0b1001.
  query.layerMask = 0;
  const rc::Project& project = engine().project();
  for (int layer = 0; layer < 32; ++layer)
    if (project.collides(proto->layer(), layer)) query.layerMask |= uint32_t{1} << layer;
  const rc::Placement& from = muzzle->placement();
  const rc::RaycastHit hit = physics->circleCast(from.position().xy(), shape->radius(), from.right().xy(), kReach,
                                                 query);
  if (!hit) {
    place(false);
    return;
  }
  // The centroid is the circle's centre at first touch, one radius short of the surface; z stays
  // the muzzle's.
  place(true, {hit.centroid.x, hit.centroid.y, from.position().z});
}

RC_REGISTRATION(AimContact) {
  types.component<AimContact>("AimContact")
      .field("FirePos", &AimContact::FirePos, "the muzzle: where the shot leaves, its right axis the way it goes")
      .field("AimLine", &AimContact::AimLine, "the gun's aim line object: the marker shows only while it does")
      .field("Marker", &AimContact::Marker, "put where the shot's circle first touches");
}
