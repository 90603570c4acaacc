#pragma once
// ShotVictim: what a projectile kills where it strikes (a stickman's ragdoll root). BulletScript asks whether
// it is dead already (sparks fly on the kill only) and kills it at the point hit, without knowing its type.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rc {
class Placement;
}

class ShotVictim : public rc::Component {
public:
  virtual bool killed() const = 0;
  // Kills at `point`, the blood turned by `rot` and parented to `part` (the body part hit); nothing when dead.
  virtual void killByShot(rc::Vec2 point, rc::Quat rot, rc::Placement& part) = 0;
};
