/*
 * Swaps a projectile that enters the trigger for a copy of a template.
 */
#include "game/core/Jov_ReboundScript.h"

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

void Jov_ReboundScript::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& arriving = other.object();
  if (!arriving.nameContains("Laser")) return;
  engine().destroy(arriving);  // a projectile: its destruction spends its shot
  // Without a template the projectile is still swallowed and nothing comes out.
  if (rc::SceneObject* emitted = Poolname.get())
    engine().copy(*emitted, placement().position(), placement().rotation());
}
