// The scene ad triggers: ClickAD's press count, ShowADOnFinish on every enable, the two components that hook every
// widget of the loaded scenes, and OV_ClickAD's host call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "publisher/ads/ClickAD.h"
#include "publisher/ads/OV_ClickAD.h"
#include "publisher/ads/QuonADManager.h"
#include "tests/publisher/ads/AdFixture.h"
#include "tests/publisher/ads/UiClick.h"

namespace {

using rc::test::AdFixture;
using rc::test::clickWidget;
using V = std::vector<std::string>;

// `fields` is spliced in directly after "type":"ClickAD", so it must be empty or begin with a
// comma, as in ,"弹出广告的点击次数":2. Anything else breaks the JSON.
std::string clickAdScene(const std::string& fields) {
  return R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Pad","components":[{"type":"LayoutRect","sizeDelta":[200,200]},{"type":"Image"},
      {"type":"ClickAD")" +
         fields + R"(}]}]}]})";
}

// With N free presses the ad comes on press N+1 and the count then starts over, so the ads fall on
// multiples of N+1: N=2 gives 3, 6, 9; N=3 gives 4 and 8; N=8 gives just the ninth.
TEST(ClickAD, AsksTheHostOnEveryPressAfterTheSetNumberOfFreePresses) {
  struct Case {
    const char* what;
    std::string fields;
    std::string method;
    std::vector<int> adAtPress;  // 1-based presses that ask for the ad, out of nine
  };
  // The last two rows show that `_adtype` is sent as the host method name itself. ShowTestTable is
  // not turned into ShowTestChaPing, and ShowOV stays one call, unlike the QuonADManager functions
  // with those names, which ask for ShowTestChaPing and for ShowOPPO plus ShowVIVO.
  const std::vector<Case> cases = {
      {"defaults", "", "ShowADOnAnyWhere", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"two free presses", R"(,"弹出广告的点击次数":2)", "ShowADOnAnyWhere", {3, 6, 9}},
      {"straight to the host: ShowTestTable",
       R"(,"_adtype":"ShowTestTable","弹出广告的点击次数":3)",
       "ShowTestTable",
       {4, 8}},
      {"straight to the host: ShowOV", R"(,"_adtype":"ShowOV","弹出广告的点击次数":8)", "ShowOV", {9}},
  };
  for (const Case& c : cases) {
    AdFixture f;
    f.world.load(clickAdScene(c.fields));
    f.world.step();
    std::vector<int> at;
    for (int press = 1; press <= 9; ++press) {
      // The call count before the press is compared with the one after it, so an ad is tied to the
      // very press that asked for it.
      size_t before = f.host->calls().size();
      ASSERT_TRUE(clickWidget(f.world, "Pad"));
      if (f.host->calls().size() > before) at.push_back(press);
    }
    EXPECT_EQ(at, c.adAtPress) << c.what;
    // V(n, name) is a list of n equal names, so this also fails if one press asks twice: two free
    // presses in nine must give exactly three calls.
    EXPECT_EQ(f.methods(), V(c.adAtPress.size(), c.method)) << c.what << ": one host call per ad, by that name";
  }
}

// One free press makes the second press ask. The host refuses it, and the call is still recorded,
// so dropping the failure silently can be told apart from never asking.
TEST(ClickAD, AFailedHostCallIsDroppedSilentlyAndTheCountRestartsWithTheScene) {
  AdFixture f(R"({"methods":[]})");
  f.world.load(clickAdScene(R"(,"弹出广告的点击次数":1)"));
  f.world.step();
  ASSERT_TRUE(clickWidget(f.world, "Pad"));
  ASSERT_TRUE(clickWidget(f.world, "Pad"));
  EXPECT_EQ(f.host->calls().size(), 1u) << "asked on the second press";
  EXPECT_TRUE(f.linesStartingWith("接口：").empty()) << "the failure leaves no log line";
  // This third press leaves the count at 1, one press short of the next ad. If the count outlived
  // the scene, the first press after the reload would ask; starting from 0, it merely brings
  // clickTime() to 1.
  ASSERT_TRUE(clickWidget(f.world, "Pad"));
  f.world.load(clickAdScene(R"(,"弹出广告的点击次数":1)"));
  f.world.step();
  ASSERT_TRUE(clickWidget(f.world, "Pad"));
  EXPECT_EQ(f.host->calls().size(), 1u) << "the new scene's ClickAD counts from 0 again";
  EXPECT_EQ(f.world->find("Pad")->getComponent<ClickAD>()->clickTime(), 1);
}

// The expected total grows by one for each enable: one at load, two from the off-and-on rounds,
// one when Later is first activated, so 1, then 3, then 4. Later adds nothing while it is
// inactive.
TEST(ShowADOnFinish, AsksForTheFinishAdEachTimeItsObjectIsShown) {
  AdFixture f;
  f.world.load(R"({"objects":[{"name":"Done","components":[{"type":"ShowADOnFinish"}]},
                              {"name":"Later","active":false,"components":[{"type":"ShowADOnFinish"}]}]})");
  // Checked before any frame has run, so the request has to come from the load itself and not from
  // a later update.
  EXPECT_EQ(f.methods(), V{"ShowADOnFinish"}) << "the active object asks at once when the scene loads";
  rc::SceneObject* done = f.world->find("Done");
  for (int i = 0; i < 2; ++i) {
    done->setActive(false);
    f.world.step();
    done->setActive(true);
    f.world.step();
  }
  EXPECT_EQ(f.methods(), V(3, "ShowADOnFinish")) << "and again each time it is shown";
  rc::SceneObject* later = nullptr;
  for (rc::SceneObject* r : f.world->roots())
    if (r->name() == "Later") later = r;
  ASSERT_NE(later, nullptr);
  later->setActive(true);
  EXPECT_EQ(f.methods(), V(4, "ShowADOnFinish")) << "a hidden one asks when first shown";
}

