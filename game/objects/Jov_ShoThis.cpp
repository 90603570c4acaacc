/*
 * Shows a hint only in the scene whose index is levelNo: elsewhere it switches off as soon as it
 * is enabled, and there at a pointer release.
 */
#include "game/objects/Jov_ShoThis.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Jov_ShoThis::onEnable() {
  if (engine().activeSceneIndex() != levelNo) object().setActive(false);
}

void Jov_ShoThis::update() {
  if (engine().input().pointerReleased()) object().setActive(false);
}

RC_REGISTRATION(Jov_ShoThis) {
  types.component<Jov_ShoThis>("Jov_ShoThis")
      .field("levelNo", &Jov_ShoThis::levelNo, "the build index of the scene in which the hint may show");
}
