/*
 * A trigger zone that tells a charge what is inside it. Objects that enter are matched by name and
 * stored in the charge's Stickman or Barrels reference, and a matching object that leaves resets
 * the same reference. Without a charge in parents, an entry is only logged.
 */
#include "game/objects/Jov_inputExplosive.h"

#include "game/objects/Jov_ParentExplosive.h"
#include "game/objects/ObjectRules.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

void Jov_inputExplosive::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& o = other.object();
  rc::Log::info(o.name());
  Jov_ParentExplosive* charge = parents.get();
  if (!charge) return;
  if (objectrules::nameHas(o, "Stickman")) charge->Stickman = &o;
  // Not an else branch: a name that matches both words fills both references.
  if (objectrules::nameHas(o, "Explosive")) charge->Barrels = &o;
}

void Jov_inputExplosive::onTriggerExit(rc::Collider& other) {
  rc::SceneObject& o = other.object();
  Jov_ParentExplosive* charge = parents.get();
  if (!charge) return;
  if (objectrules::nameHas(o, "Stickman")) charge->Stickman.reset();
  if (objectrules::nameHas(o, "Explosive")) charge->Barrels.reset();
}

RC_REGISTRATION(Jov_inputExplosive) {
  types.component<Jov_inputExplosive>("Jov_inputExplosive")
      .field("parents", &Jov_inputExplosive::parents, "the charge this zone reports to");
}