// B and T stand 300 units to either side of the middle so a click on one does not land on the
// other. Off is inactive, to find out whether hidden widgets are hooked as well. The %s is filled
// in by widgets() below.
constexpr const char* kWidgets = R"({"objects":[
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"B","components":[{"type":"LayoutRect","anchoredPosition":[-300,0]},{"type":"Image"},{"type":"Button"}]},
    {"name":"T","components":[{"type":"LayoutRect","anchoredPosition":[300,0]},{"type":"Image"},{"type":"Toggle"}]},
    {"name":"Off","active":false,"components":[{"type":"LayoutRect"},{"type":"Image"},{"type":"Button"}]}]},
  {"name":"Trigger","components":[{"type":"%s"}]}]})";

// Replaces the two characters of the single %s with the component type; a second placeholder in
// the text would be left as it stands.
std::string widgets(const char* trigger) {
  std::string s = kWidgets;
  s.replace(s.find("%s"), 2, trigger);
  return s;
}

// Four requests are expected: one click on B, two toggle changes on T and one event from Off. A
// widget hooked twice would raise the number.
TEST(ShowADOnPlayAndAnyWhere, HookEveryButtonAndToggleOfTheLoadedScenesOnce) {
  for (const char* trigger : {"ShowADOnPlay", "ShowADOnAnyWhere"}) {
    AdFixture f;
    f.world.load(widgets(trigger));
    f.world.step();
    ASSERT_TRUE(clickWidget(f.world, "B"));
    ASSERT_TRUE(clickWidget(f.world, "T"));
    ASSERT_TRUE(clickWidget(f.world, "T"));
    // The button is inactive, so its event is fired directly instead of through a click on the
    // screen.
    f.world->find("Canvas")->findChild("Off")->getComponent<rc::Button>()->onClick.emit();
    EXPECT_EQ(f.methods(), V(4, trigger)) << trigger << ": the click, the toggle on and off, the hidden button";

    // A survivor trigger does not reach the buttons of a later scene.
    f.world->keepAcrossLoads(*f.world->find("Trigger"));
    f.world.load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"New","components":[{"type":"LayoutRect"},{"type":"Image"},{"type":"Button"}]}]}]})",
                 "Next");
    f.world.step();
    // Clears what the first scene asked for, so the empty list checked below speaks for the new
    // button alone.
    f.host->clearCalls();
    ASSERT_TRUE(clickWidget(f.world, "New"));
    EXPECT_TRUE(f.methods().empty()) << trigger << ": a button of a later scene gets no listener from it";
  }
}

