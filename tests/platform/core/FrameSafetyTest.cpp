// What game code may do inside the engine's callbacks: a scene load asked for from any kind of hook lands at the
// frame's end, a throw from any kind of hook is logged under that hook's name and the frames go on, a
// subscriber destroyed without disconnecting is never called, and waits resume when they say they do.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/ui/Button.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// A static event of the kind the game declares (Jov_GameEvents and the like).
Signal<int>& testEvent() {
  static Signal<int> event;
  return event;
}

// Acts once from the hook named by `hook`: "fixedUpdate", "update", "lateUpdate", "message", "routine", "invoke", "signal", "contact",
// "trigger", "pointer" (down) or "click". What it does is `act`: "loadText" and "loadNow" ask for a scene
// load the immediate way, "throw" throws. It writes down the active scene right after asking, and keeps
// acting on every later call of a throwing hook so that each frame meets the throw again.
class Trouble : public Component {
public:
  std::string hook;
  std::string act;
  static inline std::vector<std::string> seen;  // the active scene right after each load request
  static inline int acted = 0;

  void onEnable() override {
    if (hook == "signal") testEvent().connect(this, [this](int) { go("signal"); });
  }
  void onDisable() override { testEvent().disconnect(this); }
  void start() override {
    if (hook == "routine") startRoutine(waitThenGo());
    if (hook == "invoke") invoke([this] { go("invoke"); }, 0.05);
  }
  void update() override {
    if (hook == "update") go("update");
    if (hook == "message") engine().sendMessage(object(), "Go");
    if (hook == "signal") testEvent().emit(1);
  }
  void fixedUpdate() override { go("fixedUpdate"); }
  void lateUpdate() override { go("lateUpdate"); }
  void Go() { go("message"); }
  void awake() override {
    if (hook == "awake") {
      ++acted;
      throw std::runtime_error("boom from awake");
    }
  }
  void onCollisionEnter(const Contact&) override { go("contact"); }
  void onTriggerEnter(Collider&) override { go("trigger"); }
  void onPointerDown(const PointerEvent&) override { go("pointer"); }
  void onPointerClick(const PointerEvent&) override { go("click"); }

private:
  Routine waitThenGo() {
    while (true) {
      co_await nextFrame();
      go("routine");
    }
  }
  void go(const std::string& from) {
    if (from != hook) return;
    if (act == "throw") {
      ++acted;
      throw std::runtime_error("boom from " + from);
    }
    if (acted++ > 0) return;  // one load request is the case under test
    if (act == "loadText")
      engine().loadSceneFromText(R"({"objects":[{"name":"After","components":[{"type":"Counter"}]}]})", "After");
    else engine().loadSceneNow("Demo");
    // The rule: nothing is replaced inside the callback; this object and its scene are still here.
    seen.push_back(engine().activeSceneName() + "/" + object().name());
  }
};

// Counts the updates it gets.
class Counter : public Component {
public:
  static inline int updates = 0;
  void update() override { ++updates; }
};

