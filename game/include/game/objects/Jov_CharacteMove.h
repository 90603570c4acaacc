#pragma once
// Jov_CharacteMove: the walking stickman. On the stickman's root object together with a Body and an Animator.
// It tags its own object "Enemy" when created (so the level counts it), walks along a platform at MoveSpeed
// while ground lies within 5 units below, turns at walls (closer than Range) and at edges, falls faster (gravity
// scale 5) while nothing is below, is removed by a trigger whose object name contains "Death" (the enemy count
// is not changed), and ends the level in a loss (Jov_GameEvents::OnGameOver) when it collides with an object
// whose tag contains "Friend".
//
// The walker's position is set directly each frame; the body only falls. Its three rays start at its own
// position: they do not report a collider that contains that point (the walker's own body), so keep the
// walker's position inside its collider.
#include "game/core/Settling.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rc {
class Animator;
class Body;
}  // namespace rc

class Jov_CharacteMove : public Settling {
public:
  bool movesForever() const override { return true; }  // a walker never stops by itself
  rc::Vec3 RaycastDirection{0, 0, 0};                  // wall ray: (±Range, 0, 0), recomputed from IsRight
  float Range = 0;                                     // wall ray length, world units
  bool IsRight = false;                                // walking direction: true = +x
  bool move = false;                                   // ground lies below; written every physics step
  float MoveSpeed = 5;                                 // world units per second
  rc::Ref<rc::Animator> Thisanimator;                  // gets the bool "ISRight"
  rc::Vec3 GroundCheck2{0, 0, 0};                      // edge ray direction: x, y become (±1, −1); z is left alone
  rc::Ref<rc::SceneObject> head;                       // head sprite, mirrored while walking left
  bool walkableCharacter = false;                      // false: stands still (death zones and friends still apply)

  static constexpr float kGroundRay = 5;  // length of the ground and edge rays, world units

  void awake() override;
  void onEnable() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(rc::Collider& other) override;
  void onCollisionEnter(const rc::Contact& contact) override;

private:
  void faceHead(bool mirrored);
};
