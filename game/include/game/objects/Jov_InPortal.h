#pragma once
// Jov_InPortal: the entry of the level's portal pair. On an object with a trigger collider. A shot ("Laser" in
// the entering object's name) is destroyed where it enters and a new projectile goes on, carrying the shot (it
// spends it when it ends, BulletScript::passShotOn): from the out portal (its ShootArrow) while `OutPortalObj` is
// active, else from this portal's own `NewPos`.
// A level holds at most one pair; the partner component is found by type. See PortalLaunch.h for the launch.
//
// A file (scene or template) must set `projectile`, a template with a Body, and `NewPos` (the loader refuses it
// otherwise). The partner is set per scene; a portal without one logs it when it starts and launches from its own
// NewPos, as with an inactive partner. So does an active partner object without a Jov_OutPortal: a shot never
// vanishes without a new one.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class Jov_InPortal : public rc::Component {
public:
  rc::Template projectile;                // launched when this portal fires; carries a Body
  rc::Ref<rc::SceneObject> NewPos;        // launch point; its right axis is the launch direction
  rc::Ref<rc::SceneObject> OutPortalObj;  // the partner's object; only its own active flag is read

  // Each launch returns the projectile launched (nullptr when nothing was).
  // Launches from this portal: called by the out portal when its partner (this portal) is active.
  rc::SceneObject* AShootArrow();
  // The same launch, when this portal's partner is inactive.
  rc::SceneObject* Thisshoot();

  void start() override;
  void onTriggerEnter(rc::Collider& other) override;

private:
  rc::SceneObject* sendOn();  // launches the projectile a swallowed shot goes on as
};
