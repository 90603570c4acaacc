// The account-clearing button: the host call, its failure entry, the callback and the set-up.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "publisher/ads/CleanPackageData.h"
#include "tests/publisher/ads/AdFixture.h"

namespace {

using rc::test::AdFixture;

// Presses the account-clearing button against simulated hosts that lack the method, have it, only
// reply to it, or carry out the clearing, and checks the log, the recorded host calls and the
// state of the world. A click becomes one host call; a reply comes back through the host's inbox
// and is delivered by object name when frames are stepped. The clearing and restart also wait for
// the next step, so what is checked before and after it differs. This scene puts the component on
// two objects so that delivery by name can be told from delivery by type.
const char* const kButton = R"({"objects":[{"name":"Quon_LogOutButton","components":[{"type":"CleanPackageData"}]},
                                          {"name":"LogOut","components":[{"type":"CleanPackageData"}]}]})";

TEST(CleanPackageData, AClickWithAHostLackingTheMethodWritesExactlyTheTwoLineEntry) {
  AdFixture f(R"({"methods":[]})");
  f.world.load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Quon_LogOutButton","components":[{"type":"LayoutRect","anchoredPosition":[0,0],"sizeDelta":[200,60]},
                                              {"type":"Image"},{"type":"Button"},{"type":"CleanPackageData"}]}]}]})");
  f.world.step();
  std::optional<rc::Vec2> at = rc::UiSystem::widgetCenter(*f.world->find("Quon_LogOutButton"));
  ASSERT_TRUE(at.has_value()) << "the button is on screen";
  // Start-up may have logged lines already, so the test counts entries from here.
  size_t before = f.world.log().texts().size();
  f.world.tap(*at);  // a real click through the UI
  std::vector<std::string> after = f.world.log().texts();
  ASSERT_EQ(after.size(), before + 1) << "one entry";
  EXPECT_EQ(after.back(),
            "CleanPackageData\n"
            "如果游戏内有需要因此清理的游戏数据，请回调(\"Quon_LogOutButton\",\"CleanPackageCallBack\",\"\")")
      << "exactly the two lines";
  // The host records the call even though it does not offer the method.
  EXPECT_EQ(f.methods(), std::vector<std::string>{"CleanPackageData"}) << "one host call, no arguments";
  EXPECT_TRUE(f.host->calls()[0].args.empty()) << "no arguments";
  f.world.step();
  EXPECT_NE(f.world->find("Quon_LogOutButton"), nullptr) << "the game goes on unchanged";
}

TEST(CleanPackageData, AClickWithAHostThatHasTheMethodLogsNothing) {
  AdFixture f;
  f.world.load(kButton);
  f.world.step();
  size_t before = f.world.log().texts().size();
  // Calls the component directly, since this scene has no canvas to click on. No frame follows,
  // because this host clears the game's data and would restart it on the next step.
  f.world->find("Quon_LogOutButton")->getComponent<CleanPackageData>()->CleanAndroidPackageData();
  EXPECT_EQ(f.world.log().texts().size(), before) << "nothing to report";
  EXPECT_EQ(f.methods(), std::vector<std::string>{"CleanPackageData"}) << "the host was asked";
}

TEST(CleanPackageData, TheCallbackChangesNothingAndReachesTheNamedButton) {
  // A host that only answers: the game's side of the callback, without the clearing and restart.
  AdFixture f(R"({"clearData":false,"replies":[{"on":"CleanPackageData","object":"Quon_LogOutButton",
                                                "method":"CleanPackageCallBack","value":""}]})");
  f.world.load(kButton);
  f.world.step();
  rc::HostInbox& inbox = f.world->service<rc::HostService>()->inbox();
  f.world->find("Quon_LogOutButton")->getComponent<CleanPackageData>()->CleanAndroidPackageData();
  inbox.post("Quon_LogOutButton", "CleanPackageCallBack", "anything at all");
  // Taken after the host call and before the frames that deliver both messages, so anything the
  // callback logged would raise the count.
  size_t before = f.world.log().texts().size();
  f.world.step(2);
  EXPECT_EQ(f.world.log().texts().size(), before) << "the callbacks (empty value and any value) change nothing";
  // The single call is the one made above; a callback that asked the host again would raise the
  // number.
  EXPECT_EQ(f.methods().size(), 1u) << "and ask the host for nothing";
  EXPECT_NE(f.world->find("LogOut"), nullptr) << "both buttons are still there";

  EXPECT_FALSE(f.world.log().contains("nothing on 'Quon_LogOutButton' receives it"))
      << "the callback is a registered message of the button";
  // sendMessage returns how many receivers took the message. LogOut carries the same component, so
  // a result of 1 shows that the object's name decides.
  EXPECT_EQ(f.world->sendMessage("Quon_LogOutButton", "CleanPackageCallBack", ""), 1)
      << "delivered to the named button only, not to the one named LogOut";
}

