#include "game/GameTypes.h"

#include "platform/core/TypeRegistry.h"

void registerGameTypes(rc::TypeRegistry& types) {
  (void)types;
}
