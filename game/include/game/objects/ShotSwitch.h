#pragma once
// ShotSwitch: how a level sets something off with a shot. On an object with a solid collider; every projectile
// ("Laser" in its object name) that collides with it calls `method` by name on `target` (a zone explosive's
// "Explode", a bomb dropper's "Drop"), once per hit, or only on the first hit when `once` is set. Give the
// object a name holding "Destroyer" when the projectile should end on it rather than bounce off. A switch with
// no target or no method does nothing; an unknown method is reported by the engine's message call.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ShotSwitch : public rc::Component {
public:
  rc::Ref<rc::SceneObject> target;  // what a hit sets off
  std::string method;               // operation called by name on target
  bool once = false;                // only the first hit counts
  int hits = 0;                     // projectiles that have hit it so far (state)

  // Sets the target off as a hit does (callable by name, "Hit").
  void Hit();

  void onCollisionEnter(const rc::Contact& contact) override;
};
