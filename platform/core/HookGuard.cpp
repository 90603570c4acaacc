#include "platform/core/HookGuard.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rc {

void HookGuard::report(const Component* owner, std::string_view hook, const char* what) {
  std::string line = what ? "exception in " : "unknown exception in ";
  if (owner) {
    // The owner may be torn down already (onDestroy threw): its object is still in memory until the frame ends.
    const TypeInfo* t = owner->engine().types().typeOf(*owner);
    line += std::string(t ? t->name : "component") + "." + std::string(hook) + " on '" + owner->object().name() + "'";
  } else {
    line += std::string(hook);
  }
  if (what) line += std::string(": ") + what;
  Log::error(line);
}

}  // namespace rc
