/*
 * Registers the ShotVictim component type, with no fields listed.
 */
#include "game/core/ShotVictim.h"

#include "platform/core/TypeRegistry.h"

RC_REGISTRATION(ShotVictim) { types.component<ShotVictim>("ShotVictim"); }
