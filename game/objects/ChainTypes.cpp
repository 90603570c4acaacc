/*
 * Registers the chain components and the swipe cutter with the type registry.
 */
#include "game/objects/ChainTypes.h"

#include "platform/core/TypeRegistry.h"

void registerChainTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(Link);
  RC_RUN_REGISTRATION(CutMouse);
  RC_RUN_REGISTRATION(Chain);
}
