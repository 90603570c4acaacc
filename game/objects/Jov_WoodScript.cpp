/*
 * Reacts to contacts: each one sets flags on the plank and the steel block, and a laser also
 * advances the crack sprite.
 */
#include "game/objects/Jov_WoodScript.h"

#include "game/objects/ObjectRules.h"
#include "game/objects/SteelDropScript.h"
#include "platform/core/Engine.h"
#include "platform/physics/Contact.h"
#include "platform/render/SpriteRenderer.h"

thread_local rc::Ref<Jov_WoodScript> Jov_WoodScript::wood_ref;

void Jov_WoodScript::start() {
  condition = 0;
  wood_ref = this;
}

void Jov_WoodScript::onCollisionEnter(const rc::Contact& contact) {
  Check_wood_blast = true;
  if (engine().findObjectOfType<SteelDropScript>())
    if (SteelDropScript* block = SteelDropScript::steelDrop_ref.get()) block->checkSteelDrop = true;
  if (!contact.object || !objectrules::nameHas(*contact.object, "Laser")) return;
  // With three sprites, shots show 0, 1 and 2; at condition 3 this returns and the last stage
  // stays. An empty list shows nothing.
  if (condition < 0 || condition >= static_cast<int>(BrokenSprite.size())) return;
  if (auto* sprite = getComponent<rc::SpriteRenderer>()) sprite->sprite = BrokenSprite[static_cast<size_t>(condition)];
  condition += 1;
}
