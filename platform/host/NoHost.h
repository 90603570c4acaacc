#pragma once
// NoHost: there is no host activity. Every call fails with HostFailure::NoHost. The default host.
#include "platform/host/Host.h"

namespace rc {

class NoHost : public Host {
public:
  HostResult call(std::string_view method, std::vector<std::string> args) override;
};

}  // namespace rc
