/*
 * Counts hits and turns each into a named message to the target, or just the first when once is
 * set.
 */
#include "game/objects/ShotSwitch.h"

#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/physics/Contact.h"

void ShotSwitch::Hit() {
  ++hits;
  if (once && hits > 1) return;
  if (rc::SceneObject* t = target.get(); t && !method.empty()) engine().sendMessage(*t, method);
}

void ShotSwitch::onCollisionEnter(const rc::Contact& contact) {
  if (contact.object && objectrules::nameHas(*contact.object, "Laser")) Hit();
}
