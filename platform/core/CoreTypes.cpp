#include "platform/core/TypeRegistry.h"

namespace rc {

// The core has no components of its own; the areas register theirs (physics, render, ui, audio, fx, host).
void registerCoreTypes(TypeRegistry&) {}

}  // namespace rc
