// When waiting routines and delayed calls come due (a stall, until(), a dead owner) and what a static event does
// with a subscriber that was destroyed without disconnecting.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Signal.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

Signal<int>& staticEvent() {
  static Signal<int> event;
  return event;
}

// Subscribes in onEnable and, like a careless game component, never unsubscribes.
class CarelessListener : public Component {
public:
  std::vector<int>* heard = nullptr;
  void onEnable() override {
    staticEvent().connect(this, [this](int v) { heard->push_back(v); });
  }
};

// Runs whatever the test gives it from its hooks.
class Script : public Component {
public:
  std::function<void(Script&)> onUpdate;
  void update() override {
    if (onUpdate) onUpdate(*this);
  }
};

class WaitsTest : public ::testing::Test {
protected:
  TestWorld w{TestWorldOptions::bare()};
  Script& script(const char* name = "S") { return w->createObject(name).addComponent<Script>(); }
};

TEST_F(WaitsTest, ADestroyedSubscriberOfAStaticEventIsNotCalled) {
  std::vector<int> heard;
  auto& listener = w->createObject("Listener").addComponent<CarelessListener>();
  listener.heard = &heard;
  staticEvent().emit(1);
  ASSERT_EQ(heard, std::vector<int>{1});

  w->destroy(listener.object());
  w.step();  // freed at the end of this frame, still connected
  staticEvent().emit(2);
  EXPECT_EQ(heard, std::vector<int>{1}) << "the freed subscriber is skipped, not called";
  EXPECT_EQ(staticEvent().size(), 0) << "and its connection is gone";
}

TEST_F(WaitsTest, ADestroyedComponentHearsNothingEvenBeforeItsMemoryGoes) {
  std::vector<int> heard;
  auto& listener = w->createObject("Listener").addComponent<CarelessListener>();
  listener.heard = &heard;
  // A later component raises the event from its onDestroy, after the listener was torn down in the same flush.
  auto& raiser = w->createObject("Raiser").addComponent<Script>();
  struct Raise : Component {
    void onDestroy() override { staticEvent().emit(3); }
  };
  raiser.object().addComponent<Raise>();
  w->destroy(listener.object());
  w->destroy(raiser.object());
  w.step();
  EXPECT_TRUE(heard.empty()) << "a torn-down subscriber is not called";
}

TEST_F(WaitsTest, ALongStallFiresARealTimeWaitOnceAtTheClamp) {
  int ticks = 0;
  bool longWaitDone = false;
  double longWaitEnded = -1;
  Script& s = script();
  s.startRoutine([](int& ticks) -> Routine {
    while (true) {
      co_await realSeconds(0.1);
      ++ticks;
    }
  }(ticks));
  s.startRoutine([](Engine& e, bool& done, double& at) -> Routine {
    co_await realSeconds(1.0);
    done = true;
    at = e.clock().realTime();
  }(w.engine(), longWaitDone, longWaitEnded));

  w.step(3);
  const int before = ticks;
  const double real = w->clock().realTime();
  const double game = w->clock().time();
  w->frame(10.0f);  // a debugger stop or a dragged window

  EXPECT_NEAR(w->clock().realTime() - real, Clock::kMaxDeltaTime, 1e-6) << "real time takes the clamp, not 10 s";
  EXPECT_NEAR(w->clock().time() - game, Clock::kMaxDeltaTime, 1e-6) << "game time takes the same clamp";
  EXPECT_EQ(ticks, before + 1) << "the short wait fires once in the stalled frame";
  EXPECT_FALSE(longWaitDone) << "a 1 s wait is not due after a clamped stall";

  w.stepSeconds(1.0);
  EXPECT_TRUE(longWaitDone);
  EXPECT_GE(longWaitEnded, 1.0 - 1e-6);
  EXPECT_LT(longWaitEnded, 1.0 + w.frameTime()) << "the stall counted as the clamp towards the wait";
}

TEST_F(WaitsTest, EveryWaitResumesOnTheNextFrameAtTheEarliest) {
  struct Case {
    const char* name;
    std::function<RoutineAwait()> wait;
  };
  const std::vector<Case> cases = {
      {"until(true)", [] { return until([] { return true; }); }},
      {"nextFrame", [] { return nextFrame(); }},
      {"seconds(0)", [] { return seconds(0); }},
      {"realSeconds(0)", [] { return realSeconds(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t startedAt = 0, resumedAt = 0;
    Script& s = script(c.name);
    // Started from an update, i.e. before this frame's routine phase.
    s.onUpdate = [&, started = false](Script& self) mutable {
      if (started) return;
      started = true;
      startedAt = w->frameCount();
      self.startRoutine([](Engine& e, RoutineAwait wait, uint64_t& at) -> Routine {
        co_await std::move(wait);
        at = e.frameCount();
      }(w.engine(), c.wait(), resumedAt));
    };
    w.step(3);
    ASSERT_GT(startedAt, 0u);
    EXPECT_EQ(resumedAt, startedAt + 1) << "resumed on the frame after the one it was started in";
  }

  // Started between frames, too.
  uint64_t resumedAt = 0;
  const uint64_t now = w->frameCount();
  script().startRoutine([](Engine& e, uint64_t& at) -> Routine {
    co_await until([] { return true; });
    at = e.frameCount();
  }(w.engine(), resumedAt));
  w.step(2);
  EXPECT_EQ(resumedAt, now + 1);
}

TEST_F(WaitsTest, AnOwnerDestroyedMidWaitGetsNoCallback) {
  int routineRuns = 0, delayedRuns = 0, selfRoutineAfter = 0, selfDelayedAgain = 0;

  // Waiting on someone else's destroy.
  Script& a = script("A");
  a.startRoutine([](int& runs) -> Routine {
    co_await seconds(0.5);
    ++runs;
  }(routineRuns));
  a.invoke([&] { ++delayedRuns; }, 0.5);

  // Destroying itself from its own callbacks, then waiting or asking again.
  Script& b = script("B");
  b.startRoutine([](Script& self, int& after) -> Routine {
    co_await seconds(0.1);
    self.engine().destroy(self.object());
    co_await nextFrame();
    ++after;
  }(b, selfRoutineAfter));
  Script& c = script("C");
  c.invoke(
      [&c, &selfDelayedAgain] {
        c.engine().destroy(c.object());
        c.invoke([&] { ++selfDelayedAgain; }, 0);
      },
      0.1);

  w.stepSeconds(0.2);
  w->destroy(a.object());
  w.stepSeconds(1.0);

  EXPECT_EQ(routineRuns, 0) << "a routine of a destroyed owner never resumes";
  EXPECT_EQ(delayedRuns, 0) << "a delayed call of a destroyed owner never runs";
  EXPECT_EQ(selfRoutineAfter, 0) << "a routine that destroyed its own owner does not resume after the frame";
  EXPECT_EQ(selfDelayedAgain, 0) << "a call asked for by a callback that destroyed its owner does not run";
  EXPECT_EQ(w->findIncludingInactive("A"), nullptr);
  EXPECT_EQ(w->findIncludingInactive("B"), nullptr);
  EXPECT_EQ(w->findIncludingInactive("C"), nullptr);
}

}  // namespace
}  // namespace rc::test
