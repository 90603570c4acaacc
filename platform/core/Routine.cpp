#include "platform/core/Routine.h"

namespace rc {

// The engine reports it with the owner's name (see Engine::resumeRoutine); the routine is done from here on.
void Routine::promise_type::unhandled_exception() { error = std::current_exception(); }

}  // namespace rc
