// The lifecycle and the one frame order, shown by probes that record their calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/core/Probe.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// Adds a routine and a zero-delay call to the calls Probe records. Both are set going in start, so
// a test can read from the journal where in a frame each of them runs.
class TimedProbe : public Probe {
public:
  void start() override {
    // The base start writes the "start" note that the expected journals list first.
    Probe::start();
    // The routine goes no further than its nextFrame wait here, so its note comes one frame after
    // start, while the delayed call's note comes in the same frame.
    startRoutine(run());
    invoke([this] { note("delayed"); }, 0);
  }
  Routine run() {
    co_await nextFrame();
    note("routine");
  }
};

struct Lifecycle : ::testing::Test {
  // The journal is shared by the probes of every world, so entries left by an earlier test are
  // dropped first. The types must be registered before a test loads a scene that names them.
  void SetUp() override {
    journal().clear();
    registerProbes(w.engine().types());
    w->types().component<TimedProbe, Probe>("TimedProbe");
  }
  TestWorld w{TestWorldOptions::bare()};
};

// Hands over the calls recorded since the last take and empties the journal, so each expectation
// covers only what happened in between. Calling it without using the result discards setup calls.
std::vector<std::string> take() {
  auto out = journal();
  journal().clear();
  return out;
}

// The journal without fixed steps, for tests about the other calls.
std::vector<std::string> takeFrame() {
  // At 1/60 s a frame, a 0.02 s fixed step is due in some frames and not in others, which would
  // make the lists depend on the frame number. The filtered notes are gone for later takes too.
  auto out = take();
  std::erase_if(out, [](const std::string& s) { return s.ends_with(".fixedUpdate"); });
  return out;
}

using V = std::vector<std::string>;

// At load each object gets awake and onEnable together before the next object's turn. Within a
// frame, every probe finishes one pass before the next pass begins.
TEST_F(Lifecycle, AwakeAndEnableAtLoadInObjectOrderThenStartBeforeFirstUpdate) {
  w.load(R"({"objects":[
    {"name":"A","components":[{"type":"Probe","label":"a"}]},
    {"name":"B","components":[{"type":"Probe","label":"b"}]}]})");
  EXPECT_EQ(take(), (V{"a.awake", "a.onEnable", "b.awake", "b.onEnable"})) << "awake/onEnable at load, object order";
  w.step();  // 1/60 s: less than one fixed step of 0.02 s
  EXPECT_EQ(take(), (V{"a.start", "b.start", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}));
  w.step();  // 2/60 s: one fixed step due
  EXPECT_EQ(take(), (V{"a.fixedUpdate", "b.fixedUpdate", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}))
      << "start runs once; fixed steps come before update";
}

