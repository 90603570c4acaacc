/*
 * Takes in a shot and fires a new one from itself or through the in portal. The two launch methods
 * differ only in the last argument to portals::launch, where true asks for the template to be
 * renamed.
 */
#include "game/objects/Jov_OutPortal.h"

#include "game/objects/Jov_InPortal.h"
#include "game/objects/PortalLaunch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void Jov_OutPortal::ShootArrow() { portals::launch(*this, "Jov_OutPortal", projectile, NewPos, true); }

void Jov_OutPortal::thisshoot() { portals::launch(*this, "Jov_OutPortal", projectile, NewPos, false); }

void Jov_OutPortal::start() {
  portals::reportMissing(*this, "Jov_OutPortal", projectile, NewPos, InPortalObj, "InPortalObj");
}

void Jov_OutPortal::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& shot = other.object();
  if (!portals::isShot(shot)) return;
  engine().destroy(shot);
  rc::SceneObject* partner = InPortalObj.get();
  // activeSelf reads the partner's own flag, so a partner under an inactive parent still passes
  // and the search below may find no component.
  if (!partner || !partner->activeSelf()) {
    thisshoot();
    return;
  }
  if (Jov_InPortal* in = engine().findObjectOfType<Jov_InPortal>()) {
    in->AShootArrow();
    return;
  }
  // The incoming shot is already destroyed by now, so the fallback launch must follow the log
  // line.
  rc::Log::error("Jov_OutPortal on '" + name() + "': InPortalObj '" + partner->name() +
                 "' is active but no Jov_InPortal is; the shot leaves from here");
  thisshoot();
}
