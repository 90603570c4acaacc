/*
 * Sends the message named in method to a target when a Laser-named object hits it, or when it
 * receives the message Hit itself.
 */
#include "game/objects/ShotSwitch.h"

#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Contact.h"

void ShotSwitch::Hit() {
  // Counted before the once test, so hits keeps rising: with once set, the second hit makes it 2
  // and sends nothing.
  ++hits;
  if (once && hits > 1) return;
  if (rc::SceneObject* t = target.get(); t && !method.empty()) engine().sendMessage(*t, method);
}

void ShotSwitch::onCollisionEnter(const rc::Contact& contact) {
  if (contact.object && objectrules::nameHas(*contact.object, "Laser")) Hit();
}

RC_REGISTRATION(ShotSwitch) {
  types.component<ShotSwitch>("ShotSwitch")
      .field("target", &ShotSwitch::target, "what a hit sets off")
      .field("method", &ShotSwitch::method, "operation called by name on target")
      .field("once", &ShotSwitch::once, "only the first hit counts")
      .field("hits", &ShotSwitch::hits, "projectiles that have hit it so far (state)")
      .message("Hit", &ShotSwitch::Hit);
}
