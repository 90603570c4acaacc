#pragma once
// HostService: the engine's link to the host activity. Owns the current Host (NoHost until one is set) and
// the inbox of the host's answers, and delivers those answers at the start of every frame on the main thread:
// each (object, method, value) becomes engine.sendMessage(object, method, value). So the host can only reach
// operations that a component type registered with .message(...); the value is only ever passed as data, and
// an unknown object or method is a logged no-op.
//
// Main thread only, except inbox(), which any thread may post to.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"
#include "platform/host/Host.h"
#include "platform/host/HostInbox.h"

namespace rc {

class HostService : public Service {
public:
  explicit HostService(Engine& engine);
  ~HostService() override;

  // Replaces the host (null: NoHost). The new host is connected to this engine and inbox at once.
  void setHost(std::unique_ptr<Host> host);
  Host& host() { return *host_; }
  HostResult call(std::string_view method, std::vector<std::string> args = {}) {
    return host_->call(method, std::move(args));
  }

  HostInbox& inbox() { return *inbox_; }
  const std::shared_ptr<HostInbox>& sharedInbox() const { return inbox_; }

  // The service of the current engine (Engine::current()), or null when there is no engine or no service.
  static HostService* current();
  // A host call from code that has no engine at hand (the publisher's static ad requests): through the current
  // engine's service, or a NoHost failure when there is none.
  static HostResult callCurrent(std::string_view method, std::vector<std::string> args = {});

  // Service hook: lets the host post what is due, then delivers the oldest messages of the inbox (at most
  // HostInbox::kPerDrain a frame; the rest wait for the next frames).
  void deliverInbound(Engine& engine) override;

  // Called with each message just before it is delivered (a recording session keeps them to replay them).
  // Main thread; must not throw.
  std::function<void(const HostMessage&)> onDeliver;

private:
  Engine& engine_;
  std::shared_ptr<HostInbox> inbox_;  // declared before host_: the host lets go of it first
  std::unique_ptr<Host> host_;
};

}  // namespace rc
