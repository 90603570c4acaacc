#pragma once
// WebHost: the page that hosts the game in a browser. The page's JavaScript host object (Module.ricochetHost,
// made by app/web/pre.js from the host contract this class hands it) has one function per contract method; a
// call runs that function by name with the call's texts, and the page answers later, if at all, through
// ricochet_host_reply(), which posts (object, method, value) into the engine's inbox for the next frame.
//
// Built for the browser only (__EMSCRIPTEN__). Main thread only (the page's JavaScript lives there); one at a
// time per page.
#ifdef __EMSCRIPTEN__

#include <memory>

#include "platform/host/Host.h"

namespace rc::app {

class WebHost : public Host {
public:
  WebHost();
  ~WebHost() override;  // the page's replies stop reaching the inbox
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // NoHost when the page has no host object, NoSuchMethod when it has no function of that name, Threw when
  // the function threw (the page's console shows it).
  HostResult call(std::string_view method, std::vector<std::string> args) override;
  void connect(Engine& engine, const std::shared_ptr<HostInbox>& inbox) override;

private:
  std::shared_ptr<HostInbox> inbox_;
};

}  // namespace rc::app

#endif  // __EMSCRIPTEN__
