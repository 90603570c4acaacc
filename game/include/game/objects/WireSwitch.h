#pragma once
// WireSwitch: what a level uses to power a charged wire from a shot. On an object with a solid collider; give
// it a name holding "Destroyer" so the projectile ends on it. The first projectile ("Laser" in its object
// name) that collides with it throws the switch: `wire` gets HasPower. When the wire's charge front reaches
// its end port, the switch calls `method` by name on `target` (a barrel's "Explode", say), once. Later hits do
// nothing. A wire that is missing when the switch is thrown is logged; the switch then stays unthrown.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Rope;

class WireSwitch : public rc::Component {
public:
  rc::Ref<Rope> wire;               // the cable powered by this switch
  rc::Ref<rc::SceneObject> target;  // what the arriving charge sets off (may be empty)
  std::string method;               // operation called by name on target when the charge arrives
  bool thrown = false;              // the switch was hit (state)
  bool delivered = false;           // the charge arrived and target was called (state)

  // Throws the switch (as a shot does). Callable by name ("Throw").
  void Throw();

  void update() override;
  void onCollisionEnter(const rc::Contact& contact) override;
};
