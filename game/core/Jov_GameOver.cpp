/*
 * Switches off the object named "Shoot", if there is one, when the component is enabled.
 */
#include "game/core/Jov_GameOver.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Jov_GameOver::onEnable() {
  if (rc::SceneObject* area = engine().find("Shoot")) area->setActive(false);
}

RC_REGISTRATION(Jov_GameOver) { types.component<Jov_GameOver>("Jov_GameOver"); }
