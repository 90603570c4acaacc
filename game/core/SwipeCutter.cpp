/*
 * Registers the SwipeCutter component type, with no fields listed.
 */
#include "game/core/SwipeCutter.h"

#include "platform/core/TypeRegistry.h"

RC_REGISTRATION(SwipeCutter) { types.component<SwipeCutter>("SwipeCutter"); }
