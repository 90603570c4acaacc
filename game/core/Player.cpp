/*
 * Turns the gun toward the pointer every frame and fires a copy of the projectile template on a
 * press. update aims before it fires, so a shot leaves along the aim of the same frame. start must
 * find both references set, or update does nothing.
 */
#include "game/core/Player.h"

#include "game/core/AuthoredRefs.h"
#include "game/core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/render/Camera.h"

void Player::start() {
  const char* idle = "the gun never fires";
  // The && stops at the first missing reference, so with both unset only Bullet is logged.
  ready_ = authoredrefs::present(bool(Bullet), *this, "Player", "Bullet", "the projectile template", idle) &&
           authoredrefs::present(bool(GunEnd), *this, "Player", "GunEnd", "the muzzle", idle);
}

void Player::update() {
  rc::Engine& e = engine();
  rc::Camera* cam = rc::Camera::main(e);
  if (!ready_ || !cam) return;
  const rc::Vec2 screen = e.input().pointerPosition();
  const rc::Vec3 w = cam->screenToWorld({screen.x, screen.y, 0});
  const rc::Vec3 own = placement().position();
  const rc::Vec2 d{w.x - own.x, w.y - own.y};
  placement().setUp({d.x, d.y, 0});
  // The gun is mirrored when the pointer is to its right; straight above or below, where d.x is 0,
  // it stays unmirrored.
  placement().setLocalScale(d.x > 0 ? rc::Vec3{-1, 1, 1} : rc::Vec3{1, 1, 1});

  // A time scale of 0 blocks firing, but the aim above still follows the pointer.
  if (e.input().pointerPressed() && e.clock().timeScale() != 0) fire();
}

void Player::fire() {
  rc::Engine& e = engine();
  rc::SceneObject* proto = Bullet.get();
  rc::SceneObject* muzzle = GunEnd.get();
  if (!proto || !muzzle) return;
  rc::SceneObject& shot = e.copy(*proto, muzzle->placement().position(), placement().rotation());
  shot.setActive(true);
  if (rc::Body* body = shot.getComponent<rc::Body>()) body->addForce(muzzle->placement().up().xy() * Force);
  // The copy is given a limited life here, so shots that hit nothing do not pile up.
  e.destroy(shot, kCopyLifetime);
  // Without a GameManager the shot still flies but is not counted.
  if (GameManager* gm = e.findObjectOfType<GameManager>()) gm->shotsFired += 1;
}

RC_REGISTRATION(Player) {
  types.component<Player>("Player")
      .field("Bullet", &Player::Bullet, "the projectile it copies; carries a Body")
      .field("GunEnd", &Player::GunEnd, "the muzzle; its up axis is the push direction")
      .field("Force", &Player::Force, "the push given to each copy (force over one step)")
      .check([](Player& p) {
        // This must come before the Body check, which dereferences Bullet; require throws when it
        // is unset.
        authoredrefs::require(bool(p.Bullet), "Bullet", "the projectile template");
        authoredrefs::require(p.Bullet.get()->getComponent<rc::Body>() != nullptr, "Bullet's Body",
                              "the template '" + p.Bullet.get()->name() + "' needs a Body to be pushed");
        authoredrefs::require(bool(p.GunEnd), "GunEnd", "the muzzle");
      });
}