// The name is in no ad list, so the registry falls back to the anywhere ad, and the trigger adds
// its own listener to the same button. Nothing merges the two, hence two equal calls for one
// click.
TEST(ShowADOnAnyWhere, BesideTheRegistryAnUnlistedButtonAsksTwice) {
  AdFixture f;
  f.world.load(R"({"objects":[
    {"name":"Quon_ADManager","components":[{"type":"QuonADManager"},{"type":"ShowADManager"}]},
    {"name":"Trigger","components":[{"type":"ShowADOnAnyWhere"}]},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Unlisted","components":[{"type":"LayoutRect"},{"type":"Image"},{"type":"Button"}]}]}]})");
  f.world.step();
  ASSERT_TRUE(clickWidget(f.world, "Unlisted"));
  EXPECT_EQ(f.methods(), V(2, "ShowADOnAnyWhere")) << "the registry's request and the trigger's, each on its own";
}

// OV_ClickAD::ShowAD takes the host method name as a string and sends it as one call, so "ShowOV"
// is not split into OPPO and VIVO.
TEST(OV_ClickAD, CallsTheNamedHostMethodAndLogsAFailure) {
  {
    AdFixture f;
    f.world.step();
    OV_ClickAD::ShowAD("ShowOV");
    EXPECT_EQ(f.methods(), V{"ShowOV"});
    EXPECT_TRUE(f.linesStartingWith("接口：").empty()) << "success logs nothing";
  }
  {
    AdFixture f(R"({"methods":[]})");
    f.world.load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Pad","components":[{"type":"LayoutRect"},{"type":"Image"},{"type":"OV_ClickAD"}]}]}]})");
    f.world.step();
    ASSERT_TRUE(clickWidget(f.world, "Pad"));
    EXPECT_TRUE(f.host->calls().empty()) << "a press on its object does nothing";
    OV_ClickAD::ShowAD("ShowOPPO");
    // The line differs from QuonADManager's: no brackets after the method name and a full stop at
    // the end. A search for one form does not find the other.
    EXPECT_EQ(f.linesStartingWith("接口："), V{"接口：ShowOPPO没有实现。"});
  }
}

}  // namespace

namespace {

// The holder starts with another name, away from the origin and at scale 2, so values that were
// never reset would show up.
TEST(AdComponentsReset, NameTheirObjectsResetThePlacementAndTravelTogether) {
  struct Case {
    const char* type;
    std::string name;
  };
  for (const Case& c : std::vector<Case>{{"ShowADManager", "Quon_ADManager"},
                                         {"ShowADOnPlay", "ShowADOnPlay"},
                                         {"ShowADOnAnyWhere", "ShowADOnAnyWhere"}}) {
    AdFixture f;
    f.world.load(R"({"objects":[{"name":"Holder","position":[3,4,5],"rotation":[0,0,30],"scale":[2,2,2]}]})");
    rc::SceneObject* o = f.world->find("Holder");
    ASSERT_NE(o, nullptr);
    // Components are created through the type table by name, which lets one loop cover three
    // unrelated classes and also proves that each name is registered.
    const rc::TypeInfo* t = f.world->types().find(c.type);
    ASSERT_NE(t, nullptr) << c.type << " is registered";
    rc::Component& comp = o->attach(t->createComponent());
    comp.reset();
    EXPECT_EQ(o->name(), c.name) << c.type;
    EXPECT_EQ(o->placement().position(), (rc::Vec3{0, 0, 0})) << c.type << ": at the origin";
    EXPECT_EQ(o->placement().localScale(), (rc::Vec3{1, 1, 1})) << c.type << ": unit scale";
    // Only this type brings a companion. QuonADManager's reset() attaches a ShowADManager in turn,
    // so each has to check for the other before adding it.
    if (std::string(c.type) == "ShowADManager") {
      EXPECT_TRUE(f.world.log().contains("按钮检测器已就绪")) << "its ready line";
      EXPECT_NE(o->getComponent<QuonADManager>(), nullptr) << "a QuonADManager beside it";
    }
  }
}

}  // namespace