// A scene with one place for each kind of hook: the troublemaker sits where its hook is called.
std::string sceneFor(const std::string& hook, const std::string& act) {
  const std::string trouble = R"({"type":"Trouble","hook":")" + hook + R"(","act":")" + act + R"("})";
  const bool physical = hook == "contact" || hook == "trigger";
  const bool pointer = hook == "pointer" || hook == "click";
  std::string ground = R"({"name":"Ground","position":[0,0],"components":[{"type":"BoxCollider","size":[20,1],)" +
                       std::string(hook == "trigger" ? R"("isTrigger":true)" : R"("isTrigger":false)") + "}]}";
  std::string ball =
      R"({"name":"Ball","position":[0,1.2],"components":[{"type":"Body"},{"type":"CircleCollider","radius":0.25})" +
      std::string(physical ? "," + trouble : "") + "]}";
  std::string widget =
      R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[{"name":"Widget","components":[)"
      R"({"type":"LayoutRect","sizeDelta":[200,100]},{"type":"Image"},{"type":"Button"})" +
      std::string(pointer ? "," + trouble : "") + "]}]}";
  std::string plain = R"({"name":"Plain","components":[{"type":"Counter"})" +
                      std::string(!physical && !pointer ? "," + trouble : "") + "]}";
  return R"({"objects":[)" + ground + "," + ball + "," + widget + "," + plain + "]}";
}

class FrameSafetyTest : public ::testing::TestWithParam<std::string> {
protected:
  void TearDown() override { testEvent().disconnectAll(); }

  // A fresh world with the troublemaker's scene for this hook loaded as "Before".
  TestWorld& fresh(const std::string& act) {
    Trouble::seen.clear();
    Trouble::acted = 0;
    Counter::updates = 0;
    testEvent().disconnectAll();
    world_.reset();
    world_ = std::make_unique<TestWorld>();
    TestWorld& w = *world_;
    w->types()
        .component<Trouble>("Trouble")
        .field("hook", &Trouble::hook)
        .field("act", &Trouble::act)
        .message("Go", &Trouble::Go);
    w->types().component<Counter>("Counter");
    w.load(sceneFor(GetParam(), act), "Before");
    return w;
  }

  // Frames until the troublemaker acted (at most two seconds), with a tap on the widget for the pointer hooks.
  void runUntilActed(TestWorld& w) {
    const std::string& hook = GetParam();
    if (hook == "pointer" || hook == "click") {
      w.pointerDown({640, 360});
      w.step();
      w.pointerUp({640, 360});
    }
    for (int i = 0; i < 120 && Trouble::acted == 0; ++i) w.step();
    ASSERT_GT(Trouble::acted, 0) << "the " << hook << " hook was reached";
  }

  std::unique_ptr<TestWorld> world_;
};

TEST_P(FrameSafetyTest, AnImmediateLoadFromAHookLandsAtTheFrameEnd) {
  for (const std::string act : {"loadText", "loadNow"}) {
    SCOPED_TRACE(act);
    TestWorld& w = fresh(act);
    runUntilActed(w);
    ASSERT_EQ(Trouble::seen.size(), 1u);
    EXPECT_EQ(Trouble::seen[0].rfind("Before/", 0), 0u)
        << "inside the callback the old scene is still the active one: " << Trouble::seen[0];
    const std::string expected = act == "loadText" ? "After" : "Demo";
    EXPECT_EQ(w->activeSceneName(), expected) << "the load happened at the end of that frame";
    EXPECT_EQ(w->findIncludingInactive("Plain"), nullptr) << "the old scene is gone";
    w.step(3);
    EXPECT_EQ(w->activeSceneName(), expected) << "and only once";
  }
}

TEST_P(FrameSafetyTest, AThrowIsLoggedWithTheHookAndTheFramesGoOn) {
  const std::string& hook = GetParam();
  TestWorld& w = fresh("throw");
  runUntilActed(w);
  const std::string name = hook == "signal"    ? "signal handler"
                           : hook == "message" ? "Go"
                           : hook == "contact" ? "onCollisionEnter"
                           : hook == "trigger" ? "onTriggerEnter"
                           : hook == "pointer" ? "onPointerDown"
                           : hook == "click"   ? "onPointerClick"
                                               : hook;
  const std::string object = hook == "contact" || hook == "trigger" ? "Ball"
                             : hook == "pointer" || hook == "click" ? "Widget"
                                                                    : "Plain";
  EXPECT_TRUE(w.log().contains("exception in Trouble." + name + " on '" + object + "': boom from " + hook))
      << "the log names the hook and the object";

  const uint64_t frame = w->frameCount();
  const int updates = Counter::updates;
  w.step(100);
  EXPECT_EQ(w->frameCount(), frame + 100);
  EXPECT_EQ(Counter::updates, updates + 100) << "every one of the next 100 frames ran its update pass";
  EXPECT_FALSE(w.log().contains("called from inside a frame")) << "no frame was refused";
}

// A throw while a scene load brings its scene alive at the frame's end: from an awake of the new scene and from
// a sceneLoaded handler.
TEST(FrameSafetyLoadTest, AThrowWhileALoadLandsIsLoggedAndTheFramesGoOn) {
  Trouble::acted = 0;
  Counter::updates = 0;
  TestWorld w;
  w->types().component<Trouble>("Trouble").field("hook", &Trouble::hook).field("act", &Trouble::act);
  w->types().component<Counter>("Counter");
  w.load(R"({"objects":[{"name":"Plain","components":[{"type":"Counter"}]}]})", "Before");
  struct Owner {
  } owner;
  w->sceneLoaded.connect(&owner, [](const std::string& name, int) { throw std::runtime_error("boom after " + name); });
  w->loadSceneFromText(R"({"objects":[{"name":"Thrower","components":[{"type":"Counter"},)"
                       R"({"type":"Trouble","hook":"awake","act":"throw"}]}]})",
                       "After");
  w->sceneLoaded.disconnect(&owner);
  EXPECT_EQ(Trouble::acted, 1);
  EXPECT_TRUE(w.log().contains("exception in Trouble.awake on 'Thrower': boom from awake"));
  EXPECT_TRUE(w.log().contains("exception in signal handler: boom after After"));

  // The same during a frame: asked for from an update, landing at that frame's end.
  Trouble::acted = 0;
  w->sceneLoaded.connect(&owner, [](const std::string& name, int) { throw std::runtime_error("boom after " + name); });
  w->loadScene("Demo");  // a plain load first: the newest request of the frame must win
  struct LoadFromUpdate : Component {
    bool asked = false;
    void update() override {
      if (asked) return;
      asked = true;
      engine().loadSceneFromText(R"({"objects":[{"name":"Thrower","components":[{"type":"Counter"},)"
                                 R"({"type":"Trouble","hook":"awake","act":"throw"}]}]})",
                                 "Again");
    }
  };
  w->createObject("Requester").addComponent<LoadFromUpdate>();
  w.step();
  w->sceneLoaded.disconnect(&owner);
  EXPECT_EQ(w->activeSceneName(), "Again") << "the newest request of the frame won";
  EXPECT_EQ(Trouble::acted, 1);
  EXPECT_TRUE(w.log().contains("boom after Again"));

  const uint64_t frame = w->frameCount();
  const int updates = Counter::updates;
  w.step(100);
  EXPECT_EQ(w->frameCount(), frame + 100);
  EXPECT_EQ(Counter::updates, updates + 100) << "the new scene's update pass ran in each of the 100 frames";
}

// Outside a frame, a replacement under way calls into game code too: the new scene's awake and onEnable, the
// old scene's onDisable and onDestroy, the sceneLoaded handlers, and the engine's own teardown. An immediate
// load asked for there must not free what that replacement still walks: it waits for the next frame's end.
class LoadsOwnCallback : public Component {
public:
  std::string when;
  static inline int asked = 0;
  void awake() override { ask("awake"); }
  void onEnable() override { ask("onEnable"); }
  void onDisable() override { ask("onDisable"); }
  void onDestroy() override { ask("onDestroy"); }

private:
  void ask(const char* from) {
    if (when != from || asked++ > 0) return;
    engine().loadSceneFromText(R"({"objects":[{"name":"After","components":[{"type":"Counter"}]}]})", "After");
    // Still here: the replacement under way has not been torn from under this call.
    EXPECT_FALSE(object().name().empty());
  }
};

TEST(FrameSafetyLoadTest, AnImmediateLoadFromALoadsOwnCallbacksWaitsForTheNextFrame) {
  const std::string plain = R"({"objects":[{"name":"Plain","components":[{"type":"Counter"}]}]})";
  auto holder = [](const std::string& when) {
    return R"({"objects":[{"name":"Holder","components":[{"type":"LoadsOwnCallback","when":")" + when + R"("}]}]})";
  };
  for (const std::string when : {"awake", "onEnable", "onDisable", "onDestroy", "sceneLoaded"}) {
    SCOPED_TRACE(when);
    LoadsOwnCallback::asked = 0;
    TestWorld w;
    w->types().component<LoadsOwnCallback>("LoadsOwnCallback").field("when", &LoadsOwnCallback::when);
    w->types().component<Counter>("Counter");
    struct Owner {
    } owner;
    if (when == "sceneLoaded")
      w->sceneLoaded.connect(&owner, [&](const std::string&, int) {
        if (LoadsOwnCallback::asked++ == 0)
          w->loadSceneFromText(R"({"objects":[{"name":"After","components":[{"type":"Counter"}]}]})", "After");
      });
    const bool onTheWayIn = when == "awake" || when == "onEnable" || when == "sceneLoaded";
    w.load(holder(when), "Before");
    if (!onTheWayIn) w.load(plain, "Second");  // tears the holder down outside a frame
    w->sceneLoaded.disconnect(&owner);
    ASSERT_EQ(LoadsOwnCallback::asked, 1);
    EXPECT_NE(w->activeSceneName(), "After") << "not inside the replacement that called back";
    w.step();
    EXPECT_EQ(w->activeSceneName(), "After") << "at the end of the next frame";
    EXPECT_EQ(w->findIncludingInactive("Holder"), nullptr);
  }

  // The engine's teardown calls every onDestroy: a load asked for there is dropped with the engine.
  LoadsOwnCallback::asked = 0;
  auto w = std::make_unique<TestWorld>();
  (*w)->types().component<LoadsOwnCallback>("LoadsOwnCallback").field("when", &LoadsOwnCallback::when);
  (*w)->types().component<Counter>("Counter");
  w->load(holder("onDestroy"), "Before");
  w->step();
  w.reset();
  EXPECT_EQ(LoadsOwnCallback::asked, 1);
}

// The engine's teardown walks the scenes' roots while each onDestroy runs; one that creates objects there (an
// effect left behind, a marker) grows those lists.
class LeavesSomething : public Component {
public:
  static inline int destroyed = 0;
  void onDestroy() override {
    ++destroyed;
    for (int i = 0; i < 40; ++i) engine().createObject("Left" + std::to_string(i)).addComponent<Counter>();
  }
};

TEST(FrameSafetyLoadTest, AnOnDestroyThatCreatesObjectsWhileTheEngineGoes) {
  LeavesSomething::destroyed = 0;
  auto w = std::make_unique<TestWorld>();
  (*w)->types().component<Counter>("Counter");
  (*w)->createObject("Survivor").addComponent<LeavesSomething>();
  (*w)->keepAcrossLoads(*(*w)->find("Survivor"));
  w->load(R"({"objects":[{"name":"A"},{"name":"B"}]})", "Before");
  (*w)->find("A")->addComponent<LeavesSomething>();
  w->step();
  w.reset();
  EXPECT_EQ(LeavesSomething::destroyed, 2) << "each had its onDestroy once";
}

INSTANTIATE_TEST_SUITE_P(Hooks, FrameSafetyTest,
                         ::testing::Values("fixedUpdate", "update", "lateUpdate", "message", "routine", "invoke",
                                           "signal", "contact", "trigger", "pointer", "click"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace rc::test
