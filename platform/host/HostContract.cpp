/*
 * Builds two tables from one list, HostContract.inc, by including it twice with different macro
 * definitions. Each table is filled on first use and then kept for the rest of the program, so the
 * pointers findHostMethod returns stay valid.
 */
#include "platform/host/HostContract.h"

namespace rc {

namespace {

// Cuts at commas: "a,b" gives two names, an empty list none, and a trailing comma adds nothing.
// The pieces are views, so the text behind list must outlive them.
std::vector<std::string_view> splitArguments(std::string_view list) {
  std::vector<std::string_view> out;
  while (!list.empty()) {
    size_t comma = list.find(',');
    out.push_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return out;
}

// Any name other than "game" means the UI thread, misspellings included.
HostThread threadNamed(std::string_view name) { return name == "game" ? HostThread::Game : HostThread::Ui; }

}  // namespace

const std::vector<HostMethodSpec>& hostContract() {
  static const std::vector<HostMethodSpec> methods = [] {
    std::vector<HostMethodSpec> list;
#define RC_HOST_METHOD(name, args, kind, thread, object, method, value, does, noReply)                             \
  list.push_back({name, splitArguments(args), std::string_view(kind) == "ad", threadNamed(thread), object, method, \
                  value, does, noReply});
// Defined as nothing, so the Java member entries vanish from this pass; the second table does the
// reverse.
#define RC_HOST_JAVA(className, member, signature, how)
#include "platform/host/HostContract.inc"
#undef RC_HOST_METHOD
#undef RC_HOST_JAVA
    return list;
  }();
  return methods;
}

const HostMethodSpec* findHostMethod(std::string_view name) {
  for (const HostMethodSpec& m : hostContract())
    if (m.name == name) return &m;
  return nullptr;
}

const std::vector<HostJavaMember>& hostJavaMembers() {
  static const std::vector<HostJavaMember> members = {
#define RC_HOST_METHOD(name, args, kind, thread, object, method, value, does, noReply)
#define RC_HOST_JAVA(className, member, signature, how) {className, member, signature, how},
#include "platform/host/HostContract.inc"
#undef RC_HOST_METHOD
#undef RC_HOST_JAVA
  };
  return members;
}

}  // namespace rc