TEST_F(Lifecycle, StartPrecedesTheFirstFixedUpdateAndFixedStepsFollowScaledTime) {
  TestWorldOptions o = TestWorldOptions::bare();
  o.frameTime = 0.05f;  // 2.5 fixed steps per frame
  TestWorld big(o);
  // The second world has its own type registry, so the fixture's registration does not reach it.
  registerProbes(big->types());
  big.load(R"({"objects":[{"name":"A","components":[{"type":"Probe","label":"a"}]}]})");
  journal().clear();
  big.step();
  EXPECT_EQ(take(), (V{"a.start", "a.fixedUpdate", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
  // Update and lateUpdate go on at scale 0. The 0.01 s left over from the first frame (0.05 less
  // two steps of 0.02) is kept and counts again once the scale is back at 1.
  big->clock().setTimeScale(0);
  big.step(3);
  EXPECT_EQ(take(), (V{"a.update", "a.lateUpdate", "a.update", "a.lateUpdate", "a.update", "a.lateUpdate"}))
      << "no fixed step while the time scale is 0";
  big->clock().setTimeScale(1);
  big.step();
  // Leftover 0.01 s + 0.05 s = 3 steps.
  EXPECT_EQ(take(), (V{"a.fixedUpdate", "a.fixedUpdate", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

TEST_F(Lifecycle, UpdateThenDueRoutinesAndDelayedCallsThenLateUpdate) {
  w.load(R"({"objects":[{"name":"A","components":[{"type":"TimedProbe","label":"a"}]}]})");
  take();
  w.step();
  EXPECT_EQ(takeFrame(), (V{"a.start", "a.update", "a.delayed", "a.lateUpdate"}))
      << "a call delayed by 0 s runs after this frame's updates";
  w.step();
  EXPECT_EQ(takeFrame(), (V{"a.update", "a.routine", "a.lateUpdate"})) << "nextFrame resumes after update";
  w.step(2);
  auto j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.routine"), 0) << "a finished routine does not run again";
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameChildrenFirst) {
  w.load(R"({"objects":[{"name":"P","components":[{"type":"Probe","label":"p"}],
                         "children":[{"name":"C","components":[{"type":"Probe","label":"c"}]}]}]})");
  w.step();
  take();
  SceneObject* p = w->find("P");
  ASSERT_NE(p, nullptr);
  // The Refs are taken while the objects live, because they can still be asked afterwards. The raw
  // pointer p must not be used after the step that destroys its object.
  Ref<SceneObject> ref(p);
  Ref<Probe> childProbe(w->find("C")->getComponent<Probe>());
  w->destroy(*p);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  w.step();
  // Both objects still get their full frame of updates. Only P was destroyed by name; C goes with
  // it, and finishes its onDisable and onDestroy before P's begin.
  EXPECT_EQ(takeFrame(), (V{"p.update", "c.update", "p.lateUpdate", "c.lateUpdate", "c.onDisable", "c.onDestroy",
                            "p.onDisable", "p.onDestroy"}));
  EXPECT_FALSE(ref) << "a Ref to a destroyed object reads empty";
  EXPECT_FALSE(childProbe) << "a Ref to a destroyed component reads empty";
  EXPECT_EQ(w->find("P"), nullptr);
}

TEST_F(Lifecycle, TimedDestroyWaitsGameTime) {
  w.load(R"({"objects":[{"name":"A","components":[{"type":"Probe"}]}]})");
  // 0.5 s is 30 frames: after 29 the clock has moved about 0.483 s, after 31 about 0.517 s.
  // Checking on either side avoids frame 30, where rounding could decide the result.
  w->destroy(*w->find("A"), 0.5);
  w.step(29);
  EXPECT_NE(w->find("A"), nullptr) << "29 frames of 1/60 s are less than 0.5 s";
  w.step(2);
  EXPECT_EQ(w->find("A"), nullptr);
}

TEST_F(Lifecycle, DeactivationDisablesAndStopsRoutinesReactivationEnables) {
  w.load(R"({"objects":[{"name":"A","components":[{"type":"TimedProbe","label":"a"}],
                         "children":[{"name":"B","components":[{"type":"Probe","label":"b"}]}]}]})");
  SceneObject& a = *w->find("A");
  w.step();  // start: the routine waits for the next frame
  take();
  // The notes are there without a step, so setActive calls onDisable before it returns, and it
  // reaches the child as well.
  a.setActive(false);
  EXPECT_EQ(take(), (V{"a.onDisable", "b.onDisable"}));
  w.step(3);
  EXPECT_TRUE(take().empty()) << "no updates and no routine while inactive";
  a.setActive(true);
  EXPECT_EQ(take(), (V{"a.onEnable", "b.onEnable"})) << "no second awake";
  // A routine that was merely paused would resume within these frames. Nothing starts it anew
  // either, since only start does that and start does not run twice.
  w.step(2);
  auto j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.routine"), 0) << "the routine was stopped, not paused";
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.start"), 0) << "start ran once";
}

TEST_F(Lifecycle, ComponentEnableFlagAndAwakeOfADisabledComponent) {
  w.load(R"({"objects":[{"name":"A","components":[{"type":"Probe","label":"a","enabled":false}]}]})");
  EXPECT_EQ(take(), (V{"a.awake"})) << "awake runs for a disabled component; onEnable does not";
  w.step();
  EXPECT_TRUE(take().empty());
  // onEnable runs inside this call, but the first start waits for the next frame.
  w->find("A")->getComponent<Probe>()->setEnabled(true);
  EXPECT_EQ(take(), (V{"a.onEnable"}));
  w.step();
  EXPECT_EQ(takeFrame(), (V{"a.start", "a.update", "a.lateUpdate"}));
}

TEST_F(Lifecycle, ExecutionOrderIsHonoured) {
  w.load(R"({"objects":[
    {"name":"A","components":[{"type":"Probe","label":"a"}]},
    {"name":"E","components":[{"type":"EarlyProbe","label":"e"}]}]})");
  // E stands second in the scene, yet it leads in every pass, and at load its awake and onEnable
  // both come before A's.
  EXPECT_EQ(take(), (V{"e.awake", "e.onEnable", "a.awake", "a.onEnable"}));
  w.step();
  EXPECT_EQ(take(), (V{"e.start", "a.start", "e.update", "a.update", "e.lateUpdate", "a.lateUpdate"}));
}

// The new probe misses the update pass that created it but is started in time for the same frame's
// lateUpdate, so the list has no "n.update".
TEST_F(Lifecycle, ComponentsMadeDuringAPassJoinTheNextOne) {
  struct Spawner : Probe {
    bool spawned = false;
    void update() override {
      Probe::update();
      if (spawned) return;
      spawned = true;
      auto& o = engine().createObject("New");
      o.addComponent<Probe>().label = "n";
    }
  };
  w->types().component<Spawner, Probe>("Spawner");
  w.load(R"({"objects":[{"name":"S","components":[{"type":"Spawner","label":"s"}]}]})");
  take();
  w.step();
  // addComponent on a live object wakes it at once (still with its default label); it starts at the next pass
  // boundary, before its first callback.
  EXPECT_EQ(takeFrame(),
            (V{"s.start", "s.update", "probe.awake", "probe.onEnable", "n.start", "s.lateUpdate", "n.lateUpdate"}));
}

