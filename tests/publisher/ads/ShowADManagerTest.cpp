// The button ad registry on the real engine: which ads a click asks for by the widget's name, the key edits,
// when widgets get registered, the refresh, and a bad ad list asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Toggle.h"
#include "publisher/ads/ShowADManager.h"
#include "tests/publisher/ads/AdFixture.h"
#include "tests/publisher/ads/UiClick.h"

namespace {

using rc::test::AdFixture;
using rc::test::clickWidget;
using V = std::vector<std::string>;

// A registry object and one button "B" (plus a toggle "T") under a canvas.
constexpr const char* kScene = R"({"objects":[
  {"name":"Quon_ADManager","components":[{"type":"QuonADManager"},{"type":"ShowADManager"}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"B","components":[{"type":"LayoutRect","anchoredPosition":[-300,0],"sizeDelta":[200,100]},
      {"type":"Image"},{"type":"Button"}]},
    {"name":"T","components":[{"type":"LayoutRect","anchoredPosition":[300,0],"sizeDelta":[100,100]},
      {"type":"Image"},{"type":"Toggle","isOn":false}]},
    {"name":"Hidden","active":false,"components":[{"type":"LayoutRect"},{"type":"Image"},{"type":"Button"}]}]}]})";

// Edits the loaded list object in place: all lists are emptied, then the given ones filled, so
// nothing from the project's own file affects a case. Callers do this after the widgets are
// registered, which works because a click looks the name up when it happens. The ASSERT ends this
// helper alone; the calling test would carry on.
void setLists(const std::map<ADType, V>& lists) {
  ADList* l = ShowADManager::adList();
  ASSERT_NE(l, nullptr) << "the project's ad list loaded";
  for (BtnList& b : l->按钮列表) b.按钮列表.clear();
  for (const auto& [type, names] : lists) l->list(type).按钮列表 = names;
}

// One set of lists and the calls a click on B must then produce. A category left out of `lists` is
// empty for that case, since setLists() clears it.
struct Case {
  const char* what;
  std::map<ADType, V> lists;
  V methods;  // host methods asked for by one click on "B"
};

// The OV, OPPO, VIVO and two test lists each add their own ads. The anywhere ad then follows
// unless the name is also in the gameplay, rewarded or no-ad list; gameplay puts ShowADOnPlay in
// its place, the other two put nothing.
TEST(ShowADManager, AClickAsksForTheAdsOfEveryListHoldingTheName) {
  // Two rows show how categories combine. OPPO, VIVO and no ad gives ShowOPPO and ShowVIVO, with
  // just the closing anywhere ad held back. Gameplay with rewarded still asks for ShowADOnPlay.
  // The refresh list does not hold back the anywhere ad.
  const std::vector<Case> cases = {
      {"in no list", {}, {"ShowADOnAnyWhere"}},
      {"OV", {{ADType::OV都弹广告按钮, {"B"}}}, {"ShowOPPO", "ShowVIVO", "ShowADOnAnyWhere"}},
      {"OPPO", {{ADType::OPPO广告的按钮, {"B"}}}, {"ShowOPPO", "ShowADOnAnyWhere"}},
      {"VIVO", {{ADType::VIVO广告的按钮, {"B"}}}, {"ShowVIVO", "ShowADOnAnyWhere"}},
      {"native test", {{ADType::测试原生的按钮, {"B"}}}, {"ShowTestNative", "ShowADOnAnyWhere"}},
      {"interstitial test", {{ADType::测试插屏的按钮, {"B"}}}, {"ShowTestChaPing", "ShowADOnAnyWhere"}},
      {"gameplay", {{ADType::游戏操作的按钮, {"B"}}}, {"ShowADOnPlay"}},
      {"rewarded", {{ADType::激励广告的按钮, {"B"}}}, {}},
      {"no ad", {{ADType::不接广告的按钮, {"B"}}}, {}},
      {"refresh", {{ADType::更新列表的按钮, {"B"}}}, {"ShowADOnAnyWhere"}},
      {"OV and gameplay",
       {{ADType::OV都弹广告按钮, {"B"}}, {ADType::游戏操作的按钮, {"B"}}},
       {"ShowOPPO", "ShowVIVO", "ShowADOnPlay"}},
      {"OPPO, VIVO and no ad",
       {{ADType::OPPO广告的按钮, {"B"}}, {ADType::VIVO广告的按钮, {"B"}}, {ADType::不接广告的按钮, {"B"}}},
       {"ShowOPPO", "ShowVIVO"}},
      {"native, interstitial, gameplay and rewarded",
       {{ADType::测试原生的按钮, {"B"}},
        {ADType::测试插屏的按钮, {"B"}},
        {ADType::游戏操作的按钮, {"B"}},
        {ADType::激励广告的按钮, {"B"}}},
       {"ShowTestNative", "ShowTestChaPing", "ShowADOnPlay"}},
      {"another name only", {{ADType::不接广告的按钮, {"Other"}}}, {"ShowADOnAnyWhere"}},
  };
  for (const Case& c : cases) {
    AdFixture f;
    f.world.load(kScene);
    f.world.step();
    setLists(c.lists);
    // Whatever was asked for during loading is dropped here, so the comparison covers the one
    // click below.
    f.host->clearCalls();
    ASSERT_TRUE(clickWidget(f.world, "B")) << c.what;
    EXPECT_EQ(f.methods(), c.methods) << c.what << ": the requests of one click, in order";
  }
}

