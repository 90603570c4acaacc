/*
 * Runs the registrations of the two cannon components and Player on the given type registry.
 */
#include "game/core/CannonTypes.h"

#include "platform/core/TypeRegistry.h"

void registerCannonTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(Jov_CannonController);
  RC_RUN_REGISTRATION(Jov_MovableCannon);
  RC_RUN_REGISTRATION(Player);
}
