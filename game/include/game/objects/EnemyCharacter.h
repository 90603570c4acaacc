#pragma once
// EnemyCharacter: the ragdoll stickman. Sits on the stickman's root object; every body part is a separate
// physics body listed in `bodypart`, and the colliders of the parts carry "Enemy" in their object names (their
// direct parent object carries this component). While alive the parts are posed (kinematic bodies, trigger
// colliders as authored); death, by either path, lets them go under physics on layer 13 for the rest of the
// level. The stickman lowers GameManager::StickManCount exactly once, whatever kills it and how often.
//
// Either death also flashes the stickman's sprites (HitFlash), visual only.
//
// Callers: the projectile (Dead), KillerObj (Dead and its own blood), the barrel blast (SetMoveble), and this
// component's own speed rule (SetMoveble). Main thread only; safe from contact callbacks.
#include <vector>

#include "game/core/ShotVictim.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rc {
class Body;
class Placement;
}  // namespace rc
class GameManager;

class EnemyCharacter : public ShotVictim {
public:
  bool killed() const override { return dead; }
  void killByShot(rc::Vec2 point, rc::Quat rot, rc::Placement& part) override { Dead(point, rot, part); }
  rc::Ref<GameManager> gmmanager;           // found by type at start
  std::vector<rc::Ref<rc::Body>> bodypart;  // every body part of the ragdoll, set per scene
  bool dead = false;                        // set once the stickman died by either path; never cleared

  // The physics layer dead parts move to.
  static constexpr int kDeadLayer = 13;
  // Speed (units/s) beyond which a part's sideways or downward motion kills the stickman.
  static constexpr float kDeadlySpeed = 10;

  // Kills with blood: the GameManager's BloodEffect is copied at (pos.x, pos.y, 0) with rotation `rot` as a
  // child of `hitobj` (the part that was hit), the count drops by one, the root leaves its parent (keeping its
  // world pose) and every part turns physics-driven, layer 13, solid. No effect when already dead.
  void Dead(rc::Vec2 pos, rc::Quat rot, rc::Placement& hitobj);
  void Dead(rc::Vec2 pos, rc::Quat rot, rc::SceneObject& hitobj);
  // Kills without blood: logs the 32-digit marker, the count drops by one, every part turns physics-driven on
  // layer 13; colliders keep their trigger setting and the root stays attached. No effect when already dead.
  void SetMoveble();

  void start() override;
  void update() override;
};