// Covers the default path, with all lists empty, for the button, the toggle and the hidden button.
TEST(ShowADManager, EveryClickAndEveryToggleChangeOfAnUnlistedWidgetAsksForTheAnywhereAd) {
  AdFixture f;
  f.world.load(kScene);
  f.world.step();
  setLists({});
  f.host->clearCalls();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(clickWidget(f.world, "B"));
  EXPECT_EQ(f.methods(), V(3, "ShowADOnAnyWhere")) << "one request per click";

  f.host->clearCalls();
  // The scene starts T with isOn false, so the first click has to switch it on and the second off;
  // both changes must ask.
  auto* toggle = f.world->find("T")->getComponent<rc::Toggle>();
  ASSERT_TRUE(clickWidget(f.world, "T"));
  EXPECT_TRUE(toggle->isOn()) << "the click switched it on";
  ASSERT_TRUE(clickWidget(f.world, "T"));
  EXPECT_FALSE(toggle->isOn()) << "and off again";
  EXPECT_EQ(f.methods(), V(2, "ShowADOnAnyWhere")) << "on and off alike";

  f.host->clearCalls();
  // An inactive button takes no click, so its event is fired by hand; a call appears only if
  // registration included hidden widgets.
  f.world->find("Canvas")->findChild("Hidden")->getComponent<rc::Button>()->onClick.emit();
  EXPECT_EQ(f.methods(), V{"ShowADOnAnyWhere"}) << "a widget that was hidden at registration is registered too";
}

