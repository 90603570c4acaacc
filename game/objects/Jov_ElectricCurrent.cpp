/*
 * Checks its required reference once in start and lets the trigger callback act only if that check
 * passed.
 */
#include "game/objects/Jov_ElectricCurrent.h"

#include "game/core/AuthoredRefs.h"
#include "game/objects/ObjectRules.h"
#include "platform/physics/Collider.h"

void Jov_ElectricCurrent::start() {
  ready_ = authoredrefs::present(bool(Electriceffect), *this, "Jov_ElectricCurrent", "Electriceffect",
                                 "the electric effect", "nothing is switched off");
}

void Jov_ElectricCurrent::onTriggerEnter(rc::Collider& other) {
  if (!ready_ || !objectrules::nameHas(other.object(), "Trigger")) return;
  // ready_ holds the result from start, so the reference is tested again before use.
  if (rc::SceneObject* effect = Electriceffect.get()) effect->setActive(false);
}
