/*
 * Slides a cannon sideways to follow the shared Jov_InputController::Vertical. The load check
 * rejects a scene with no cannon set, while start logs the same lack once and leaves ready_ false,
 * which keeps update idle.
 */
#include "game/core/Jov_MovableCannon.h"

#include "game/core/AuthoredRefs.h"
#include "game/core/GameManager.h"
#include "game/core/Jov_InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Jov_MovableCannon::start() {
  gameManager = engine().findObjectOfType<GameManager>();
  ready_ = authoredrefs::present(bool(CannonObject), *this, "Jov_MovableCannon", "CannonObject",
                                 "the cannon that slides", "nothing slides");
}

void Jov_MovableCannon::update() {
  rc::SceneObject* cannon = CannonObject.get();
  // ready_ is decided once in start, so the reference is tested again each frame in case the
  // cannon has gone since.
  if (!ready_ || !cannon) return;
  rc::Vec3 p = cannon->placement().localPosition();
  // The offset is set, not added up: Vertical -0.5 with a limit of 2 puts local x at -1, and y and
  // z stay as they were.
  cannon->placement().setLocalPosition({Jov_InputController::Vertical * CannonMoveLimit, p.y, p.z});
}

RC_REGISTRATION(Jov_MovableCannon) {
  types.component<Jov_MovableCannon>("Jov_MovableCannon")
      .field("CannonObject", &Jov_MovableCannon::CannonObject, "the cannon that slides")
      .field("CannonMoveLimit", &Jov_MovableCannon::CannonMoveLimit,
             "sideways offset per unit of Vertical, world units")
      .field("gameManager", &Jov_MovableCannon::gameManager, "found by type at start")
      .check([](Jov_MovableCannon& c) {
        authoredrefs::require(bool(c.CannonObject), "CannonObject", "the cannon that slides");
      });
}
