#pragma once
// Jov_ReboundScript: a trigger in the level that swallows an arriving projectile ("Laser" in the entering
// collider's object name: that object is destroyed) and puts a copy of Poolname at its own position and
// rotation. What the copy does is up to the template; a copy that is a projectile (BulletScript) carries the
// swallowed shot on and spends it when it ends, so a shot off the panel is counted once.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Jov_ReboundScript : public rc::Component {
public:
  rc::Template Poolname;  // emitted in place of each swallowed projectile

  void onTriggerEnter(rc::Collider& other) override;
};
