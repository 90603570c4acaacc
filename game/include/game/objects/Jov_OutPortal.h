#pragma once
// Jov_OutPortal: the exit of the level's portal pair; the mirror of Jov_InPortal. A shot entering its trigger is
// destroyed and goes on from the in portal (AShootArrow) while `InPortalObj` is active, else from here.
//
// ShootArrow, the launch the in portal asks for, renames this portal's projectile template to "hey" right after
// copying it: the shot it launches keeps the template's old name, every later copy of that template carries
// "hey" (for the rest of the run, as templates last). With "Laser" gone from their names, those later shots are
// no longer seen by the portals or by the gun. Required fields and errors as for Jov_InPortal.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class Jov_OutPortal : public rc::Component {
public:
  rc::Template projectile;               // launched when this portal fires; carries a Body
  rc::Ref<rc::SceneObject> NewPos;       // launch point; its right axis is the launch direction
  rc::Ref<rc::SceneObject> InPortalObj;  // the partner's object; only its own active flag is read

  // Each launch returns the projectile launched (nullptr when nothing was).
  // Launches from this portal for the in portal, renaming the template (see above).
  rc::SceneObject* ShootArrow();
  // Launches from this portal when its partner is inactive; no renaming.
  rc::SceneObject* thisshoot();

  void start() override;
  void onTriggerEnter(rc::Collider& other) override;

private:
  rc::SceneObject* sendOn();  // launches the projectile a swallowed shot goes on as
};
