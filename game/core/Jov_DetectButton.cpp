/*
 * Moves a marker to the touch point while the pointer is held. When the pointer is up, or
 * shootarea::aimPoint finds no point, the marker stays where it was.
 */
#include "game/core/Jov_DetectButton.h"

#include "game/core/ShootArea.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Jov_DetectButton::update() {
  const rc::Input& in = engine().input();
  rc::SceneObject* marker = Cursor.get();
  if (!in.pointerHeld() || !marker) return;
  rc::Vec3 at;
  if (shootarea::aimPoint(engine(), in.pointerPosition(), at)) marker->placement().setPosition(at);
}

RC_REGISTRATION(Jov_DetectButton) {
  types.component<Jov_DetectButton>("Jov_DetectButton")
      .field("Cursor", &Jov_DetectButton::Cursor, "the marker moved to the touch point");
}
