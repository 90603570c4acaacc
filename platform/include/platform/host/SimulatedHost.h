#pragma once
// SimulatedHost: a stand-in host activity for desktop play, the scenario runner and tests. It implements the
// methods its configuration names, records every call (implemented or not) with its arguments, frame and real
// time, and sends the configured answers through the inbox after their delay in the engine clock's real time
// (deterministic headless, where real time advances by the fixed frame time).
//
// Configuration (JSON):
//   { "methods": "contract",                    // the default: the host contract's methods (HostContract.inc),
//                                               // as the phone's activity has them; "all": any name at all;
//                                               // or a list: ["ShowVideo", "ShowADOnPlay"]; [] implements none.
//                                               // A contract method takes its own number of arguments only.
//     "replies": [
//       { "on": "ShowVideo", "after": 1.5,      // after each successful call of that method, this many s
//         "object": "$1", "method": "$2", "value": "$3" },   // "$1".."$3": that argument of the call
//       { "after": 3, "object": "Quon_LogOutButton", "method": "CleanPackageCallBack", "value": "" }
//     ] }                                       // without "on": sent once, that long after the host starts
// A reply's object, method and value default to "$1", "$2" and "$3" (the answer a rewarded video expects);
// "after" defaults to 0 (the next frame). Unknown keys are errors, so a typo does not go unnoticed.
//   "services": { "SetEmail": "2865497131", "SetMoreGame": "1", "SetPolicy": "1" }
//                              the answers to the publisher's service queries (a call with the three texts
//                              object, callback method, test value), sent like a phone's host does: to
//                              ($1, $2) with that value, 0.2 s later. These three are the defaults; a key
//                              given here replaces its answer ("-1" hides the element), null removes it, and
//                              an explicit reply "on" the same method takes its place.
//   "console": true/false      the console of host calls (HostConsole); default: on in a window, off headless
//   "videoPrompt": true/false  with the console, "ShowVideo" asks the player to watch or skip a simulated video
//                              and its replies are sent only when watched (default: on with the console); a
//                              watched video with no reply configured answers ($1, $2, $3) at once
//   "consent": "accepted"/"refused"/"ask"
//                              the player's answer to the privacy policy, which the phone asks on first launch
//                              before any ad network starts: until it is accepted, ad methods (the contract's
//                              "ad" kind) are recorded and succeed but show nothing and send no reply; refused,
//                              the app closes (closeRequested). "ask" asks on the console; headless, where
//                              there is none, answerConsent() answers. Default: accepted (`play` asks)
//   "clearData": true/false    whether "CleanPackageData" clears the account as below (default: true)
//
// A successful "CleanPackageData" (with "clearData") clears the account as the phone does (its data goes and the app starts over):
// at the start of the next frame the settings store is erased (SettingsStore::erase: the file closed, then
// removed, nothing else touched), every object is destroyed, survivors included, build index 0 loads at that
// frame's end, the replies still pending are dropped, and an "ask" consent is asked again.
//
// Bounded whatever the configuration: a reply whose handler calls the host again, which replies again, cannot
// grow without end. At most kMaxPendingReplies answers wait to be sent (a reply beyond is dropped; the first drop
// is logged), and at most kMaxRecordedCalls calls are recorded (later ones are answered
// and counted, not kept).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "platform/host/Host.h"

namespace rc {

class HostConsole;

struct SimulatedReply {
  std::optional<std::string> on;  // the method whose calls trigger it; none: once, at start
  double after = 0;               // seconds of real time
  std::string object = "$1";
  std::string method = "$2";
  std::string value = "$3";
};

enum class ConsentAnswer { Ask, Accepted, Refused };

// Which methods the host implements (see "methods" above).
enum class HostMethodSet { Contract, Any, Listed };

struct SimulatedHostConfig {
  HostMethodSet methodSet = HostMethodSet::Contract;
  std::vector<std::string> methods;  // when Listed
  std::vector<SimulatedReply> replies;
  // Service query → the value answered (see "services" above).
  std::vector<std::pair<std::string, std::string>> services = defaultServices();
  static constexpr double kServiceAnswerAfter = 0.2;  // seconds of real time
  static std::vector<std::pair<std::string, std::string>> defaultServices();
  const std::string* serviceAnswer(std::string_view method) const;
  std::optional<bool> console;           // unset: on in a window
  std::optional<bool> videoPrompt;       // unset: on with the console
  std::optional<ConsentAnswer> consent;  // unset: accepted
  bool clearData = true;

