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

// A handler that connects many more (the list grows, and moves, under the emit) and emits again from inside:
// the outer emit finishes its own handlers once each, the inner one sees those present when it began, and a
// handler disconnected in the inner emit is not called by the outer one either.
TEST(Signal, AnEmitInsideAnEmitAndAListThatGrowsUnderItCallEachHandlerOnce) {
  Signal<int> s;
  std::vector<std::string> calls;
  int grower = 0, late = 0;
  std::vector<int> added(100);
  s.connect(&grower, [&](int depth) {
    calls.push_back("grow" + std::to_string(depth));
    if (depth > 0) return;
    for (int& o : added) s.connect(&o, [](int) {});
    s.emit(1);
  });
  s.connect(&late, [&](int depth) {
    calls.push_back("late" + std::to_string(depth));
    if (depth == 1) s.disconnect(&late);
  });
  s.emit(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"grow0", "grow1", "late1"}))
      << "the inner emit ran both; the outer skipped the one disconnected meanwhile";
  EXPECT_EQ(s.size(), 101) << "the added handlers stay; the disconnected one is gone once no emit runs";
}

}  // namespace
}  // namespace rc