// The lists carry over from one step to the next: B starts in the native test list, A+O adds OPPO,
// H+D adds no ad, T+D takes it out of all of them. Reordering the steps changes what each later
// click is expected to ask for.
TEST(ShowADManager, HeldKeyPairsEditTheListsOnTheSameClick) {
  AdFixture f;
  f.world.load(kScene);
  f.world.step();
  setLists({{ADType::测试原生的按钮, {"B"}}});
  f.host->clearCalls();

  // Both keys are held while the click is handled. The edit has to be applied before the lists are
  // read, or ShowOPPO would be missing until the next click.
  f.world->input().keyDown("A");
  f.world->input().keyDown("O");
  ASSERT_TRUE(clickWidget(f.world, "B"));
  f.world->input().releaseAllKeys();
  EXPECT_EQ(f.methods(), (V{"ShowOPPO", "ShowTestNative", "ShowADOnAnyWhere"}))
      << "A+O adds the name to the OPPO list and that click already asks for it";
  EXPECT_EQ(ShowADManager::adList()->list(ADType::OPPO广告的按钮).按钮列表, V{"B"}) << "added once";

  // Repeats the same edit to show that it is not applied twice; a second entry would make the list
  // {"B","B"}.
  f.world->input().keyDown("A");
  f.world->input().keyDown("O");
  ASSERT_TRUE(clickWidget(f.world, "B"));
  f.world->input().releaseAllKeys();
  EXPECT_EQ(ShowADManager::adList()->list(ADType::OPPO广告的按钮).按钮列表, V{"B"})
      << "a name already there is not added again";

  f.world->input().keyDown("H");
  f.world->input().keyDown("D");
  f.host->clearCalls();
  ASSERT_TRUE(clickWidget(f.world, "B"));
  f.world->input().releaseAllKeys();
  // The OPPO and native entries from earlier steps still count; being in the no-ad list takes away
  // just the anywhere ad.
  EXPECT_EQ(f.methods(), (V{"ShowOPPO", "ShowTestNative"})) << "H+D: now a button that takes no anywhere ad";

  f.world->input().keyDown("T");
  f.world->input().keyDown("D");
  f.host->clearCalls();
  ASSERT_TRUE(clickWidget(f.world, "B"));
  f.world->input().releaseAllKeys();
  // B was in three lists when the click came. Asking for none of their ads shows that the removal,
  // too, happens before the lookup, which leaves the default for an unlisted name.
  EXPECT_EQ(f.methods(), V{"ShowADOnAnyWhere"}) << "T+D removes the name from every list on that click";
  for (const BtnList& l : ShowADManager::adList()->按钮列表) EXPECT_FALSE(l.Contains("B")) << "still in " << l.name;

  f.host->clearCalls();
  f.world->input().keyDown("A");  // one key of a pair is no edit
  ASSERT_TRUE(clickWidget(f.world, "B"));
  f.world->input().releaseAllKeys();
  EXPECT_EQ(f.methods(), V{"ShowADOnAnyWhere"}) << "one key alone edits nothing";
}

// Lists hold names, not objects, so one entry governs each widget of that name, whatever its type.
// The rewarded entry is there to keep the anywhere ad out of the result.
TEST(ShowADManager, TwoWidgetsWithOneNameShareTheirCategories) {
  AdFixture f;
  f.world.load(R"({"objects":[
    {"name":"Quon_ADManager","components":[{"type":"QuonADManager"},{"type":"ShowADManager"}]},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Same","components":[{"type":"LayoutRect","anchoredPosition":[-300,0]},{"type":"Image"},{"type":"Button"}]},
      {"name":"Same","components":[{"type":"LayoutRect","anchoredPosition":[300,0]},{"type":"Image"},{"type":"Toggle"}]}]}]})");
  f.world.step();
  setLists({{ADType::VIVO广告的按钮, {"Same"}}, {ADType::激励广告的按钮, {"Same"}}});
  f.host->clearCalls();
  // Tapped by position because a lookup by name cannot tell the two apart. The canvas centre is at
  // (640, 360), so offsets of -300 and 300 give x = 340 and x = 940.
  f.world.tap({340, 360});
  f.world.tap({940, 360});
  EXPECT_EQ(f.methods(), (V{"ShowVIVO", "ShowVIVO"})) << "the button and the toggle both ask for VIVO only";
}

