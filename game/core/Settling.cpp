/*
 * Registers the Settling component type, with no fields listed.
 */
#include "game/core/Settling.h"

#include "platform/core/TypeRegistry.h"

RC_REGISTRATION(Settling) { types.component<Settling>("Settling"); }
