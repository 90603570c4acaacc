/*
 * Hides its object on enabling in another scene, or later on pointer release.
 */
#include "game/objects/Jov_ShoThis.h"

#include "platform/core/Engine.h"

void Jov_ShoThis::onEnable() {
  if (engine().activeSceneIndex() != levelNo) object().setActive(false);
}

void Jov_ShoThis::update() {
  if (engine().input().pointerReleased()) object().setActive(false);
}
