/*
 * Registers the plank, steel, door, electric and rod components in one call, one line for each
 * type.
 */
#include "game/objects/PropTypes.h"

#include "platform/core/TypeRegistry.h"

void registerPropTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(Jov_WoodScript);
  RC_RUN_REGISTRATION(WoodBlastScript);
  RC_RUN_REGISTRATION(SteelDropScript);
  RC_RUN_REGISTRATION(Jov_OpenDoors);
  RC_RUN_REGISTRATION(DoorTriggerScript);
  RC_RUN_REGISTRATION(Jov_ElectricCurrent);
  RC_RUN_REGISTRATION(PowerOffScript);
  RC_RUN_REGISTRATION(RodMovementScript);
}