  bool implements(std::string_view method) const;
  // The "methods" value as the configuration writes it ("contract", "all" or the list), in JSON.
  std::string methodsJson() const;
  // Every method implemented; a rewarded video pays out one second after it was asked for.
  static SimulatedHostConfig defaults();
  // The configuration, or what is wrong where (the error names `source`).
  static Result<SimulatedHostConfig> parse(std::string_view json, std::string_view source = "host config");
  // Reads a regular file of at most kMaxFileBytes; a failure names it.
  static Result<SimulatedHostConfig> load(const std::string& path);
  static constexpr size_t kMaxFileBytes = 1u << 20;

private:
  static SimulatedHostConfig read(std::string_view json, std::string_view source);  // throws LoadError
};

// One recorded call.
struct HostCall {
  std::string method;
  std::vector<std::string> args;
  uint64_t frame = 0;   // the engine's frame count when called
  double realTime = 0;  // the engine clock's real time when called, seconds
  HostResult result;    // what the caller was told
};

class SimulatedHost : public Host {
public:
  explicit SimulatedHost(SimulatedHostConfig config = SimulatedHostConfig::defaults());
  ~SimulatedHost() override;

  HostResult call(std::string_view method, std::vector<std::string> args) override;
  void connect(Engine& engine, const std::shared_ptr<HostInbox>& inbox) override;
  void pump(Engine& engine) override;
  // Decides now whether the console strip is shown (on a window, unless configured otherwise) and hands it to
  // the engine's Graphics, instead of at the first pump: a window can then be made with room for it, so the
  // first frame is drawn at the size every later frame has. Idempotent; main thread.
  void openConsole(Engine& engine);

  const SimulatedHostConfig& config() const { return config_; }
  const std::vector<HostCall>& calls() const { return calls_; }
  // True once the game called "VeltExit" (and the configuration implements it): the phone's activity closes
  // the app then, so the desktop window ends its session too.
  bool closeRequested() const { return closeRequested_; }
  // The player's privacy answer: unset while not given (asked, or to be asked), true once accepted.
  std::optional<bool> consent() const { return consent_; }
  // Answers the privacy question as the player would (the console's buttons call it): accepted, the ad
  // methods work from the next call on; refused, the app closes. Main thread.
  void answerConsent(bool accepted);
  static constexpr size_t kMaxPendingReplies = 4096;
  static constexpr size_t kMaxRecordedCalls = 20000;
  // Calls made while the record was full (see kMaxRecordedCalls), and replies dropped by a full queue.
  uint64_t unrecordedCalls() const { return unrecordedCalls_; }
  uint64_t droppedReplies() const { return droppedReplies_; }
  // Calls of one method, in order.
  std::vector<HostCall> callsOf(std::string_view method) const;
  void clearCalls() {
    calls_.clear();
    recordFullLogged_ = false;
  }
  // Answers scheduled but not yet posted.
  size_t pendingReplies() const { return scheduled_.size(); }
  // The console, once the first frame has built it (null headless unless configured).
  HostConsole* console() const;

private:
  struct Scheduled {
    double due;
    uint64_t order;
    std::string object, method, value;
  };
  void schedule(const SimulatedReply& reply, const std::vector<std::string>& args, double now);
  double now() const;
  void scheduleRepliesTo(std::string_view method, const std::vector<std::string>& args, bool answerIfNone);
  void showOnConsole(const HostCall& call, bool held);
  void askConsent();
  void clearAccount(Engine& engine);

  SimulatedHostConfig config_;
  Engine* engine_ = nullptr;
  std::shared_ptr<HostInbox> inbox_;
  std::vector<HostCall> calls_;
  std::vector<Scheduled> scheduled_;
  uint64_t order_ = 0;
  bool consoleDecided_ = false;
  bool closeRequested_ = false;
  std::optional<bool> consent_;
  bool clearRequested_ = false;  // "CleanPackageData" succeeded: the account goes at the next pump
  uint64_t unrecordedCalls_ = 0, droppedReplies_ = 0;
  bool recordFullLogged_ = false, repliesFullLogged_ = false;
  std::unique_ptr<HostConsole> console_;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);  // the console's callbacks check it
};

}  // namespace rc
