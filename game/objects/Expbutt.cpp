/*
 * Passes an Explode message on to the newexplosion found in the scene at start; if there is none,
 * the message has no effect.
 */
#include "game/objects/Expbutt.h"

#include "game/objects/newexplosion.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Expbutt::start() { explosion = engine().findObjectOfType<newexplosion>(); }

void Expbutt::Explode() {
  if (newexplosion* barrel = explosion.get()) barrel->Explode();
}

RC_REGISTRATION(Expbutt) {
  types.component<Expbutt, ShotFuse>("Expbutt")
      .field("explosion", &Expbutt::explosion, "found by type at start")
      .message("Explode", &Expbutt::Explode);
}
