/*
 * A barrel that explodes when it hits something named Ground and passes the blast on. Explode
 * plays the sound, copies the effect, switches on the blast zone and hides the first child. What
 * the zone then touches arrives in onTriggerEnter, which frees enemies to move and calls Explode
 * on other barrels, so a blast can spread from barrel to barrel.
 */
#include "game/objects/newexplosion.h"

#include "game/core/SoundController.h"
#include "game/objects/EnemyCharacter.h"
#include "game/objects/ObjectRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"

void newexplosion::start() {
  // Kept off until Explode, so that the zone reports nothing around an intact barrel.
  if (auto* zone = circleColliders.get()) zone->setEnabled(false);
}

void newexplosion::Explode() {
  if (SoundController* sc = engine().findObjectOfType<SoundController>())
    if (auto* s = sc->ExplosionSound.get()) s->play();
  if (rc::SceneObject* fx = explosinefect.get()) engine().copy(*fx, placement().position(), rc::Quat::identity());
  if (auto* zone = circleColliders.get()) {
    zone->setEnabled(true);
    // A barrel at rest sleeps, and a sleeping body's new shape would not see what already lies inside it.
    if (rc::Body* body = zone->attachedBody()) body->wakeUp();
  }
  // The child is picked by position, so the part that is to vanish must come first under the
  // barrel.
  if (rc::SceneObject* intact = object().child(0)) intact->setActive(false);
}

void newexplosion::onCollisionEnter(const rc::Contact& contact) {
  if (contact.object && objectrules::nameHas(*contact.object, "Ground")) Explode();
}

void newexplosion::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& o = other.object();
  // The names are matched on the touched part but the scripts are sought on its parent; a part
  // without a parent is ignored.
  rc::SceneObject* parent = o.parent();
  if (objectrules::nameHas(o, "Enemy")) {
    if (auto* enemy = parent ? parent->getComponent<EnemyCharacter>() : nullptr) enemy->SetMoveble();
  }
  if (objectrules::nameHas(o, "Explosive")) {
    if (auto* barrel = parent ? parent->getComponent<newexplosion>() : nullptr) barrel->Explode();
  }
}

RC_REGISTRATION(newexplosion) {
  types.component<newexplosion, ShotFuse>("newexplosion")
      .field("explosinefect", &newexplosion::explosinefect, "copied at the barrel on each explosion; never removed")
      .field("circleColliders", &newexplosion::circleColliders,
             "the blast zone: off at start, on from the first explosion")
      .message("Explode", &newexplosion::Explode);
}
