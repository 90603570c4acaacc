#include "game/core/BulletScript.h"

#include <cstdint>
#include <string_view>

#include "game/core/Butt.h"
#include "game/core/GameManager.h"
#include "game/core/ShotFuse.h"
#include "game/core/ShotTrail.h"
#include "game/core/ShotVictim.h"
#include "game/core/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
using rc::nameContains;
}  // namespace

rc::CircleCollider* BulletScript::circle() const { return getComponent<rc::CircleCollider>(); }

void BulletScript::onEnable() {
  gameManager = engine().findObjectOfType<GameManager>();
  // A fresh line each time the shot comes on; the one it left before (if any) fades where it ended.
  if (!trail || trail->fading()) trail = &ShotTrail::follow(object());
}

void BulletScript::update() {
  rc::Engine& e = engine();
  currenttime += e.clock().deltaTime();
  // Destroyed at the end of the frame; the probe below still runs this frame.
  if (currenttime > deactivateTime) e.destroy(object());

  rc::PhysicsWorld* physics = rc::PhysicsWorld::of(e);
  if (!physics) return;
  rc::QueryOptions query;
  query.layerMask = static_cast<uint32_t>(msk);
  query.hitTriggers = true;  // posed stickman parts are triggers
  const rc::Vec3 at = placement().position();
  rc::RaycastHit hit = physics->circleCast(at.xy(), kProbeRadius, placement().up().xy(), 0, query);
  rc::CircleCollider* own = circle();
  if (!hit) {
    if (own) own->setTrigger(false);
    return;
  }
  rc::SceneObject* h = hit.bodyObject();
  if (nameContains(h, "Enemy")) {
    // Fly on through the ragdoll; the stickman ignores every kill after the first.
    if (own) own->setTrigger(true);
    if (SoundController* sc = e.findObjectOfType<SoundController>())
      if (rc::AudioSource* s = sc->StickmanhitSound.get()) s->play();
    if (rc::SceneObject* root = h->parent())
      if (auto* enemy = root->getComponent<ShotVictim>()) {
        const bool kills = !enemy->killed();
        enemy->killByShot(hit.point, rc::Quat::euler({hit.normal.x, hit.normal.y, 0}), h->placement());
        // Sparks where the shot struck, on the kill only (the shot flies on through the ragdoll).
        if (kills)
          if (rc::SceneObject* spark = e.findTemplate(kHitSpark))
            e.copy(*spark, {hit.point.x, hit.point.y, 0}, rc::Quat::identity());
      }
  }
  if (nameContains(h, "Destroy")) e.destroy(object());
}

void BulletScript::onCollisionEnter(const rc::Contact& contact) {
  rc::Engine& e = engine();
  rc::SceneObject* c = contact.object;      // the other collider's object
  rc::SceneObject* o = contact.bodyObject;  // the object of its body (or the collider's own without one)
  if (!c || !o) return;
  // The trail bends where the shot met the surface, not at the next frame's corner cut.
  if (ShotTrail* line = trail.get(); line && contact.pointCount > 0) {
    const rc::CircleCollider* own = circle();
    const rc::Vec2 centre = contact.points[0] + contact.normal * (own ? own->radius() : 0.0f);
    line->bend({centre.x, centre.y, 0});
  }
  if (nameContains(c, "ExpButt"))
    if (ShotFuse* button = ShotFuse::on(*o, ShotFuse::Kind::Button)) button->Explode();
  if (nameContains(c, "Box")) {
    o->setActive(false);
    GameManager* gm = gameManager.get();
    if (rc::SceneObject* effect = gm ? gm->BoxDestroyEffecrt.get() : nullptr)
      e.copy(*effect, o->placement().position(), rc::Quat::identity());
    e.destroy(object());
  }
  if (nameContains(c, "Explosive")) {
    e.destroy(object());
    if (ShotFuse* barrel = ShotFuse::on(*o, ShotFuse::Kind::Barrel)) barrel->Explode();
  }
  if (nameContains(o, "Destroyer")) e.destroy(object());
  if (nameContains(c, "Button"))
    if (auto* holder = o->getComponent<Butt>()) holder->MoveObject();
}

void BulletScript::passShotOn(rc::SceneObject& swallowed, rc::SceneObject* emitted) {
  auto* from = swallowed.getComponent<BulletScript>();
  auto* to = emitted ? emitted->getComponent<BulletScript>() : nullptr;
  if (!from || !to) return;
  to->spends = from->spends;
  from->spends = false;
}

void BulletScript::onDestroy() {
  // Spending the shot here, not at the gun, is what lets the last projectile in flight still win.
  if (!spends) return;
  if (GameManager* gm = gameManager.get()) gm->currentShot -= 1;
}

RC_REGISTRATION(BulletScript) {
  types.component<BulletScript>("BulletScript")
      .field("deactivateTime", &BulletScript::deactivateTime, "lifetime, seconds")
      .field("gameManager", &BulletScript::gameManager, "found by type each time the projectile is enabled")
      .field("currenttime", &BulletScript::currenttime, "age: the sum of frame times since the copy was made, seconds")
      .field("msk", &BulletScript::msk, "layer mask of the overlap probe (bit i = layer i)");
}
