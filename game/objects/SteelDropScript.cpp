/*
 * A steel block that is held until another script asks it to drop. start publishes the block in
 * steelDrop_ref, through which the plank sets checkSteelDrop; the block's next update then makes
 * its body dynamic with kDropMass.
 */
#include "game/objects/SteelDropScript.h"

#include "game/core/AuthoredRefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"

// One reference for all blocks: it points to the one whose start ran last.
rc::Ref<SteelDropScript> SteelDropScript::steelDrop_ref;

void SteelDropScript::start() { steelDrop_ref = this; }

void SteelDropScript::update() {
  if (!checkSteelDrop) return;
  // Both setters ignore a value the body already has, so repeating them every frame costs nothing.
  if (rc::Body* body = getComponent<rc::Body>()) {
    body->setType(rc::BodyType::Dynamic);
    body->setMass(kDropMass);
  }
}

RC_REGISTRATION(SteelDropScript) {
  types.component<SteelDropScript>("SteelDropScript")
      .field("checkSteelDrop", &SteelDropScript::checkSteelDrop, "drop request, set by the plank; never cleared")
      .check([](SteelDropScript& s) {
        authoredrefs::require(s.getComponent<rc::Body>() != nullptr, "Body",
                              "the block drops by making its own Body dynamic");
      });
}
