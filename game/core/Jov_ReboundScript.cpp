/*
 * Swallows an object whose name contains "Laser" when it enters the trigger, and emits a copy of
 * Poolname at this panel's own position and rotation.
 */
#include "game/core/Jov_ReboundScript.h"

#include <string_view>

#include "game/core/BulletScript.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

void Jov_ReboundScript::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& arriving = other.object();
  if (!arriving.nameContains("Laser")) return;
  // The arriving object is still used by passShotOn below, so this relies on destroy not freeing
  // it at once.
  engine().destroy(arriving);
  rc::SceneObject* emitted = nullptr;
  if (rc::SceneObject* proto = Poolname.get())
    emitted = &engine().copy(*proto, placement().position(), placement().rotation());
  // A projectile emitted in its place carries the shot on; otherwise the swallowed one spends it.
  BulletScript::passShotOn(arriving, emitted);
}

RC_REGISTRATION(Jov_ReboundScript) {
  types.component<Jov_ReboundScript>("Jov_ReboundScript")
      .field("Poolname", &Jov_ReboundScript::Poolname, "emitted in place of each swallowed projectile");
}
