#pragma once
// RodMovementScript: a rod that a shot sends between two markers. On an object with a solid collider (give it
// a kinematic Body so what rests on it is carried and pushed properly).
//
// Every frame the rod's world position eases toward its target — endObj's position while `endPosCheck` is
// set, else startObj's — by the factor frame time (at most 1): about 1/60 of the remaining way per frame at
// 60 frames per second. The position is set directly, not through forces. A collision with a shot ("Laser" in
// the other collider's object name) flips `endPosCheck`, so each shot sends it toward the other marker, at
// once, even before it arrived. Both markers are required.
#include "game/core/Settling.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RodMovementScript : public Settling {
public:
  // Still easing toward its marker: it moves by placement, so its body's velocity does not show it.
  bool stillActing() const override;
  rc::Ref<rc::SceneObject> startObj;  // marker of the rest position
  rc::Ref<rc::SceneObject> endObj;    // marker of the other position
  bool endPosCheck = false;           // current target: false = startObj, true = endObj

  // Units left to its current target (0 while it is not ready to move). It eases by the frame time's share of
  // that way per frame, so its speed in units per second is about this distance.
  float remaining() const;

  void start() override;
  void update() override;
  void onCollisionEnter(const rc::Contact& contact) override;

private:
  bool ready_ = false;
};
