/*
 * Crushes stickmen on contact: plays the hit sound, leaves a flat figure and a particle effect,
 * destroys the victim and lowers StickManCount, completing the level when none are left.
 * Separately, thisthrow, which Jov_Explosive sets on a ball in its zone, makes update shove the
 * body to the right.
 */
#include "game/objects/Jov_StickManObstacle.h"

#include "game/core/GameManager.h"
#include "game/core/Jov_GameEvents.h"
#include "game/core/SoundController.h"
#include "game/objects/ObjectRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/render/SpriteRenderer.h"

void Jov_StickManObstacle::start() { soundcontrol = engine().findObjectOfType<SoundController>(); }

// Set again on each physics step, so a gravity scale written elsewhere does not last.
void Jov_StickManObstacle::fixedUpdate() {
  if (auto* body = getComponent<rc::Body>()) body->setGravityScale(kGravityScale);
}

void Jov_StickManObstacle::update() {
  if (!thisthrow) return;
  if (auto* body = getComponent<rc::Body>()) body->addForce({kThrowImpulse, 0}, rc::ForceMode::Impulse);
}

// Returns without a trace if the template or the victim's sprite is missing; the kill itself goes
// on.
void Jov_StickManObstacle::leaveSquash(const rc::SceneObject& victim) {
  rc::Engine& e = engine();
  rc::SceneObject* squash = e.findTemplate(kSquashed);
  const auto* drawn = victim.getComponentInChildren<rc::SpriteRenderer>();  // on the root or on a figure child
  if (!squash || !drawn) return;
  // Flat on the ground where the stickman stood: the bottom of its sprite, in its own tint.
  const rc::Placement& figure = drawn->object().placement();
  // A sprite 2 units high at scale 0.5 stands 1 unit high; centred at y 3, it has its feet at 2.5.
  // A flat sprite 0.2 high is then centred at 2.6, so that its lower edge rests at the feet.
  const float height = drawn->size.y * figure.lossyScale().y;
  const rc::Vec3 feet = figure.position() - rc::Vec3{0, height / 2, 0};
  rc::SceneObject& flat = e.copy(*squash, feet, rc::Quat::identity());
  if (auto* sprite = flat.getComponent<rc::SpriteRenderer>()) {
    sprite->color = drawn->color;
    flat.placement().setPosition(feet + rc::Vec3{0, sprite->size.y / 2, 0});
  }
  flat.setActive(true);
}

void Jov_StickManObstacle::onCollisionEnter(const rc::Contact& contact) {
  if (!contact.object || !objectrules::nameHas(*contact.object, "Stickman")) return;
  // The name is tested on the object touched, but the one carrying the body is killed, so a hit on
  // a part takes the whole figure.
  rc::SceneObject* victim = contact.bodyObject ? contact.bodyObject : contact.object;
  // A stickman already crushed (or killed otherwise) this frame is not counted again.
  if (!objectrules::present(victim)) return;
  if (engine().findObjectOfType<SoundController>())
    if (SoundController* sc = soundcontrol.get())
      if (auto* s = sc->StickmanhitSound.get()) s->play();
  // Kept before the victim is destroyed, for the particle effect below.
  rc::Vec3 at = victim->placement().position();
  leaveSquash(*victim);
  engine().destroy(*victim);
  if (rc::SceneObject* fx = ParticleEffect.get())
    engine().destroy(engine().copy(*fx, at, rc::Quat::identity()), kEffectLifetime);
  GameManager* gm = engine().findObjectOfType<GameManager>();
  if (!gm) return;
  gm->StickManCount -= 1;
  // Tested at or below zero, so a count that has slipped under zero still completes the level.
  if (gm->StickManCount <= 0) Jov_GameEvents::OnGameComplete.emit(nullptr, nullptr);
}

RC_REGISTRATION(Jov_StickManObstacle) {
  types.component<Jov_StickManObstacle>("Jov_StickManObstacle")
      .field("ParticleEffect", &Jov_StickManObstacle::ParticleEffect,
             "copied where a stickman is crushed; each copy lives 2 s")
      .field("thisthrow", &Jov_StickManObstacle::thisthrow, "shoved right every frame while set; nothing clears it")
      .field("soundcontrol", &Jov_StickManObstacle::soundcontrol, "found by type at start");
}
