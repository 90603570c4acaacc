#pragma once
// HostContract: the methods the game may call on the host activity, with their arguments, their replies, the
// thread the activity works on and what the game does when no reply comes; and the Java members the native
// side reaches by name. The list itself is HostContract.inc, which the scripts that check the Android project
// and generate docs/host-contract.md read too; this is its C++ face. Immutable; any thread.
#include <string_view>
#include <vector>

namespace rc {

enum class HostThread {
  Game,  // the activity answers on the thread the call arrives on (SDL's game thread)
  Ui,    // the activity posts the work to the Android UI thread (ad networks and views need it)
};

struct HostMethodSpec {
  std::string_view name;
  std::vector<std::string_view> arguments;  // the text arguments' names, in order (0..3)
  // Goes to the ad network, which starts only once the player has accepted the privacy policy.
  bool ad = false;
  HostThread thread = HostThread::Ui;
  // The reply posted back, as patterns: "$1".."$3" stand for the call's arguments. Empty object: no reply.
  std::string_view replyObject, replyMethod, replyValue;
  std::string_view does;     // what the host does, for the integrator
  std::string_view noReply;  // what the game does when no reply comes ("" for a method without reply)

  bool replies() const { return !replyObject.empty(); }
};

struct HostJavaMember {
  std::string_view className;  // dotted: "ricochet.host.HostBridge"
  std::string_view member;
  std::string_view signature;  // JNI: "(Ljava/lang/String;)V"
  std::string_view how;
};

// Every host method, in the file's order.
const std::vector<HostMethodSpec>& hostContract();
// The method of that name, or null.
const HostMethodSpec* findHostMethod(std::string_view name);
// The Java members reached by name from native code.
const std::vector<HostJavaMember>& hostJavaMembers();

}  // namespace rc
