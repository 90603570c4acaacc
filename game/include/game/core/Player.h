#pragma once
// Player: the click gun. A self-contained gun that turns its up axis toward the pointer every frame, mirrors
// itself to face it, and on every press pushes a copy of Bullet out of GunEnd. No cooldown, no shot budget, no
// outcome events: a copy that carries BulletScript still spends a shot of the level when it goes, and each copy
// counts as a shot fired (GameManager::shotsFired, what the completion panel rates). A press while game time is
// frozen (a pause or tip panel up) belongs to that panel and fires nothing.
//
// Every frame: d = pointer's world point (main camera, depth 0) − own position; the up axis turns along d;
// local scale (-1, 1, 1) when d.x > 0, else (1, 1, 1); on a press, Bullet is copied at GunEnd's position with
// this object's rotation, given a force of GunEnd's up axis × Force for one physics step, and destroyed 2 s
// later. Bullet (a template with a Body) and GunEnd are required.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class Player : public rc::Component {
public:
  rc::Template Bullet;              // the projectile it copies; carries a Body
  rc::Ref<rc::SceneObject> GunEnd;  // the muzzle; its up axis is the push direction
  float Force = 500;                // the push given to each copy (force over one step)

  static constexpr double kCopyLifetime = 2;  // seconds of game time

  void start() override;
  void update() override;

private:
  bool ready_ = false;
  void fire();
};
