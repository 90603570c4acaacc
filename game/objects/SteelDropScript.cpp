#include "game/objects/SteelDropScript.h"

#include "platform/physics/Body.h"

thread_local rc::Ref<SteelDropScript> SteelDropScript::steelDrop_ref;

void SteelDropScript::start() { steelDrop_ref = this; }

void SteelDropScript::update() {
  if (!checkSteelDrop) return;
  // Both setters ignore a value the body already has, so repeating them every frame costs nothing.
  if (rc::Body* body = getComponent<rc::Body>()) {
    body->setType(rc::BodyType::Dynamic);
    body->setMass(kDropMass);
  }
}