// Follows one registry through two scenes. `_allButton` describes the current scene, while
// listeners already added stay with their widgets, so a survivor leaves the list but keeps
// working.
TEST(ShowADManager, RegistersEachLoadedSceneOnceAndNoSurvivorAgain) {
  AdFixture f;
  f.world.load(R"({"objects":[
    {"name":"Quon_ADManager","components":[{"type":"QuonADManager"},{"type":"ShowADManager"}]},
    {"name":"KeptCanvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Kept","components":[{"type":"LayoutRect","anchoredPosition":[400,250]},{"type":"Image"},{"type":"Button"}]}]}]})",
               "First");
  EXPECT_EQ(f.world.log().count("新场景已加载，场景名字First"), 1)
      << "a scene holding the registry is registered once loaded";
  // The address is kept for comparison after the next load, to prove that the same registry is
  // still in place and not a new one.
  auto* registry = ShowADManager::_instance.get();
  ASSERT_NE(registry, nullptr);
  ASSERT_EQ(registry->_allButton.size(), 1u) << "the first scene's button";
  // The button's object now survives scene loads, registered in the scene it was made in.
  f.world->keepAcrossLoads(*f.world->find("KeptCanvas"));
  // 1.5 s would hold three half-second rechecks, yet the total stays at three tests, so the
  // recheck stops once it finds the scene registered.
  f.world.stepSeconds(1.5);
  EXPECT_EQ(f.world.log().count("新场景已加载"), 1) << "the 0.5 s recheck finds the scene registered";
  EXPECT_EQ(f.world.log().count("检测场景加载是否完成"), 3) << "at creation, at the load event, at the recheck";

  f.world.load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"B2","components":[{"type":"LayoutRect"},{"type":"Image"},{"type":"Button"}]}]}]})",
               "Second");
  f.world.stepSeconds(2);
  EXPECT_EQ(f.world.log().count("新场景已加载，场景名字Second"), 1) << "the next scene is registered once";
  EXPECT_EQ(ShowADManager::_instance.get(), registry) << "the registry survived the load";
  // A size of 2 would mean that the surviving button had been collected again, and with that could
  // have received a second listener.
  ASSERT_EQ(registry->_allButton.size(), 1u) << "only the new scene's button; the survivor is not part of it";
  EXPECT_EQ(registry->_allButton[0]->object().name(), "B2");
  setLists({});
  f.host->clearCalls();
  ASSERT_TRUE(clickWidget(f.world, "B2"));
  EXPECT_EQ(f.methods(), V{"ShowADOnAnyWhere"}) << "one listener on the new button";
  setLists({{ADType::OPPO广告的按钮, {"Kept"}}});
  // Cleared so that just the click on Kept counts. One listener gives ShowOPPO and then the
  // anywhere ad; a second listener would repeat the pair and give four calls.
  f.host->clearCalls();
  ASSERT_TRUE(clickWidget(f.world, "Kept"));
  EXPECT_EQ(f.methods(), (V{"ShowOPPO", "ShowADOnAnyWhere"}))
      << "the survivor keeps its one listener from the first scene, which still names the survivor";
}

// The registry is created after the scene has finished loading, so no load event is left to
// trigger it and the timed recheck has to do the work.
TEST(ShowADManager, ARegistryMadeInAFinishedSceneRegistersItAtTheHalfSecondRecheckOnce) {
  AdFixture f;
  f.world.load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"B","components":[{"type":"LayoutRect"},{"type":"Image"},{"type":"Button"}]}]}]})");
  f.world.step();
  f.world->createObject("Quon_ADManager").addComponent<ShowADManager>();
  EXPECT_EQ(f.world.log().count("检测场景加载是否完成"), 1) << "tested at creation";
  // 0.45 s and then another 0.1 s put the checks on either side of the half-second mark, at 0.45 s
  // and 0.55 s.
  f.world.stepSeconds(0.45);
  EXPECT_EQ(f.world.log().count("新场景已加载"), 0) << "not before the recheck";
  f.world.stepSeconds(0.1);
  EXPECT_EQ(f.world.log().count("新场景已加载，场景名字Test"), 1) << "registered at the 0.5 s recheck";
  // Six more half-second intervals pass. The test count staying at 2, one at creation and one at
  // the recheck that registered, shows that the timer has ended.
  f.world.stepSeconds(3);
  EXPECT_EQ(f.world.log().count("新场景已加载"), 1) << "and only once";
  EXPECT_EQ(f.world.log().count("检测场景加载是否完成"), 2) << "no recheck after registering";
}

