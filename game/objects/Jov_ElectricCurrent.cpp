/*
 * Switches an electric effect off when an object whose name matches "Trigger" enters the zone.
 * start checks once that the effect is assigned and keeps the answer in ready_, without which
 * later entries are ignored.
 */
#include "game/objects/Jov_ElectricCurrent.h"

#include "game/core/AuthoredRefs.h"
#include "game/objects/ObjectRules.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

void Jov_ElectricCurrent::start() {
  ready_ = authoredrefs::present(bool(Electriceffect), *this, "Jov_ElectricCurrent", "Electriceffect",
                                 "the electric effect", "nothing is switched off");
}

void Jov_ElectricCurrent::onTriggerEnter(rc::Collider& other) {
  if (!ready_ || !objectrules::nameHas(other.object(), "Trigger")) return;
  // Tested again because ready_ only tells what held at start; the effect may have been destroyed
  // since.
  if (rc::SceneObject* effect = Electriceffect.get()) effect->setActive(false);
}

RC_REGISTRATION(Jov_ElectricCurrent) {
  types.component<Jov_ElectricCurrent>("Jov_ElectricCurrent")
      .field("Electriceffect", &Jov_ElectricCurrent::Electriceffect, "the electric effect that is switched off")
      .check([](Jov_ElectricCurrent& c) {
        authoredrefs::require(bool(c.Electriceffect), "Electriceffect", "the electric effect");
      });
}
