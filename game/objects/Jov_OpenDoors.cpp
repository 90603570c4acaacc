#include "game/objects/Jov_OpenDoors.h"

#include <cmath>

#include "game/core/AuthoredRefs.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace {
// Below this share of its height a leaf is out of sight (a ten-thousandth of a pixel on a tall door).
constexpr float kGoneScale = 1e-4f;

void shrink(rc::SceneObject& leaf, float t) {
  const float from = leaf.placement().localScale().y;
  if (from == 0) return;  // open: nothing changes any more
  float y = rc::lerpf(from, 0, t);
  // The ease never arrives, and every change of scale rebuilds the leaf's collider: an open door kept
  // rebuilding two colliders on every physics step, down through the denormals. It ends at zero instead.
  if (std::fabs(y) < kGoneScale) y = 0;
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

RC_REGISTRATION(Jov_OpenDoors) {
  types.component<Jov_OpenDoors>("Jov_OpenDoors")
      .field("DoorUp", &Jov_OpenDoors::DoorUp, "upper leaf")
      .field("DoorDown", &Jov_OpenDoors::DoorDown, "lower leaf")
      .field("OpenDoor", &Jov_OpenDoors::OpenDoor, "true once the doors are opening; never cleared")
      .check([](Jov_OpenDoors& d) {
        authoredrefs::require(bool(d.DoorUp), "DoorUp", "the upper door leaf");
        authoredrefs::require(bool(d.DoorDown), "DoorDown", "the lower door leaf");
      });
}
