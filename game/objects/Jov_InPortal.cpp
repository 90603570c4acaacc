/*
 * Swallows a shot and launches a replacement, from here or from the out portal depending on the
 * partner's state. Each launch method fires from its own portal, so a transfer is a single hop and
 * does not bounce between the two.
 */
#include "game/objects/Jov_InPortal.h"

#include "game/objects/Jov_OutPortal.h"
#include "game/objects/PortalLaunch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void Jov_InPortal::AShootArrow() { portals::launch(*this, "Jov_InPortal", projectile, NewPos, false); }

void Jov_InPortal::Thisshoot() { portals::launch(*this, "Jov_InPortal", projectile, NewPos, false); }

void Jov_InPortal::start() {
  // This does not disable the portal, so onTriggerEnter handles a missing partner itself.
  portals::reportMissing(*this, "Jov_InPortal", projectile, NewPos, OutPortalObj, "OutPortalObj");
}

void Jov_InPortal::onTriggerEnter(rc::Collider& other) {
  rc::SceneObject& shot = other.object();
  if (!portals::isShot(shot)) return;
  // Destroyed before the exit is chosen, so each path below replaces the shot instead of adding a
  // second one.
  engine().destroy(shot);
  rc::SceneObject* partner = OutPortalObj.get();
  if (!partner || !partner->activeSelf()) {
    Thisshoot();
    return;
  }
  if (Jov_OutPortal* out = engine().findObjectOfType<Jov_OutPortal>()) {
    out->ShootArrow();
    return;
  }
  rc::Log::error("Jov_InPortal on '" + name() + "': OutPortalObj '" + partner->name() +
                 "' is active but no Jov_OutPortal is; the shot leaves from here");
  Thisshoot();
}
