#ifdef __EMSCRIPTEN__
#include "app/WebHost.h"

#include <emscripten.h>

#include <string>

#include "platform/host/HostContract.h"
#include "platform/host/HostInbox.h"

// The page's side of a call: 0 done, 1 no host object, 2 no such function, 3 it threw. JavaScript, which the
// C++ formatter would mangle (`!==`).
// clang-format off
EM_JS(int, ricochet_web_host_call, (const char* method, int count, const char* a0, const char* a1, const char* a2), {
  var host = Module['ricochetHost'];
  if (!host) return 1;
  var name = UTF8ToString(method);
  var f = host[name];
  if (typeof f !== 'function') return 2;
  var args = [];
  var given = [a0, a1, a2];
  for (var i = 0; i < count; ++i) args.push(UTF8ToString(given[i]));
  try {
    f.apply(host, args);
  } catch (e) {
    console.error('ricochet host: ' + name + ' threw: ' + e);
    return 3;
  }
  return 0;
});
// clang-format on

// Tells the page where its replies go (0: nowhere), and the contract its host object implements, as JSON.
EM_JS(void, ricochet_web_host_connect, (void* inbox, const char* contract), {
  Module['ricochetInbox'] = inbox;
  if (contract && Module['ricochetHostContract']) Module['ricochetHostContract'](JSON.parse(UTF8ToString(contract)));
});

// The page's reply: posts into the inbox it was given.
extern "C" EMSCRIPTEN_KEEPALIVE void ricochet_host_reply(void* inbox, const char* object, const char* method,
                                                         const char* value) {
  if (!inbox) return;
  static_cast<rc::HostInbox*>(inbox)->post(object ? object : "", method ? method : "", value ? value : "");
}

namespace rc::app {

namespace {

// JSON text of a string: the contract's texts are plain (no quotes or backslashes, HostContract.inc's rule), but
// control characters and quotes are escaped all the same.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

std::string contractJson() {
  std::string out = "[";
  for (const HostMethodSpec& m : hostContract()) {
    if (out.size() > 1) out += ",";
    out += "{\"name\":" + quoted(m.name) + ",\"arguments\":[";
    for (size_t i = 0; i < m.arguments.size(); ++i) out += (i ? "," : "") + quoted(m.arguments[i]);
    out += "],\"ad\":" + std::string(m.ad ? "true" : "false") + ",\"replyObject\":" + quoted(m.replyObject) +
           ",\"replyMethod\":" + quoted(m.replyMethod) + ",\"replyValue\":" + quoted(m.replyValue) +
           ",\"does\":" + quoted(m.does) + "}";
  }
  return out + "]";
}

}  // namespace

WebHost::WebHost() = default;

WebHost::~WebHost() { ricochet_web_host_connect(nullptr, nullptr); }

void WebHost::connect(Engine& /*engine*/, const std::shared_ptr<HostInbox>& inbox) {
  inbox_ = inbox;
  ricochet_web_host_connect(inbox_.get(), contractJson().c_str());
}

HostResult WebHost::call(std::string_view method, std::vector<std::string> args) {
  if (HostResult checked = checkHostCall(method, args); !checked) return checked;
  const std::string name(method);
  const char* given[3] = {"", "", ""};
  for (size_t i = 0; i < args.size(); ++i) given[i] = args[i].c_str();
  switch (ricochet_web_host_call(name.c_str(), static_cast<int>(args.size()), given[0], given[1], given[2])) {
    case 0: return HostResult::success();
    case 1: return HostResult::fail(HostFailure::NoHost, "the page has no host object");
    case 2: return HostResult::fail(HostFailure::NoSuchMethod, "the page's host has no method " + name);
    default: return HostResult::fail(HostFailure::Threw, "the page's host method " + name + " threw");
  }
}

}  // namespace rc::app

#endif  // __EMSCRIPTEN__
