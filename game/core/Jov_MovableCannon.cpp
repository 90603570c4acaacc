/*
 * Places the cannon from the shared input value each frame, once start() has confirmed the
 * reference.
 */
#include "game/core/Jov_MovableCannon.h"

#include "game/core/AuthoredRefs.h"
#include "game/core/GameManager.h"
#include "game/core/Jov_InputController.h"
#include "platform/core/Engine.h"

void Jov_MovableCannon::start() {
  gameManager = engine().findObjectOfType<GameManager>();
  ready_ = authoredrefs::present(bool(CannonObject), *this, "Jov_MovableCannon", "CannonObject", "the cannon that slides",
                                 "nothing slides");
}

void Jov_MovableCannon::update() {
  rc::SceneObject* cannon = CannonObject.get();
  if (!ready_ || !cannon) return;
  rc::Vec3 p = cannon->placement().localPosition();
  // An absolute position, not a step: Vertical 0.5 with a limit of 4 gives x = 2 every frame, with
  // no drift.
  cannon->placement().setLocalPosition({Jov_InputController::Vertical * CannonMoveLimit, p.y, p.z});
}
