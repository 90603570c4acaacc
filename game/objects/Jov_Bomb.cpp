/*
 * Keeps a parent bomb's StickMan reference in step with this trigger zone: an entering object
 * whose name matches "Stickman" is stored, and such an object leaving clears it. The bomb consults
 * the reference when it explodes.
 */
#include "game/objects/Jov_Bomb.h"

#include "game/objects/Jov_ParentBomb.h"
#include "game/objects/ObjectRules.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

void Jov_Bomb::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& o = other.object();
  rc::Log::info(o.name());
  if (Jov_ParentBomb* bomb = parents.get())
    if (objectrules::nameHas(o, "Stickman")) bomb->StickMan = &o;
}

void Jov_Bomb::onTriggerExit(rc::Collider& other) {
  rc::SceneObject& o = other.object();
  if (Jov_ParentBomb* bomb = parents.get())
    if (objectrules::nameHas(o, "Stickman")) bomb->StickMan.reset();
}

RC_REGISTRATION(Jov_Bomb) {
  types.component<Jov_Bomb>("Jov_Bomb").field("parents", &Jov_Bomb::parents, "the bomb this zone reports to");
}
