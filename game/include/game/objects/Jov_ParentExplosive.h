#pragma once
// Jov_ParentExplosive: the charge of a paired explosive; its zone is a Jov_inputExplosive that reports the last
// plain stickman ("Stickman") and the last other explosive ("Explosive") inside it. Explode() (scene bindings,
// or the message "Explode") removes, at the end of the frame:
//   stickman and explosive recorded → both, the charge stays;  stickman only → it and the charge;
//   explosive only → it and the charge (and logs 29 '+');     nothing → the charge.
// No sound, no effect, and StickManCount is left as it is.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Jov_ParentExplosive : public rc::Component {
public:
  rc::Ref<rc::SceneObject> Stickman;  // last "Stickman" object that entered the zone
  rc::Ref<rc::SceneObject> Barrels;   // last "Explosive" object that entered the zone

  void Explode();
};
