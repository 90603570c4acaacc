#pragma once
// Jov_StickManObstacle: a crushing obstacle (a clay ball, say: "ClayBall" in its object name). On an object with
// a Body and a solid collider. Heavy: its gravity scale is held at 5. A plain stickman ("Stickman" in the other
// collider's object name) it collides with is crushed: its object is destroyed, ParticleEffect is copied there
// (removed after 2 s) and a copy of the SquashedStickman template (a flattened stickman, visual only) is left
// lying where it stood, in its tint, for the rest of the level; the level's StickManCount drops by one and, at 0 or less, the level is won at once
// (Jov_GameEvents::OnGameComplete). A zone explosive sets `thisthrow`, after which the obstacle is shoved right
// with an impulse of 100 every frame, for good.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class SoundController;

class Jov_StickManObstacle : public rc::Component {
public:
  rc::Template ParticleEffect;            // copied where a stickman is crushed; each copy lives 2 s
  bool thisthrow = false;                 // shoved right every frame while set; nothing clears it
  rc::Ref<SoundController> soundcontrol;  // found by type at start

  static constexpr float kThrowImpulse = 100;
  static constexpr float kGravityScale = 5;
  static constexpr double kEffectLifetime = 2;
  static constexpr const char* kSquashed = "SquashedStickman";  // template left where a stickman is crushed

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onCollisionEnter(const rc::Contact& contact) override;

private:
  void leaveSquash(const rc::SceneObject& victim);
};
