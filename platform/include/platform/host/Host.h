#pragma once
// Host: the activity that hosts the game (the Android activity, a JVM on the desktop, or a simulation).
// The game calls void methods on it by name with 0 to 3 text arguments; nobody waits for a result. The host
// answers later, if at all, by posting (object, method, value) into the HostInbox (see HostService).
//
// call() runs on the main thread. It never throws and never logs: it reports what happened and the caller
// decides what to log.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

class Engine;
class HostInbox;

enum class HostFailure {
  None,          // the call succeeded
  NoHost,        // there is no host activity (desktop without a bridge, activity not created yet)
  NoSuchMethod,  // the activity has no void method of that name taking that many strings
  Threw,         // the method ran and threw; the exception was cleared
  BadArguments,  // more than 3 arguments, a method name the host cannot look up, or text that is not UTF-8
};

// The outcome of one host call. Converts to true on success.
struct HostResult {
  HostFailure failure = HostFailure::None;
  std::string message;  // for failures: what went wrong, in English, for logs

  static HostResult success() { return {}; }
  static HostResult fail(HostFailure kind, std::string why) { return {kind, std::move(why)}; }
  bool ok() const { return failure == HostFailure::None; }
  explicit operator bool() const { return ok(); }
};

const char* toString(HostFailure failure);

// Most text arguments a host method takes.
inline constexpr size_t kMaxHostArgs = 3;

class Host {
public:
  virtual ~Host() = default;

  // Calls the void method `method` of the host activity with `args` (0..3, in order) as its text arguments.
  virtual HostResult call(std::string_view method, std::vector<std::string> args) = 0;

  // The HostService installs the host with its engine and its inbox, before the first call; a host that
  // answers keeps the inbox (shared, since answers may still arrive from other threads while the engine shuts
  // down). The engine outlives the host. Main thread.
  virtual void connect(Engine& /*engine*/, const std::shared_ptr<HostInbox>& /*inbox*/) {}
  // Start of every frame, on the main thread, before the inbox is drained: post answers that are due.
  virtual void pump(Engine& /*engine*/) {}
};

// Checks what every host needs: at most kMaxHostArgs arguments, a method name that is a plain identifier
// (letters, digits, '_' and '$', not starting with a digit; non-ASCII letters allowed as UTF-8), and UTF-8
// texts. Returns success or a BadArguments failure.
HostResult checkHostCall(std::string_view method, const std::vector<std::string>& args);

}  // namespace rc
