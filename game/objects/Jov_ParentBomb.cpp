/*
 * Counts a fuse down and detonates: update decides when, and Explode handles the kill, the effect
 * and the bomb's own removal.
 */
#include "game/objects/Jov_ParentBomb.h"

#include "game/core/GameManager.h"
#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void Jov_ParentBomb::update() {
  if (starttime) TimeToExplode -= engine().clock().deltaTime();
  // The fuse stays at or below zero after the blast, so the pending check keeps a bomb awaiting
  // removal from exploding again.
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
    // The destroy just requested is deferred, so the child's position can still be read.
    rc::SceneObject* first = object().child(0);
    rc::Vec3 at = first ? first->placement().position() : placement().position();
    if (rc::SceneObject* fx = ExplosionEffect.get()) e.copy(*fx, at, rc::Quat::identity());
  }
}
