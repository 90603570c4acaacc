/*
 * A switch that turns off an electric effect and two pins when a Laser-named object enters its
 * trigger. start checks the three references once and keeps the result in ready_; onTriggerEnter
 * does nothing unless it is true.
 */
#include "game/objects/PowerOffScript.h"

#include "game/core/AuthoredRefs.h"
#include "game/objects/ObjectRules.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

void PowerOffScript::start() {
  const char* idle = "the switch does nothing";
  // The && chain stops at the first missing reference, so only that one is checked and reported
  // per start.
  ready_ = authoredrefs::present(bool(Electriceffect), *this, "PowerOffScript", "Electriceffect", "the electric effect",
                                 idle) &&
           authoredrefs::present(bool(iron_pin1), *this, "PowerOffScript", "iron_pin1", "the first pin", idle) &&
           authoredrefs::present(bool(iron_pin2), *this, "PowerOffScript", "iron_pin2", "the second pin", idle);
}

void PowerOffScript::onTriggerEnter(rc::Collider& other) {
  if (!ready_ || !objectrules::nameHas(other.object(), "Laser")) return;
  // The references are looked up again on each hit because an object present at start may be gone
  // by now; it is skipped and the others are still switched off.
  for (const auto* r : {&Electriceffect, &iron_pin1, &iron_pin2})
    if (rc::SceneObject* o = r->get()) o->setActive(false);
}

RC_REGISTRATION(PowerOffScript) {
  types.component<PowerOffScript>("PowerOffScript")
      .field("Electriceffect", &PowerOffScript::Electriceffect, "the electric effect that is switched off")
      .field("iron_pin1", &PowerOffScript::iron_pin1, "the first pin, deactivated with the effect")
      .field("iron_pin2", &PowerOffScript::iron_pin2, "the second pin, deactivated with the effect")
      .check([](PowerOffScript& p) {
        authoredrefs::require(bool(p.Electriceffect), "Electriceffect", "the electric effect");
        authoredrefs::require(bool(p.iron_pin1), "iron_pin1", "the first pin");
        authoredrefs::require(bool(p.iron_pin2), "iron_pin2", "the second pin");
      });
}