// A pass visits only the components whose type overrides its hook; wherever the override sits (the type
// itself, a class between it and Component that was never registered, or a type never registered at all) it
// is called, in pass order with the rest, and a type that overrides nothing is in no pass's list.
class OnlyLate : public Component {
public:
  void lateUpdate() override { journal().push_back("late.lateUpdate"); }
};
// Stays unregistered on purpose: it serves both as the hidden middle class of ViaMiddle and as a
// component added directly from code.
class UpdatesUnregistered : public Component {
public:
  std::string label;
  void fixedUpdate() override { journal().push_back(label + ".fixedUpdate"); }
  void update() override { journal().push_back(label + ".update"); }
};
class ViaMiddle : public UpdatesUnregistered {};
class Idle : public Component {};

TEST_F(Lifecycle, PassesReachEveryOverrideWhereverItIsDeclared) {
  w->types().component<OnlyLate>("OnlyLate");
  w->types().component<ViaMiddle>("ViaMiddle");
  w->types().component<Idle>("Idle");
  // frameHooks is a set of bits, one for each frame callback the type overrides, counting
  // overrides it inherits.
  EXPECT_EQ(w->types().find("OnlyLate")->frameHooks, kLateUpdateHook);
  EXPECT_EQ(w->types().find("ViaMiddle")->frameHooks, kFixedUpdateHook | kUpdateHook);
  EXPECT_EQ(w->types().find("Idle")->frameHooks, 0);
  EXPECT_EQ(w->types().find("Probe")->frameHooks, kAllFrameHooks);
  EXPECT_EQ(w->types().find("EarlyProbe")->frameHooks, kAllFrameHooks) << "inherited from a registered base";
  w.load(R"({"objects":[
    {"name":"L","components":[{"type":"OnlyLate"},{"type":"Idle"}]},
    {"name":"M","components":[{"type":"ViaMiddle"}]},
    {"name":"P","components":[{"type":"Probe","label":"p"}]}]})");
  // The unchecked cast relies on ViaMiddle being M's first component, so keep it first in the
  // scene text above.
  static_cast<ViaMiddle*>(w->find("M")->components()[0].get())->label = "m";
  w->createObject("U").addComponent<UpdatesUnregistered>().label = "u";
  take();
  w.step(2);
  // The first frame is too short for a fixed step and the second has one. U was created after the
  // load, so it comes last in each pass it takes part in.
  EXPECT_EQ(take(), (V{"p.start", "m.update", "p.update", "u.update", "late.lateUpdate", "p.lateUpdate",
                       "m.fixedUpdate", "p.fixedUpdate", "u.fixedUpdate", "m.update", "p.update", "u.update",
                       "late.lateUpdate", "p.lateUpdate"}));
  w->destroy(*w->find("M"));
  // M still updates in the frame that removes it, so that frame's notes are thrown away before
  // counting.
  w.step();
  take();
  w.step(2);
  const V after = take();
  EXPECT_EQ(std::count(after.begin(), after.end(), "m.update"), 0) << "a destroyed one leaves the lists";
  EXPECT_EQ(std::count(after.begin(), after.end(), "u.update"), 2);
}

// Waiter silences start and the frame callbacks of Probe, which leaves the ends of the two waits
// as the only notes after the first take.
TEST_F(Lifecycle, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeWaits) {
  struct Waiter : Probe {
    Routine game() {
      co_await seconds(0.5);
      note("game");
    }
    Routine real() {
      co_await realSeconds(0.5);
      note("real");
    }
    void start() override {
      startRoutine(game());
      startRoutine(real());
    }
    void fixedUpdate() override {}
    void update() override {}
    void lateUpdate() override {}
  };
  w->types().component<Waiter, Probe>("Waiter");
  w.load(R"({"objects":[{"name":"W","components":[{"type":"Waiter","label":"w"}]}]})");
  // One frame at normal scale begins both waits, and it is the 1/60 s that the game clock is later
  // expected to show.
  w.step();
  take();
  w->clock().setTimeScale(0);
  w.stepSeconds(1.0);
  EXPECT_EQ(take(), (V{"w.real"})) << "only the real-time wait ends while game time is frozen";
  EXPECT_NEAR(w->clock().time(), 1.0 / 60, 1e-6) << "game time stood still";
  w->clock().setTimeScale(1);
  // The game-time wait survived the freeze and ends once game time has moved on.
  w.stepSeconds(0.5);
  EXPECT_EQ(take(), (V{"w.game"}));
}

TEST(EngineCurrent, AShortLivedEngineHandsCurrentBackToTheOneBeforeIt) {
  TestWorld game(TestWorldOptions::bare());
  EXPECT_EQ(Engine::current(), &game.engine());
  {
    // The inner block ends the tool engine's life before the next check, so it is its destruction
    // that must restore the earlier engine.
    Engine tool{EngineConfig{}};  // a tool's engine made and dropped while the game runs
    EXPECT_EQ(Engine::current(), &tool);
  }
  EXPECT_EQ(Engine::current(), &game.engine()) << "the game's engine is current again";
  game.step();
  EXPECT_EQ(Engine::current(), &game.engine());
}

}  // namespace
}  // namespace rc::test
