/*
 * Registers Button as a component type based on Selectable.
 */
#include "platform/ui/Button.h"

#include "platform/core/TypeRegistry.h"

namespace rc {

RC_REGISTRATION(Button) { types.component<Button, Selectable>("Button"); }

}  // namespace rc
