/*
 * Registers the loading canvas's component type with the given registry.
 */
#include "publisher/panels/LoadingCanvasTypes.h"

#include "platform/core/TypeRegistry.h"

void registerLoadingCanvasTypes(rc::TypeRegistry& types) { RC_RUN_REGISTRATION(Quon_CanvasController); }
