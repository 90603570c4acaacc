// Every ad request: which host method it calls, and the one log line each failed host call leaves.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/SettingsStore.h"
#include "publisher/ads/QuonADManager.h"
#include "publisher/ads/ShowADManager.h"
#include "tests/publisher/ads/AdFixture.h"

namespace {

using rc::test::AdFixture;

// One row of the table both loops below run through. The vectors go by host call: entry i of
// `methods`, `args` and `failureLines` belongs to the same call, so all three need equal length.
// ShowOV() makes two calls and therefore has two names, two empty argument lists and two failure
// lines.
struct Request {
  const char* name;
  std::function<void()> run;
  std::vector<std::string> methods;  // host methods, in order
  std::vector<std::vector<std::string>> args;
  std::vector<std::string> failureLines;  // with a host that lacks every method
};

// Direct function names serve where a request has one signature. ShowOV and ShowAD are called in
// several forms, so a lambda picks the form. The ShowVideo row is an assignment: storing a
// callback in `ShowVideo` is itself what sends the host call, so it must sit inside `run`, after
// the fixture exists.
std::vector<Request> everyRequest() {
  // Builds the failure line for a call without arguments, e.g. none("ShowVIVO") gives
  // 接口：ShowVIVO()没有实现. Calls with arguments have their parameter list between the brackets, so
  // those rows spell the line out.
  auto none = [](const char* method) { return std::string("接口：") + method + "()没有实现"; };
  std::vector<Request> r = {
      {"ShowTestNative", QuonADManager::ShowTestNative, {"ShowTestNative"}, {{}}, {none("ShowTestNative")}},
      {"ShowTestTable", QuonADManager::ShowTestTable, {"ShowTestChaPing"}, {{}}, {none("ShowTestChaPing")}},
      {"ShowADOnPlay", QuonADManager::ShowADOnPlay, {"ShowADOnPlay"}, {{}}, {none("ShowADOnPlay")}},
      {"ShowADOnAnyWhere", QuonADManager::ShowADOnAnyWhere, {"ShowADOnAnyWhere"}, {{}}, {none("ShowADOnAnyWhere")}},
      {"ShowADOnStart", QuonADManager::ShowADOnStart, {"ShowADOnStart"}, {{}}, {none("ShowADOnStart")}},
      {"ShowADOnSetting", QuonADManager::ShowADOnSetting, {"ShowADOnSetting"}, {{}}, {none("ShowADOnSetting")}},
      {"ShowADOnFinish", QuonADManager::ShowADOnFinish, {"ShowADOnFinish"}, {{}}, {none("ShowADOnFinish")}},
      {"ShowADOnPause", QuonADManager::ShowADOnPause, {"ShowADOnPause"}, {{}}, {none("ShowADOnPause")}},
      {"ShowADOnBack", QuonADManager::ShowADOnBack, {"ShowADOnBack"}, {{}}, {none("ShowADOnBack")}},
      {"VeltExit", QuonADManager::VeltExit, {"VeltExit"}, {{}}, {none("VeltExit")}},
      {"ShowOPPO", QuonADManager::ShowOPPO, {"ShowOPPO"}, {{}}, {none("ShowOPPO")}},
      {"ShowVIVO", QuonADManager::ShowVIVO, {"ShowVIVO"}, {{}}, {none("ShowVIVO")}},
      {"Show233", QuonADManager::Show233, {"Show233"}, {{}}, {none("Show233")}},
      {"ShowSanXing", QuonADManager::ShowSanXing, {"ShowSanXing"}, {{}}, {none("ShowSanXing")}},
      {"ShowOV()",
       [] { QuonADManager::ShowOV(); },
       {"ShowOPPO", "ShowVIVO"},
       {{}, {}},
       {none("ShowOPPO"), none("ShowVIVO")}},
      {"ShowAD(1)", [] { QuonADManager::ShowAD("ShowTestTable"); }, {"ShowTestTable"}, {{}}, {none("ShowTestTable")}},
      {"ShowAD(2)",
       [] { QuonADManager::ShowAD("Custom", "Obj"); },
       {"Custom"},
       {{"Obj"}},
       {"接口：Custom(String GameObjectName)没有实现"}},
      {"ShowAD(3)",
       [] { QuonADManager::ShowAD("Custom", "Obj", "Cb"); },
       {"Custom"},
       {{"Obj", "Cb"}},
       {"接口：Custom(String GameObjectName,String Method)没有实现"}},
      {"ShowAD(4)",
       [] { QuonADManager::ShowAD("Custom", "Obj", "Cb", "v"); },
       {"Custom"},
       {{"Obj", "Cb", "v"}},
       {"接口：Custom(String GameObjectName,String Method,String CallbackValue)没有实现"}},
      {"ShowVideo",
       [] { QuonADManager::ShowVideo = [] {}; },
       {"ShowVideo"},
       {{"Quon_RewardManager", "RewardCallBack", ""}},
       {"接口：ShowVideo(String GameObjectName,String Method,String CallbackValue)没有实现"}},
  };
  return r;
}

// A new fixture for each row keeps the recorded calls of one request apart from the next. Two
// similar rows differ on purpose: QuonADManager::ShowTestTable reaches the host as
// ShowTestChaPing, while ShowAD("ShowTestTable") passes its string through unchanged.
TEST(QuonADManager, EveryRequestCallsItsHostMethodWithItsArguments) {
  for (const Request& req : everyRequest()) {
    AdFixture f;
    f.world.step();
    req.run();
    EXPECT_EQ(f.methods(), req.methods) << req.name << " asks the host for these methods";
    // The bound on both lengths prevents reading past the end when a call is missing or extra;
    // such a mismatch is already reported by the comparison of the method names above.
    for (size_t i = 0; i < f.host->calls().size() && i < req.args.size(); ++i)
      EXPECT_EQ(f.host->calls()[i].args, req.args[i]) << req.name << ": arguments of host call " << i;
    EXPECT_TRUE(f.linesStartingWith("接口：").empty()) << req.name << ": a host that has the method logs nothing";
  }
}

// An empty `methods` list makes the host refuse each call, yet the fixture still records the
// attempt. That is why the number of calls can be compared with `req.methods` even though none of
// them succeeded.
TEST(QuonADManager, AHostLackingEveryMethodLeavesOneLinePerCallAndTheGameGoesOn) {
  for (const Request& req : everyRequest()) {
    AdFixture f(R"({"methods":[]})");
    f.world.step();
    req.run();
    EXPECT_EQ(f.linesStartingWith("接口："), req.failureLines) << req.name << ": one line per failed host call";
    // Three more frames give a delayed retry time to show up as an extra recorded call.
    f.world.step(3);
    EXPECT_EQ(f.methods().size(), req.methods.size()) << req.name << ": nothing retried; the frames go on";
  }
}

// Runs without a fixture, so the log is caught by a sink of its own. ShowADOnPlay leaves one line
// and ShowOV two, OPPO before VIVO, which gives the three expected lines in that order.
TEST(QuonADManager, RequestsWithoutAnyEngineAreLoggedFailures) {
  auto sink = std::make_shared<rc::MemoryLogSink>();
  rc::Log::addSink(sink);
  // Fatal on purpose: with an engine left alive the requests below would take another path and the
  // test would prove nothing about the missing one.
  ASSERT_EQ(rc::Engine::current(), nullptr) << "no engine alive between tests";
  QuonADManager::ShowADOnPlay();
  QuonADManager::ShowOV();
  rc::Log::removeSink(sink);
  EXPECT_EQ(sink->texts(), (std::vector<std::string>{"接口：ShowADOnPlay()没有实现", "接口：ShowOPPO()没有实现",
                                                     "接口：ShowVIVO()没有实现"}))
      << "no engine is the same as no host";
}

// Counted ShowOV on a settings file that outlives the process (two worlds, one file).
TEST(QuonADManager, CountedShowOVPopsBothAdsEveryClickNumPlusOneCallsAcrossRestarts) {
  // The process id keeps test runs going on at the same time from sharing a count, and removing
  // the file first makes the count start from nothing.
  std::string file = ::testing::TempDir() + "showov_" + std::to_string(::getpid()) + ".db";
  std::remove(file.c_str());
  // Each block builds its own world but opens the same path, so the file is the one thing that
  // carries the count from the first world to the second.
  auto withStore = [&](AdFixture& f) {
    f.world->addService(std::make_unique<rc::SettingsStore>(file));
    f.world.step();
  };
  {
    AdFixture f;
    withStore(f);
    for (int i = 0; i < 3; ++i) QuonADManager::ShowOV("ov0", 0);
    EXPECT_EQ(f.methods(),
              (std::vector<std::string>{"ShowOPPO", "ShowVIVO", "ShowOPPO", "ShowVIVO", "ShowOPPO", "ShowVIVO"}))
        << "clickNum 0: both ads on every call";
    std::vector<int> shownAt;
    // With clickNum 2 the stored count goes 1, 2, then the third call shows the ads and sets it
    // back to 0, and the fourth makes it 1. Comparing the number of host calls before and after
    // tells which call showed them.
    for (int call = 1; call <= 4; ++call) {
      size_t before = f.host->calls().size();
      QuonADManager::ShowOV("ov2", 2);
      if (f.host->calls().size() > before) shownAt.push_back(call);
    }
    EXPECT_EQ(shownAt, std::vector<int>{3}) << "clickNum 2: the third call";
    EXPECT_EQ(f.world->service<rc::SettingsStore>()->getInt("ov2"), 1) << "the fourth call is counted";
    f.world.step();  // the store commits at the end of the frame
  }
  {
    AdFixture f;  // the game starts again on the same file
    withStore(f);
    std::vector<int> shownAt;
    // Picks up at the stored 1: call 5 makes it 2, call 6 shows and resets, calls 7 and 8 count
    // again, call 9 shows. A count lost at the restart would give 7 instead of 6 and 9.
    for (int call = 5; call <= 9; ++call) {
      size_t before = f.host->calls().size();
      QuonADManager::ShowOV("ov2", 2);
      if (f.host->calls().size() > before) shownAt.push_back(call);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{6, 9})) << "the count went on across the restart";
    EXPECT_EQ(f.methods().size(), 4u) << "two ads each time";
    EXPECT_EQ(f.world->service<rc::SettingsStore>()->getInt("ov2"), 0) << "reset after the ninth call";

    // Adding one to INT_MAX before comparing would be signed overflow. A stored count already past
    // clickNum has to be treated as due, so one call brings it back to 0.
    f.world->service<rc::SettingsStore>()->setInt("big", INT_MAX);
    QuonADManager::ShowOV("big", 5);
    EXPECT_EQ(f.world->service<rc::SettingsStore>()->getInt("big"), 0) << "a huge stored count does not overflow";
  }
  std::remove(file.c_str());
}

