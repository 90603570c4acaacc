#include "game/objects/Jov_OpenDoors.h"

#include "game/core/AuthoredRefs.h"
#include "platform/core/Engine.h"

namespace {
void shrink(rc::SceneObject& leaf, float t) {
  const float y = rc::lerpf(leaf.placement().localScale().y, 0, t);
  leaf.placement().setLocalScale({1, y, 1});
}
}  // namespace

void Jov_OpenDoors::start() {
  const char* idle = "the doors never open";
  ready_ = authoredrefs::present(bool(DoorUp), *this, "Jov_OpenDoors", "DoorUp", "the upper door leaf", idle) &&
           authoredrefs::present(bool(DoorDown), *this, "Jov_OpenDoors", "DoorDown", "the lower door leaf", idle);
}

void Jov_OpenDoors::update() {
  if (!ready_ || !OpenDoor) return;
  const float t = rc::clamp01(engine().clock().deltaTime() * kOpenRate);
  if (rc::SceneObject* down = DoorDown.get()) shrink(*down, t);
  if (rc::SceneObject* up = DoorUp.get()) shrink(*up, t);
}
