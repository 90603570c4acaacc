#include "platform/host/HostService.h"

#include "platform/core/Engine.h"
#include "platform/host/NoHost.h"

namespace rc {

HostService::HostService(Engine& engine) : engine_(engine), inbox_(std::make_shared<HostInbox>()) { setHost(nullptr); }

HostService::~HostService() = default;

void HostService::setHost(std::unique_ptr<Host> host) {
  // Keeps host_ non-null, which call() and deliverInbound() rely on.
  if (!host) host = std::make_unique<NoHost>();
  host_ = std::move(host);
  host_->connect(engine_, inbox_);
}

HostService* HostService::current() {
  Engine* engine = Engine::current();
  return engine ? engine->service<HostService>() : nullptr;
}

HostResult HostService::callCurrent(std::string_view method, std::vector<std::string> args) {
  if (HostService* service = current()) return service->call(method, std::move(args));
  // A malformed call is reported as such even without an engine, not hidden behind NoHost.
  if (HostResult bad = checkHostCall(method, args); !bad) return bad;
  return HostResult::fail(HostFailure::NoHost, "no engine running to reach the host");
}

void HostService::deliverInbound(Engine& engine) {
  host_->pump(engine);
  // Only what was posted before this frame, and a bounded number of it: answers posted by handlers below wait
  // for the next frame.
  for (HostMessage& message : inbox_->drain(HostInbox::kPerDrain)) {
    if (onDeliver) onDeliver(message);
    engine.sendMessage(message.object, message.method, message.value);
  }
}

}  // namespace rc

namespace rc {

void installHostService(Engine& engine) { engine.addService(std::make_unique<HostService>(engine)); }

}  // namespace rc
