/*
 * Makes the portal and motion components known to the type registry in one call. Each line runs
 * the RC_REGISTRATION block of one component.
 */
#include "game/objects/PortalMotionTypes.h"

#include "platform/core/TypeRegistry.h"

void registerPortalMotionTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(Jov_InPortal);
  RC_RUN_REGISTRATION(Jov_OutPortal);
  RC_RUN_REGISTRATION(Jov_TrignometricMovement);
  RC_RUN_REGISTRATION(Jov_Tan);
  RC_RUN_REGISTRATION(Jov_TrignometricRotation);
  RC_RUN_REGISTRATION(Jov_TrignometricScale);
  RC_RUN_REGISTRATION(Jov_move);
  RC_RUN_REGISTRATION(MoveTo);
  RC_RUN_REGISTRATION(Jov_Paralax);
  RC_RUN_REGISTRATION(Jov_DeactiveAfterTime);
  RC_RUN_REGISTRATION(Jov_ShoThis);
}
