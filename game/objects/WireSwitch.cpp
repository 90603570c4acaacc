/*
 * Powers a wire when shot, then polls its charge each frame and messages the target once it is
 * full.
 */
#include "game/objects/WireSwitch.h"

#include "game/objects/ObjectRules.h"
#include "game/objects/Rope.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Contact.h"

void WireSwitch::Throw() {
  if (thrown) return;
  Rope* rope = wire.get();
  if (!rope) {
    rc::Log::error("WireSwitch on '" + name() + "': no wire to power");
    return;
  }
  // Set only after the wire was found, so a throw without a wire can be tried again.
  thrown = true;
  rope->HasPower();
}

void WireSwitch::update() {
  if (!thrown || delivered) return;
  Rope* rope = wire.get();
  if (!rope || rope->chargePercent < 1) return;
  // Marked before sending, so delivery counts as done even without a target or method.
  delivered = true;
  if (rc::SceneObject* t = target.get(); t && !method.empty()) engine().sendMessage(*t, method);
}

void WireSwitch::onCollisionEnter(const rc::Contact& contact) {
  if (contact.object && objectrules::nameHas(*contact.object, "Laser")) Throw();
}
