/*
 * Takes in a shot that enters the portal and sends it on as a new projectile, from a Jov_OutPortal
 * if the partner object is switched on and from this portal otherwise. The old shot is destroyed
 * and then handed to BulletScript::passShotOn together with its successor. AShootArrow is the
 * entry that Jov_OutPortal calls for shots arriving there.
 */
#include "game/objects/Jov_InPortal.h"

#include "game/core/BulletScript.h"
#include "game/objects/Jov_OutPortal.h"
#include "game/objects/PortalLaunch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

rc::SceneObject* Jov_InPortal::AShootArrow() {
  return portals::launch(*this, "Jov_InPortal", projectile, NewPos, false);
}

rc::SceneObject* Jov_InPortal::Thisshoot() { return portals::launch(*this, "Jov_InPortal", projectile, NewPos, false); }

void Jov_InPortal::start() {
  portals::reportMissing(*this, "Jov_InPortal", projectile, NewPos, OutPortalObj, "OutPortalObj");
}

void Jov_InPortal::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& shot = other.object();
  if (!portals::isShot(shot)) return;
  engine().destroy(shot);
  // The shot goes on in the projectile launched for it, which spends it when it ends.
  BulletScript::passShotOn(shot, sendOn());
}

// Chooses where the shot leaves. A missing or inactive partner means here; an active one means the
// Jov_OutPortal found by type. If none is found, the error is logged and the shot still leaves
// from here, so it is not lost.
rc::SceneObject* Jov_InPortal::sendOn() {
  rc::SceneObject* partner = OutPortalObj.get();
  if (!partner || !partner->activeSelf()) return Thisshoot();
  if (Jov_OutPortal* out = engine().findObjectOfType<Jov_OutPortal>()) return out->ShootArrow();
  rc::Log::error("Jov_InPortal on '" + name() + "': OutPortalObj '" + partner->name() +
                 "' is active but no Jov_OutPortal is; the shot leaves from here");
  return Thisshoot();
}

RC_REGISTRATION(Jov_InPortal) {
  types.component<Jov_InPortal>("Jov_InPortal")
      .field("projectile", &Jov_InPortal::projectile, "launched when this portal fires; carries a Body")
      .field("NewPos", &Jov_InPortal::NewPos, "launch point; its right axis is the launch direction")
      .field("OutPortalObj", &Jov_InPortal::OutPortalObj, "the partner's object; only its own active flag is read")
      .check([](Jov_InPortal& p) { portals::checkFields(p.projectile, p.NewPos); });
}
