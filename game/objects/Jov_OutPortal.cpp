/*
 * The counterpart of Jov_InPortal: a shot entering here is destroyed and relaunched from a
 * Jov_InPortal if the partner object is switched on, and from this portal otherwise. sendOn makes
 * that choice and returns the new projectile, which passShotOn ties to the old shot.
 */
#include "game/objects/Jov_OutPortal.h"

#include "game/core/BulletScript.h"
#include "game/objects/Jov_InPortal.h"
#include "game/objects/PortalLaunch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

// Called by Jov_InPortal for a shot that entered there. It passes true as the last launch
// argument, whereas thisshoot and both launches in Jov_InPortal pass false.
rc::SceneObject* Jov_OutPortal::ShootArrow() {
  return portals::launch(*this, "Jov_OutPortal", projectile, NewPos, true);
}

rc::SceneObject* Jov_OutPortal::thisshoot() {
  return portals::launch(*this, "Jov_OutPortal", projectile, NewPos, false);
}

void Jov_OutPortal::start() {
  portals::reportMissing(*this, "Jov_OutPortal", projectile, NewPos, InPortalObj, "InPortalObj");
}

void Jov_OutPortal::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& shot = other.object();
  if (!portals::isShot(shot)) return;
  engine().destroy(shot);
  // The shot goes on in the projectile launched for it, which spends it when it ends.
  BulletScript::passShotOn(shot, sendOn());
}

// Launching directly through AShootArrow, not through the other portal's own sendOn, keeps the two
// portals from handing one shot back and forth.
rc::SceneObject* Jov_OutPortal::sendOn() {
  rc::SceneObject* partner = InPortalObj.get();
  if (!partner || !partner->activeSelf()) return thisshoot();
  if (Jov_InPortal* in = engine().findObjectOfType<Jov_InPortal>()) return in->AShootArrow();
  rc::Log::error("Jov_OutPortal on '" + name() + "': InPortalObj '" + partner->name() +
                 "' is active but no Jov_InPortal is; the shot leaves from here");
  return thisshoot();
}

RC_REGISTRATION(Jov_OutPortal) {
  types.component<Jov_OutPortal>("Jov_OutPortal")
      .field("projectile", &Jov_OutPortal::projectile, "launched when this portal fires; carries a Body")
      .field("NewPos", &Jov_OutPortal::NewPos, "launch point; its right axis is the launch direction")
      .field("InPortalObj", &Jov_OutPortal::InPortalObj, "the partner's object; only its own active flag is read")
      .check([](Jov_OutPortal& p) { portals::checkFields(p.projectile, p.NewPos); });
}
