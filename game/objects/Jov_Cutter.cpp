/*
 * Pushes a blade with a force while Charge is set and kills the stickmen it hits. A kill lowers
 * the shared StickManCount, destroys the victim, leaves a blood effect and plays the hit sound.
 * The manager, effect and sound are each optional, and a kill goes through without them.
 */
#include "game/objects/Jov_Cutter.h"

#include "game/core/GameManager.h"
#include "game/core/SoundController.h"
#include "game/objects/ObjectRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"

// The body, sound controller and manager are looked up once here; later calls use the stored
// references and test them each time.
void Jov_Cutter::start() {
  Charge = false;
  body_ = getComponent<rc::Body>();
  soundcontrol = engine().findObjectOfType<SoundController>();
  gameManager = engine().findObjectOfType<GameManager>();
}

// The direction is not normalised, so its length scales the push too: (1, 0.5) with force 10 gives
// (10, 5).
void Jov_Cutter::update() {
  if (!Charge) return;
  if (rc::Body* b = body_.get())
    b->addForce({forcedirection.x * force, forcedirection.y * force}, rc::ForceMode::Force);
}

void Jov_Cutter::onCollisionEnter(const rc::Contact& contact) {
  rc::SceneObject* victim = contact.object;
  if (!victim || !objectrules::nameHas(*victim, "Stickman")) return;
  // A stickman already killed this frame is not counted again.
  if (!objectrules::present(victim)) return;
  if (GameManager* gm = gameManager.get()) gm->StickManCount -= 1;
  // Marks the victim as gone, so a second contact in the same frame stops at the presence check
  // above.
  engine().destroy(*victim);
  if (rc::SceneObject* fx = bloodeffect.get()) engine().copy(*fx, placement().position(), rc::Quat::identity());
  if (SoundController* sc = soundcontrol.get())
    if (auto* s = sc->StickmanhitSound.get()) s->play();
}

RC_REGISTRATION(Jov_Cutter) {
  types.component<Jov_Cutter>("Jov_Cutter")
      .field("Charge", &Jov_Cutter::Charge, "push while set; cleared at start")
      .field("forcedirection", &Jov_Cutter::forcedirection, "only x and y are used")
      .field("force", &Jov_Cutter::force, "the force applied is forcedirection × force")
      .field("bloodeffect", &Jov_Cutter::bloodeffect, "copied at the blade on each kill; never removed by the blade")
      .field("soundcontrol", &Jov_Cutter::soundcontrol, "found by type at start")
      .field("gameManager", &Jov_Cutter::gameManager, "found by type at start");
}
