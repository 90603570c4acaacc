/*
 * Deactivates the "Shoot" object on enable, if one is found.
 */
#include "game/core/Jov_GameOver.h"

#include "platform/core/Engine.h"

void Jov_GameOver::onEnable() {
  if (rc::SceneObject* area = engine().find("Shoot")) area->setActive(false);
}
