/*
 * Finds one newexplosion at start and passes each Explode() on to it, doing nothing when there is
 * none.
 */
#include "game/objects/Expbutt.h"

#include "game/objects/newexplosion.h"
#include "platform/core/Engine.h"

void Expbutt::start() { explosion = engine().findObjectOfType<newexplosion>(); }

void Expbutt::Explode() {
  if (newexplosion* barrel = explosion.get()) barrel->Explode();
}
