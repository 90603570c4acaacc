/*
 * A plank that steps through its crack sprites as Laser-named objects hit it, and that alerts two
 * other props. start publishes the plank in the static wood_ref, through which WoodBlastScript
 * polls Check_wood_blast. A contact sets that flag and asks the steel block to drop through
 * SteelDropScript::steelDrop_ref.
 */
#include "game/objects/Jov_WoodScript.h"

#include "game/core/AuthoredRefs.h"
#include "game/objects/ObjectRules.h"
#include "game/objects/SteelDropScript.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/render/SpriteRenderer.h"

rc::Ref<Jov_WoodScript> Jov_WoodScript::wood_ref;

void Jov_WoodScript::start() {
  condition = 0;
  wood_ref = this;
}

void Jov_WoodScript::onCollisionEnter(const rc::Contact& contact) {
  Check_wood_blast = true;
  if (engine().findObjectOfType<SteelDropScript>())
    if (SteelDropScript* block = SteelDropScript::steelDrop_ref.get()) block->checkSteelDrop = true;
  // The two signals above are sent before this filter, so a touch by something other than a laser
  // raises them too.
  if (!contact.object || !objectrules::nameHas(*contact.object, "Laser")) return;
  // With three sprites, hits show 0, 1 and 2 and leave condition at 3; a fourth hit returns here
  // and the last stage stays.
  if (condition < 0 || condition >= static_cast<int>(BrokenSprite.size())) return;
  if (auto* sprite = getComponent<rc::SpriteRenderer>()) sprite->sprite = BrokenSprite[static_cast<size_t>(condition)];
  condition += 1;
}

RC_REGISTRATION(Jov_WoodScript) {
  types.component<Jov_WoodScript>("Jov_WoodScript")
      .field("BrokenSprite", &Jov_WoodScript::BrokenSprite, "crack stages, index 0 first")
      .field("condition", &Jov_WoodScript::condition, "index of the next stage to show; 0 when the plank starts")
      .field("Check_wood_blast", &Jov_WoodScript::Check_wood_blast,
             "set by the first contact of any kind; never cleared")
      .check([](Jov_WoodScript& w) {
        authoredrefs::require(w.getComponent<rc::SpriteRenderer>() != nullptr, "SpriteRenderer",
                              "the plank shows its cracks on a SpriteRenderer of its own object");
      });
}
