/*
 * Names host failures for messages and vets a host call before it is made. checkHostCall tests the
 * argument count, then the method name, then each argument's encoding, and returns the first
 * problem found.
 */
#include "platform/host/Host.h"

#include "platform/core/Utf.h"

namespace rc {

const char* toString(HostFailure failure) {
  switch (failure) {
    case HostFailure::None: return "ok";
    case HostFailure::NoHost: return "no host";
    case HostFailure::NoSuchMethod: return "no such method";
    case HostFailure::Threw: return "host threw";
    case HostFailure::BadArguments: return "bad arguments";
  }
  return "unknown";
}

namespace {

bool isIdentifier(std::string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    // Bytes from 0x80 up pass one by one here, and the UTF-8 check at the end judges whether they
    // form valid characters. Digits are refused only in front: "x2" passes, "2x" doesn't.
    bool ok = c >= 0x80 || c == '_' || c == '$' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (i > 0 && c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return isValidUtf8(name);
}

}  // namespace

HostResult checkHostCall(std::string_view method, const std::vector<std::string>& args) {
  // JniHost::call copies the arguments into an array of kMaxHostArgs entries and relies on this
  // limit to stay within it.
  if (args.size() > kMaxHostArgs)
    return HostResult::fail(HostFailure::BadArguments,
                            std::to_string(args.size()) + " arguments for " + std::string(method) + " (at most 3)");
  // A lookup by name must not reach constructors ("<init>") or be read as part of a signature.
  if (!isIdentifier(method))
    return HostResult::fail(HostFailure::BadArguments, "'" + std::string(method) + "' is not a method name");
  for (size_t i = 0; i < args.size(); ++i)
    if (!isValidUtf8(args[i]))
      return HostResult::fail(HostFailure::BadArguments,
                              "argument " + std::to_string(i + 1) + " of " + std::string(method) + " is not UTF-8");
  return HostResult::success();
}

}  // namespace rc