// The later registry removes the object it sits on, not just itself, so anything else placed on
// that object goes with it.
TEST(ShowADManager, ASecondRegistryDestroysItsWholeObject) {
  AdFixture f;
  f.world.load(kScene);
  f.world.step();
  auto* first = ShowADManager::_instance.get();
  rc::SceneObject& other = f.world->createObject("Other");
  other.addComponent<ShowADManager>();
  f.world.step();
  EXPECT_EQ(ShowADManager::_instance.get(), first) << "the first registry stays the instance";
  EXPECT_EQ(f.world->find("Other"), nullptr) << "the later registry's object is gone";
}

// B is in the refresh list and also in the no-ad list, so clicking it starts a refresh without
// adding an ad request of its own.
TEST(ShowADManager, RefreshGivesNewWidgetsOneListenerOneSecondLater) {
  AdFixture f;
  f.world.load(kScene);
  f.world.step();
  setLists({{ADType::更新列表的按钮, {"B"}}, {ADType::不接广告的按钮, {"B"}}});
  // These widgets are made after the scene was registered, so they have no listener until a
  // refresh finds them.
  rc::SceneObject& late = f.world->createObject("Late", f.world->find("Canvas"));
  late.addComponent<rc::LayoutRect>().anchoredPosition = {0, 250};
  late.addComponent<rc::Image>();
  auto& lateButton = late.addComponent<rc::Button>();
  auto& lateToggle = f.world->createObject("LateToggle", f.world->find("Canvas")).addComponent<rc::Toggle>();
  // Registered with the scene from the start. It is the control for the refresh: a pass that did
  // not skip known widgets would give it a second listener.
  auto* old = f.world->find("Canvas")->findChild("Hidden")->getComponent<rc::Button>();

  ASSERT_TRUE(clickWidget(f.world, "B"));
  EXPECT_EQ(f.world.log().count("更新列表"), 1) << "the refresh button logs its request";
  // 0.9 s and then 0.2 s more bracket the one-second delay: at 0.9 s the new button must still be
  // silent, at 1.1 s it must ask.
  f.world.stepSeconds(0.9);
  f.host->clearCalls();
  lateButton.onClick.emit();
  EXPECT_TRUE(f.methods().empty()) << "not registered before 1 s of game time";
  f.world.stepSeconds(0.2);
  f.host->clearCalls();
  lateButton.onClick.emit();
  // Sets the toggle to the opposite of its present state, because it is the change of value that
  // makes a toggle notify its listeners.
  lateToggle.setIsOn(!lateToggle.isOn());
  EXPECT_EQ(f.methods(), V(2, "ShowADOnAnyWhere")) << "the new button and toggle ask once each";
  f.host->clearCalls();
  old->onClick.emit();
  EXPECT_EQ(f.methods(), V{"ShowADOnAnyWhere"}) << "an old button keeps exactly one listener";

  // Now the late widgets are known as well, so a second full delay, 1.2 s, must leave the button
  // with one listener and one call.
  ASSERT_TRUE(clickWidget(f.world, "B"));
  f.world.stepSeconds(1.2);
  f.host->clearCalls();
  lateButton.onClick.emit();
  EXPECT_EQ(f.methods(), V{"ShowADOnAnyWhere"}) << "a second refresh adds nothing to registered widgets";
}

// A project folder of its own whose btnManager is what the case says.
struct BadAsset {
  const char* what;
  const char* file;  // null: no file at all
  // Text that must occur in the error, so that the message points at the actual problem: the
  // asset's name, the wrong count, the misplaced label or the unknown field.
  const char* reason;
};

