/*
 * Binds field names to the members of three components and gives each a load check on the
 * references it cannot do without. A check stops at its first failure, because require throws a
 * LoadError, so later lines can rely on what earlier ones established.
 */
#include "game/core/CannonTypes.h"

#include "game/core/AuthoredRefs.h"
#include "game/core/GameManager.h"
#include "game/core/Jov_CannonController.h"
#include "game/core/Jov_MovableCannon.h"
#include "game/core/Player.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"

using authoredrefs::require;

void registerCannonTypes(rc::TypeRegistry& types) {
  // gameManager is registered but not checked, so data that leaves it unset still loads.
  types.component<Jov_CannonController>("Jov_CannonController")
      .field("CannonPosition", &Jov_CannonController::CannonPosition)
      .field("CannonDir", &Jov_CannonController::CannonDir)
      .field("Cursor", &Jov_CannonController::Cursor)
      .field("timeBetweenBirdSpawn", &Jov_CannonController::timeBetweenBirdSpawn)
      .field("CannonPositionLimit", &Jov_CannonController::CannonPositionLimit)
      .field("gameManager", &Jov_CannonController::gameManager)
      .field("currentFireTime", &Jov_CannonController::currentFireTime)
      .field("direction", &Jov_CannonController::direction)
      .check([](Jov_CannonController& c) {
        require(bool(c.CannonPosition), "CannonPosition", "the mount");
        require(bool(c.CannonDir), "CannonDir", "the barrel");
        require(bool(c.Cursor), "Cursor", "the aim marker");
      });

  types.component<Jov_MovableCannon>("Jov_MovableCannon")
      .field("CannonObject", &Jov_MovableCannon::CannonObject)
      .field("CannonMoveLimit", &Jov_MovableCannon::CannonMoveLimit)
      .field("gameManager", &Jov_MovableCannon::gameManager)
      .check([](Jov_MovableCannon& c) { require(bool(c.CannonObject), "CannonObject", "the cannon that slides"); });

  types.component<Player>("Player")
      .field("Bullet", &Player::Bullet)
      .field("GunEnd", &Player::GunEnd)
      .field("Force", &Player::Force)
      .check([](Player& p) {
        require(bool(p.Bullet), "Bullet", "the projectile template");
        // Must follow the Bullet check, since both the test and the message dereference it; the
        // message is built even when the Body exists. A template named Ball without one gives
        // "Bullet's Body is not set (the template 'Ball' needs a Body to be pushed)".
        require(p.Bullet.get()->getComponent<rc::Body>() != nullptr, "Bullet's Body",
                "the template '" + p.Bullet.get()->name() + "' needs a Body to be pushed");
        require(bool(p.GunEnd), "GunEnd", "the muzzle");
      });
}
