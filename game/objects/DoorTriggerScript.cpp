/*
 * Sets the open flag of the doors on its own object when a matching collider enters, and does
 * nothing if the object has no doors.
 */
#include "game/objects/DoorTriggerScript.h"

#include "game/objects/Jov_OpenDoors.h"
#include "platform/physics/Collider.h"

void DoorTriggerScript::onTriggerEnter(rc::Collider& other) {
  const rc::SceneObject& o = other.object();
  if (!o.compareTag(kOpenerTag) && o.name() != kOpenerName) return;
  if (auto* doors = getComponent<Jov_OpenDoors>()) doors->OpenDoor = true;
}
