#pragma once
// BulletScript: the projectile. On the projectile template (its object name holds "Laser", so every copy's
// does), with a dynamic Body and a CircleCollider on the same object. The gun gives it position, rotation and
// velocity; everything else it finds itself.
//
// Every frame: ages by the frame time and is destroyed once older than deactivateTime; probes a circle of
// radius 0.5 at its position against the layers in `msk` (keep the projectile's own layer out of it): an
// "Enemy" part makes its collider a trigger (it flies through), plays the hit sound and kills that stickman
// (EnemyCharacter::Dead on the part's parent; a kill also copies the HitSpark template to the hit point); a
// "Destroy" object ends it; nothing found makes it solid again.
// On a collision: "ExpButt" sets off the detonator, "Box" removes the box with an effect and ends the
// projectile, "Explosive" ends it and sets off the barrel, a "Destroyer" body ends it, "Button" releases a Butt.
// However it ends — also when the level is left — its destruction lowers GameManager::currentShot by one,
// unless its shot went on in another projectile (passShotOn): a portal or a rebound panel that swallows a shot
// and emits a projectile in its place hands the count on, so one shot fired is one shot spent.
// When enabled it starts a ShotTrail (an object of its own, which outlives the projectile and fades out).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class CircleCollider;
}
class GameManager;
class ShotTrail;

class BulletScript : public rc::Component {
public:
  float deactivateTime = 3;          // lifetime, seconds
  rc::Ref<GameManager> gameManager;  // found by type each time the projectile is enabled
  float currenttime = 0;             // age: the sum of frame times since the copy was made, seconds
  int msk = 0;                       // layer mask of the overlap probe (bit i = layer i)
  rc::Ref<ShotTrail> trail;          // the line this shot leaves, made when it is enabled (not a file field)
  bool spends = true;                // its destruction spends a shot (not a file field; see passShotOn)

  static constexpr float kProbeRadius = 0.5f;
  static constexpr const char* kHitSpark = "HitSpark";  // template copied where a shot kills (visual only)

  // `swallowed` (a shot being destroyed by a portal or a rebound panel) goes on as `emitted`, the projectile
  // launched in its place: the shot is spent when `emitted` ends, not twice. When either carries no
  // BulletScript (an emitted template that is no projectile) nothing changes and `swallowed` spends as usual.
  static void passShotOn(rc::SceneObject& swallowed, rc::SceneObject* emitted);

  void onEnable() override;
  void update() override;
  void onCollisionEnter(const rc::Contact& contact) override;
  void onDestroy() override;

private:
  rc::CircleCollider* circle() const;
};
