/*
 * Refuses every call; a malformed one gets checkHostCall's own failure instead of NoHost.
 */
#include "platform/host/NoHost.h"

namespace rc {

HostResult NoHost::call(std::string_view method, std::vector<std::string> args) {
  if (HostResult bad = checkHostCall(method, args); !bad) return bad;
  return HostResult::fail(HostFailure::NoHost, "no host activity for " + std::string(method));
}

}  // namespace rc