TEST(ShowADManager, AMissingOrMalformedAdListIsAClearErrorAndTheRegistryIsOff) {
  std::string nine;
  for (int i = 0; i < 8; ++i) nine += R"({"按钮列表":[]},)";
  // Each row breaks the asset differently: no file, text that does not parse, eight lists instead
  // of nine, a first list labelled as another category, a field that does not exist, and a string
  // where a list of names belongs.
  const std::vector<BadAsset> cases = {
      {"missing", nullptr, "btnManager"},
      {"not JSON", "{ this is not json", "btnManager"},
      {"eight lists", R"({"type":"ADList","按钮列表":[{},{},{},{},{},{},{},{}]})", "holds 8 lists"},
      {"out of order", R"({"type":"ADList","按钮列表":[{"name":"OPPO广告的按钮"},{},{},{},{},{},{},{},{}]})",
       "labelled \"OPPO广告的按钮\""},
      {"wrong field", R"({"type":"ADList","buttons":[]})", "buttons"},
      {"a list that is no list", R"({"type":"ADList","按钮列表":[{"按钮列表":"B"},{},{},{},{},{},{},{},{}]})",
       "btnManager"},
  };
  for (const BadAsset& c : cases) {
    rc::test::TestWorldOptions o;
    // A project folder for this process, emptied before each case so that a btnManager.json from
    // the row before cannot stand in for the missing one.
    auto dir = std::filesystem::temp_directory_path() / ("ricochet-badlist-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "resources");
    // The project settings are copied from the real project, so the ad list is the part that
    // differs from a working folder.
    std::filesystem::copy_file(rc::test::TestWorld::sourceDir() + "/assets/project.json", dir / "project.json");
    if (c.file) std::ofstream(dir / "resources" / "btnManager.json") << c.file;
    o.assetDir = dir.string();
    {
      // The fixture lives in its own block, so its world is gone before the folder under it is
      // removed.
      AdFixture f(R"({"methods":"all"})", o);
      f.world.load(kScene);
      f.world.stepSeconds(1);
      // One entry has to meet all three conditions: error level, the words "registry is off" and
      // the row's reason. Pieces spread over several log lines do not count.
      bool found = false;
      for (const rc::LogEntry& e : f.world.log().entries())
        if (e.level == rc::LogLevel::Error && e.text.find("registry is off") != std::string::npos &&
            e.text.find(c.reason) != std::string::npos)
          found = true;
      EXPECT_TRUE(found) << c.what << ": one error naming the problem and that the registry is off";
      EXPECT_EQ(ShowADManager::adList(), nullptr) << c.what;
      // The button still takes the click, so the empty call list means that no ad listener was
      // attached, not that the click missed.
      ASSERT_TRUE(clickWidget(f.world, "B")) << c.what;
      EXPECT_TRUE(f.methods().empty()) << c.what << ": no listener asks for anything";
      EXPECT_NE(f.world->find("Quon_ADManager"), nullptr) << c.what << ": the ad manager object lives on";
      f.world.step(10);  // the game runs on
    }
    std::filesystem::remove_all(dir);
  }
}

// Uses the project's own asset instead of setLists(). The position in the list is the category:
// entry i must carry the name of ADType value i, so inserting or moving a list, or reordering the
// enum, fails here.
TEST(ShowADManager, TheProjectAdListHoldsNineListsInCategoryOrder) {
  AdFixture f;
  f.world.load(kScene);
  ADList* l = ShowADManager::adList();
  ASSERT_NE(l, nullptr) << "assets/resources/btnManager.json loads";
  ASSERT_EQ(l->按钮列表.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(l->按钮列表[i].name, adTypeName(static_cast<ADType>(i))) << "list " << i;
    // The category a list reports is compared with its index as well, since a correct label alone
    // would not show that adType() agrees with it.
    EXPECT_EQ(static_cast<int>(l->按钮列表[i].adType()), i) << "list " << i << " knows its category";
  }
  EXPECT_TRUE(l->打印按钮名字) << "stored switches are read";
}

}  // namespace
