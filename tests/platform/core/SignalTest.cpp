#include <gtest/gtest.h>

#include "platform/core/Signal.h"

namespace rc {
namespace {

TEST(Signal, HandlersMayDisconnectThemselvesOrConnectOthersDuringAnEmit) {
  Signal<int> s;
  std::vector<std::string> calls;
  int a = 0, b = 0, c = 0;
  s.connect(&a, [&](int v) {
    calls.push_back("a" + std::to_string(v));
    s.disconnect(&a);  // itself
    s.connect(&c, [&](int w) { calls.push_back("c" + std::to_string(w)); });
  });
  s.connect(&b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
  s.emit(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"})) << "the emit goes on; the new handler waits";
  calls.clear();
  s.emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"b2", "c2"}));
}

TEST(Signal, AHandlerRemovedByAnEarlierOneIsSkippedAndEmptyEmitDoesNothing) {
  Signal<> s;
  s.emit();  // no handler: nothing happens
  int owner = 0, victim = 0, runs = 0;
  s.connect(&owner, [&] { s.disconnect(&victim); });
  s.connect(&victim, [&] { ++runs; });
  s.emit();
  EXPECT_EQ(runs, 0) << "disconnected before its turn";
  EXPECT_EQ(s.size(), 1);
  EXPECT_FALSE(s.connected(&victim));
}

}  // namespace
}  // namespace rc
