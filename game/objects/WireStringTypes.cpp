/*
 * Registers the rope, string, line, weight and wire switch components in one call.
 */
#include "game/objects/WireStringTypes.h"

#include "platform/core/TypeRegistry.h"

void registerWireStringTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(Rope);
  RC_RUN_REGISTRATION(HangingObject);
  RC_RUN_REGISTRATION(Jov_strings);
  RC_RUN_REGISTRATION(Jov_line);
  RC_RUN_REGISTRATION(Jov_WeightScript);
  RC_RUN_REGISTRATION(WireSwitch);
}
