/*
 * Opens a door pair when the right object enters the trigger, by raising OpenDoor on the
 * Jov_OpenDoors beside it. Nothing here lowers the flag again, and a load check demands that
 * component.
 */
#include "game/objects/DoorTriggerScript.h"

#include "game/core/AuthoredRefs.h"
#include "game/objects/Jov_OpenDoors.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

void DoorTriggerScript::onTriggerEnter(rc::Collider& other) {
  const rc::SceneObject& o = other.object();
  // Either the tag or the name is enough to pass.
  if (!o.compareTag(kOpenerTag) && o.name() != kOpenerName) return;
  if (auto* doors = getComponent<Jov_OpenDoors>()) doors->OpenDoor = true;
}

RC_REGISTRATION(DoorTriggerScript) {
  types.component<DoorTriggerScript>("DoorTriggerScript").check([](DoorTriggerScript& t) {
    authoredrefs::require(t.getComponent<Jov_OpenDoors>() != nullptr, "Jov_OpenDoors",
                          "the door pair on the trigger's own object");
  });
}
