/*
 * Fills the given registry by passing it to one registration function per group of types, in a
 * fixed order; it keeps no state and registers nothing directly itself.
 */
#include "game/GameTypes.h"

#include "game/core/CannonTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/menu/MenuTypes.h"
#include "game/objects/ChainTypes.h"
#include "game/objects/GameObjectsTypes.h"
#include "game/objects/PortalMotionTypes.h"
#include "game/objects/PropTypes.h"
#include "game/objects/WireStringTypes.h"
#include "platform/core/TypeRegistry.h"

void registerGameTypes(rc::TypeRegistry& types) {
  (void)types;
  registerGameCoreTypes(types);
  registerMenuTypes(types);
  registerGameObjectsTypes(types);
  registerCannonTypes(types);
  registerPropTypes(types);
  registerWireStringTypes(types);
  registerPortalMotionTypes(types);
  registerChainTypes(types);
}
