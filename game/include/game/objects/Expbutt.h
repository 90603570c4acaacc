#pragma once
// Expbutt: a detonator button, on an object whose collider's object name contains "ExpButt". At start it binds
// to the first barrel the engine finds by type (with several barrels, the first in scene order); Explode()
// (the projectile's hit, or the message "Explode") sets that barrel off again each time.
#include "game/core/ShotFuse.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class newexplosion;

class Expbutt : public ShotFuse {
public:
  Kind fuseKind() const override { return Kind::Button; }
  rc::Ref<newexplosion> explosion;  // found by type at start

  void Explode() override;
  void start() override;
};