// Both managers arrive in one load, the expected survivor listed first. The closing request shows
// that the static functions reach the host whichever manager is alive.
TEST(QuonADManager, TheFirstManagerIsTheInstanceALaterOneDestroysItsObject) {
  AdFixture f;
  f.world.load(R"({"objects":[{"name":"Quon_ADManager","components":[{"type":"QuonADManager"}]},
                              {"name":"Copy","components":[{"type":"QuonADManager"}]}]})");
  f.world.step();
  EXPECT_NE(f.world->find("Quon_ADManager"), nullptr) << "the first stays";
  EXPECT_EQ(f.world->find("Copy"), nullptr) << "the later one's whole object is gone";
  QuonADManager::ShowADOnPlay();
  EXPECT_EQ(f.methods(), std::vector<std::string>{"ShowADOnPlay"}) << "requests do not depend on the manager";
}

// The test calls reset() itself on an object with another name and a position away from the
// origin, so each change it makes can be seen.
TEST(QuonADManager, EditorSetUpNamesTheObjectZeroesItAndSaysItIsReady) {
  AdFixture f;
  rc::SceneObject& o = f.world->createObject("Whatever");
  o.placement().setPosition({1, 2, 3});
  o.addComponent<QuonADManager>().reset();
  EXPECT_EQ(o.name(), "Quon_ADManager") << "renamed";
  EXPECT_EQ(o.placement().position().x, 0) << "placement reset";
  EXPECT_TRUE(f.world.log().contains("广告管理器已就绪")) << "ready line";
  EXPECT_EQ(o.getComponents<ShowADManager>().size(), 1u) << "the button ad registry attached beside it";
  // The registry is already there from the first call, so reset() has to look for one before
  // attaching; otherwise the count would become 2.
  o.getComponent<QuonADManager>()->reset();
  EXPECT_EQ(o.getComponents<ShowADManager>().size(), 1u) << "a second set-up adds no second registry";
}

}  // namespace
