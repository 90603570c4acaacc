/*
 * Burns a fuse and then explodes: update counts TimeToExplode down while starttime is set and
 * calls Explode at zero. Explode kills the StickMan reported by the Jov_Bomb zone if it is still
 * present, and destroys the bomb either way.
 */
#include "game/objects/Jov_ParentBomb.h"

#include "game/core/GameManager.h"
#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

void Jov_ParentBomb::update() {
  if (starttime) TimeToExplode -= engine().clock().deltaTime();
  // The frame that ends the fuse may overshoot: 0.01 s left less a frame of 0.02 s gives -0.01.
  // The pendingDestroy test keeps a bomb that is already going from exploding again.
  if (TimeToExplode <= 0 && !object().pendingDestroy()) {
    explode = true;
    Explode();
  }
}

void Jov_ParentBomb::Explode() {
  rc::Engine& e = engine();
  if (objectrules::present(StickMan)) {
    rc::Log::info("-----------------------------");
    if (rc::SceneObject* fx = ExplosionEffect.get()) e.copy(*fx, placement().position(), rc::Quat::identity());
    e.destroy(*StickMan.get());
    if (GameManager* gm = e.findObjectOfType<GameManager>()) gm->StickManCount -= 1;
    e.destroy(object());
  } else {
    e.destroy(object());
    // Destruction is only pending here, so the child can still be read. The effect appears at the
    // first child, or at the bomb itself if it has none.
    rc::SceneObject* first = object().child(0);
    rc::Vec3 at = first ? first->placement().position() : placement().position();
    if (rc::SceneObject* fx = ExplosionEffect.get()) e.copy(*fx, at, rc::Quat::identity());
  }
}

RC_REGISTRATION(Jov_ParentBomb) {
  types.component<Jov_ParentBomb, Settling>("Jov_ParentBomb")
      .field("ExplosionEffect", &Jov_ParentBomb::ExplosionEffect, "never removed by the bomb")
      .field("StickMan", &Jov_ParentBomb::StickMan, "last \"Stickman\" object that entered the zone")
      .field("starttime", &Jov_ParentBomb::starttime, "fuse burning")
      .field("TimeToExplode", &Jov_ParentBomb::TimeToExplode, "seconds left on the fuse")
      .field("explode", &Jov_ParentBomb::explode, "set when the bomb goes off")
      .message("Explode", &Jov_ParentBomb::Explode)
      .message("Ignite", &Jov_ParentBomb::Ignite);
}
