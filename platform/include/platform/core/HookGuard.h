#pragma once
// HookGuard: the one guard around every call from the platform into game code — lifecycle hooks, messages by
// name, routines and their conditions, delayed calls, contact, trigger and pointer hooks, signal handlers.
// An exception thrown by the call is logged as "exception in <Type>.<hook> on '<object>': <what>" and goes no
// further: the caller's state stays consistent and the frame goes on. Main thread only.
#include <exception>
#include <string_view>

namespace rc {

class Component;

class HookGuard {
public:
  // Runs `call`; returns false when it threw. `owner` names the object in the log line (may be null for calls
  // the engine owns); `hook` is the name of what was called ("update", "onCollisionEnter", a message name...).
  template <class F>
  static bool run(const Component* owner, std::string_view hook, F&& call) {
    try {
      call();
      return true;
    } catch (const std::exception& e) {
      report(owner, hook, e.what());
    } catch (...) {
      report(owner, hook, nullptr);
    }
    return false;
  }

  // The log line for a call that threw; `what` is null for an exception that is not a std::exception.
  static void report(const Component* owner, std::string_view hook, const char* what);
};

}  // namespace rc
