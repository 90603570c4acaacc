/*
 * A switch that powers a Rope and, once the charge has reached the far end, sends a named message
 * to its target. Throw starts the charge after a laser hit or a message, and update then polls the
 * rope's chargePercent. thrown and delivered each guard their step against running twice.
 */
#include "game/objects/WireSwitch.h"

#include "game/objects/ObjectRules.h"
#include "game/objects/Rope.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Contact.h"

void WireSwitch::Throw() {
  if (thrown) return;
  Rope* rope = wire.get();
  if (!rope) {
    rc::Log::error("WireSwitch on '" + name() + "': no wire to power");
    return;
  }
  // Set only once a wire is found, so a switch that had none can still be thrown later.
  thrown = true;
  rope->HasPower();
}

void WireSwitch::update() {
  if (!thrown || delivered) return;
  Rope* rope = wire.get();
  // Not a test for equality, because chargePercent can end a little above 1.
  if (!rope || rope->chargePercent < 1) return;
  // Set before the message goes out, and also when there is no target to call.
  delivered = true;
  if (rc::SceneObject* t = target.get(); t && !method.empty()) engine().sendMessage(*t, method);
}

void WireSwitch::onCollisionEnter(const rc::Contact& contact) {
  if (contact.object && objectrules::nameHas(*contact.object, "Laser")) Throw();
}

RC_REGISTRATION(WireSwitch) {
  types.component<WireSwitch>("WireSwitch")
      .field("wire", &WireSwitch::wire, "the cable powered by this switch")
      .field("target", &WireSwitch::target, "what the arriving charge sets off (may be empty)")
      .field("method", &WireSwitch::method, "operation called by name on target when the charge arrives")
      .field("thrown", &WireSwitch::thrown, "the switch was hit (state)")
      .field("delivered", &WireSwitch::delivered, "the charge arrived and target was called (state)")
      .message("Throw", &WireSwitch::Throw);
}
