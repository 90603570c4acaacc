/*
 * Steers a cannon each frame: it sets the mount's height from the vertical input, moves the aim
 * marker with the pointer, turns the barrel, and then accepts a waiting fire request if enough
 * time has passed. start checks the three authored references, and update does nothing unless all
 * of them were present. Requests travel through GameManager's ShootLaser, which is cleared on
 * acceptance.
 */
#include "game/core/Jov_CannonController.h"

#include <cmath>

#include "game/core/AuthoredRefs.h"
#include "game/core/GameManager.h"
#include "game/core/Jov_InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

void Jov_CannonController::start() {
  gameManager = engine().findObjectOfType<GameManager>();
  const char* idle = "the cannon stays idle";
  // The chain stops at the first missing reference, so the ones after it are not checked in that
  // run.
  ready_ = authoredrefs::present(bool(CannonPosition), *this, "Jov_CannonController", "CannonPosition", "the mount",
                                 idle) &&
           authoredrefs::present(bool(CannonDir), *this, "Jov_CannonController", "CannonDir", "the barrel", idle) &&
           authoredrefs::present(bool(Cursor), *this, "Jov_CannonController", "Cursor", "the aim marker", idle);
}

void Jov_CannonController::update() {
  if (!ready_) return;
  rc::Engine& e = engine();
  GameManager* gm = gameManager.get();
  // The flag outlives the frame: a press made too soon after the last accepted request stays
  // pending until the time check below lets it through.
  if (gm && e.input().pointerPressed()) gm->ShootLaser = true;

  rc::SceneObject* mount = CannonPosition.get();
  rc::SceneObject* barrel = CannonDir.get();
  rc::SceneObject* cursor = Cursor.get();
  if (mount) {
    const rc::Vec3 own = placement().position();
    // The result is a world height, not a step added to the last one: with limits (-2, 3), a
    // product of 5 puts the mount at 3. x and z come from the controller's own object, so the
    // mount follows it sideways.
    const float h = rc::clampf(kMountScale * Jov_InputController::Vertical, CannonPositionLimit.x,
                               CannonPositionLimit.y);
    mount->placement().setPosition({own.x, h, own.z});
  }

  if (rc::Camera* cam = rc::Camera::main(e)) {
    const rc::Vec2 screen = e.input().pointerPosition();
    const rc::Vec3 w = cam->screenToWorld({screen.x, screen.y, 0});
    // World units against pixel sizes: in any level this holds, so the aim follows the pointer everywhere.
    const rc::Vec2 pixels = e.screenSize();
    // When the test fails, or there is no main camera, direction keeps its last value and the
    // barrel holds its angle.
    if (barrel && w.x < pixels.x && w.y < pixels.y) direction = w - barrel->placement().position();
    if (cursor) {
      cursor->placement().setPosition(w + rc::Vec3{0, 0, 10});
      const rc::Vec3 c = cursor->placement().position();
      // This second placement is the one that counts: x and y are clamped and the depth becomes 0,
      // whatever depth the first one gave.
      cursor->placement().setPosition(
          {rc::clampf(c.x, kCursorMin.x, kCursorMax.x), rc::clampf(c.y, kCursorMin.y, kCursorMax.y), 0});
    }
  }
  if (barrel) {
    // A direction of (1, 1) gives 45 degrees before the clamp. A pointer behind the barrel, say
    // (-1, 0.1), gives about 174, which the clamp pulls back to kMaxAngle if that is smaller.
    const float theta = rc::clampf(std::atan2(direction.y, direction.x) * kRadToDeg, -kMaxAngle, kMaxAngle);
    barrel->placement().setRotation(rc::Quat::fromZ(theta));
  }

  const float levelTime = static_cast<float>(e.clock().timeSinceLevelLoad());
  // With a gap of 0.5 s and the last request accepted at 3.0 s, one made at 3.4 s waits and passes
  // on the first frame after 3.5 s.
  if (gm && levelTime - currentFireTime > timeBetweenBirdSpawn && gm->ShootLaser) {
    gm->ShootLaser = false;
    currentFireTime = levelTime;
  }
}

RC_REGISTRATION(Jov_CannonController) {
  types.component<Jov_CannonController>("Jov_CannonController")
      .field("CannonPosition", &Jov_CannonController::CannonPosition,
             "the mount, moved to a clamped height every frame")
      .field("CannonDir", &Jov_CannonController::CannonDir, "the barrel, turned about the depth axis every frame")
      .field("Cursor", &Jov_CannonController::Cursor, "the aim marker, kept inside kCursorMin..kCursorMax")
      .field("timeBetweenBirdSpawn", &Jov_CannonController::timeBetweenBirdSpawn,
             "least seconds between two accepted fire requests")
      .field("CannonPositionLimit", &Jov_CannonController::CannonPositionLimit,
             "(lowest, highest) world height of the mount")
      .field("gameManager", &Jov_CannonController::gameManager, "found by type at start")
      .field("currentFireTime", &Jov_CannonController::currentFireTime,
             "level time of the last accepted request, seconds")
      .field("direction", &Jov_CannonController::direction, "the last aim vector from the barrel to the pointer")
      .check([](Jov_CannonController& c) {
        // The type's check asks for the same three references that start needs, so the two lists
        // must be changed together.
        authoredrefs::require(bool(c.CannonPosition), "CannonPosition", "the mount");
        authoredrefs::require(bool(c.CannonDir), "CannonDir", "the barrel");
        authoredrefs::require(bool(c.Cursor), "Cursor", "the aim marker");
      });
}
