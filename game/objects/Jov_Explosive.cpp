/*
 * Remembers a stickman and a clay ball while they are in its zone and acts on them when Explode is
 * called. The blast kills a stickman that is still present, lowers StickManCount, arms the ball
 * and passes the explosion on through ExplodeNearScript. The explosive destroys itself whether or
 * not there was a victim.
 */
#include "game/objects/Jov_Explosive.h"

#include "game/core/GameManager.h"
#include "game/core/Jov_GameEvents.h"
#include "game/objects/ExplodeNearScript.h"
#include "game/objects/Jov_StickManObstacle.h"
#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

void Jov_Explosive::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& o = other.object();
  if (objectrules::nameHas(o, "Stickman")) stickmans = &o;
  if (objectrules::nameHas(o, "ClayBall")) Balls = &o;
}

void Jov_Explosive::onTriggerExit(rc::Collider& other) {
  rc::SceneObject& o = other.object();
  if (objectrules::nameHas(o, "Stickman")) stickmans.reset();
  if (objectrules::nameHas(o, "ClayBall")) Balls.reset();
}

void Jov_Explosive::Explode() {
  // Set before spread() runs at the end, so the neighbour chain already finds this explosive
  // marked as gone off.
  CheckExplosion = true;
  rc::Engine& e = engine();
  rc::Vec3 here = placement().position();
  // A plain null check would not do: a stickman destroyed earlier in this frame must not be
  // counted a second time.
  if (rc::SceneObject* victim = objectrules::present(stickmans) ? stickmans.get() : nullptr) {
    if (rc::SceneObject* fx = Explosioneffect.get()) e.copy(*fx, here, rc::Quat::identity());
    if (rc::SceneObject* blood = BloodEffect.get())
      e.destroy(e.copy(*blood, victim->placement().position(), rc::Quat::identity()), kBloodLifetime);
    e.destroy(*victim);
    if (GameManager* gm = e.findObjectOfType<GameManager>()) {
      gm->StickManCount -= 1;
      // With two stickmen left, the first kill brings the count to 1 and nothing is sent; the
      // second brings it to 0 and completes the level. A count below zero completes it as well.
      if (gm->StickManCount <= 0) Jov_GameEvents::OnGameComplete.emit(nullptr, nullptr);
    }
    e.destroy(object());
  } else {
    // The object stays usable for the rest of this call, which still reads its references and its
    // chain component.
    e.destroy(object());
    if (rc::SceneObject* fx = Explosioneffect.get()) e.copy(*fx, here, rc::Quat::identity());
  }
  if (rc::SceneObject* ball = objectrules::present(Balls) ? Balls.get() : nullptr) {
    // Only raises a flag; the push itself comes from the update of Jov_StickManObstacle.
    if (auto* obstacle = ball->getComponent<Jov_StickManObstacle>()) obstacle->thisthrow = true;
    rc::Log::info("+++++++++++++++++++++++++++++++++++++");
  }
  // The neighbours go off in this same frame, whatever order the frame runs our components in.
  if (auto* chain = getComponent<ExplodeNearScript>()) chain->spread();
}

RC_REGISTRATION(Jov_Explosive) {
  types.component<Jov_Explosive>("Jov_Explosive")
      .field("Explosioneffect", &Jov_Explosive::Explosioneffect, "copied at the explosive; never removed")
      .field("stickmans", &Jov_Explosive::stickmans, "last \"Stickman\" object that entered the zone")
      .field("BloodEffect", &Jov_Explosive::BloodEffect, "copied on the killed stickman; each copy lives 2 s")
      .field("Balls", &Jov_Explosive::Balls,
             "last \"ClayBall\" object that entered the zone (carries Jov_StickManObstacle)")
      .field("CheckExplosion", &Jov_Explosive::CheckExplosion, "true once Explode has run; read by the neighbour chain")
      .message("Explode", &Jov_Explosive::Explode);
}
