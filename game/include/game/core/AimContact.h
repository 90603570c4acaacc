#pragma once
// AimContact: where the shot will first touch. On a child of the gun, beside the aim line. While the aim line
// shows, a circle of the projectile's radius (GameManager::bullet's CircleCollider) is swept from the muzzle
// along its right axis, the way the shot leaves, through the colliders of the layers the projectile's layer
// collides with; Marker stands at the circle's centre where it first meets a solid one, and is hidden when it
// meets nothing within kReach. Stickmen and triggers are not solid: the shot flies through them, so the mark is
// the first thing it bounces off or ends on. The aim line itself stays the two points from muzzle to cursor.
//
// Runs after the frame step (lateUpdate), when the gun has turned toward this frame's aim.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameManager;

class AimContact : public rc::Component {
public:
  rc::Ref<rc::SceneObject> FirePos;  // the muzzle: where the shot leaves, its right axis the way it goes
  rc::Ref<rc::SceneObject> AimLine;  // the gun's aim line object: the marker shows only while it does
  rc::Ref<rc::SceneObject> Marker;   // put where the shot's circle first touches

  static constexpr float kReach = 60;  // world units: as far as a shot flies in a second

  void start() override;
  void lateUpdate() override;

private:
  rc::Ref<GameManager> gameManager_;
  void place(bool shown, rc::Vec3 at = {});
};