// On the desktop the simulated host clears the account as the phone does: the settings file goes (closed
// first, nothing beside it touched), everything the game had goes, survivors too, and the game starts again
// at its first scene.
TEST(CleanPackageData, TheDesktopHostErasesTheSettingsAndRestartsAtTheFirstScene) {
  // The delayed reply to ShowVideo gives the host something unfinished at the moment the game is
  // cleared.
  AdFixture f(R"({"replies":[{"on":"ShowVideo","after":5}]})");
  ASSERT_TRUE(f.world->loadSceneNow("MainMenu"));
  f.world.step();
  rc::SettingsStore& store = *f.world->service<rc::SettingsStore>();
  store.setInt("Level1", 1);
  store.setInt("BGM_VOLUME_TYPE", 3);
  f.world.step();  // committed at the frame's end
  const std::filesystem::path beside = std::filesystem::path(store.path()).parent_path() / "keep.txt";
  std::ofstream(beside) << "mine";
  rc::SceneObject& survivor = f.world->createObject("Survivor");
  // An object kept across loads would survive an ordinary scene change, so its absence later shows
  // that the restart goes further than loading a scene.
  f.world->keepAcrossLoads(survivor);
  const size_t pending = f.host->pendingReplies();
  f.world->service<rc::HostService>()->call("ShowVideo", {"Quon_RewardManager", "RewardCallBack", ""});
  ASSERT_EQ(f.host->pendingReplies(), pending + 1) << "an answer on its way";

  rc::SceneObject* button = f.world->findIncludingInactive("Quon_LogOutButton");
  ASSERT_NE(button, nullptr) << "the menu's account button";
  button->getComponent<CleanPackageData>()->CleanAndroidPackageData();
  // The call only schedules the work: the scene and the stored value are unchanged until the next
  // step, so the click handler never runs on a scene that is being torn down.
  EXPECT_EQ(f.world->activeSceneName(), "MainMenu") << "nothing happens inside the click";
  EXPECT_EQ(store.getInt("Level1"), 1);
  f.world.step();
  EXPECT_EQ(f.world->activeSceneName(), f.world->project().scenes[0].name) << "the first scene again";
  EXPECT_EQ(f.world->find("Survivor"), nullptr) << "nothing of the old run survives";
  EXPECT_TRUE(store.values().empty()) << "the settings are gone";
  // A second store opened on the same path reads the file afresh, which rules out that only the
  // values in memory were emptied.
  EXPECT_TRUE(rc::SettingsStore(store.path()).values().empty()) << "from the file too";
  EXPECT_EQ(f.host->pendingReplies(), 0u) << "the ended app sends nothing it had pending";
  std::ifstream kept(beside);
  std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "mine") << "a file beside the settings is left alone";
  f.world.step(3);
  EXPECT_EQ(f.world->activeSceneName(), f.world->project().scenes[0].name) << "and the game runs on from there";
  EXPECT_TRUE(f.world.log().contains("the game starts again at its first scene"));
}

// Calls reset() by hand on a button with a labelled child. It renames the object that carries the
// component and replaces the text found beneath it, so the child has to exist before the call.
TEST(CleanPackageData, EditorSetUpNamesTheButtonAndLabelsItsText) {
  AdFixture f;
  rc::SceneObject& button = f.world->createObject("Button");
  rc::SceneObject& label = f.world->createObject("Label", &button);
  rc::Text& text = label.addComponent<rc::Text>();
  text.text = "Button";
  button.addComponent<CleanPackageData>().reset();
  EXPECT_EQ(button.name(), "Quon_LogOutButton") << "the name the host's callback needs";
  EXPECT_EQ(text.text, "注销账号") << "the first text under it is labelled";
}

}  // namespace
