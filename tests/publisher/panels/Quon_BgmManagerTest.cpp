// Background music: the first launch plays at 0.6 and stores "BGM_TYPE" 1, a stored 0 starts paused, the settings
// panel's toggle and slider (7.8 stores 7 and sets 0.78), a panel without a manager doing nothing, a second
// manager destroying itself with its subscriptions, and the video icon's event.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "publisher/panels/PlayVideoIcon.h"
#include "publisher/panels/Quon_BgmManager.h"
#include "publisher/panels/Quon_MusicSetting.h"
#include "tests/publisher/panels/PanelFixture.h"

namespace {

using M = Quon_BgmManager;

// The object starts with a neutral name, so finding "Quon_BGM Manager" later proves that the
// editor set-up ran. "$BGM" refers to the sound by name.
const std::string kManager =
    R"({"name":"GameObject","components":[{"type":"Quon_BgmManager","_backGroundMusic":"$BGM"}]})";
// References such as "#toggle" go by a widget's id, while the tests find widgets by name, here
// "BGMToggle". The toggle sits 100 above the slider and the text 100 below it, so a tap on the
// toggle's centre meets no other widget.
const std::string kPanel = R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"MusicPanel","components":[{"type":"Quon_MusicSetting","_BGMController":"#toggle",
        "_volumeValue":"#volume","_volumeSlider":"#slider"}],"children":[
      {"name":"BGMToggle","id":"toggle","components":[{"type":"LayoutRect","anchoredPosition":[0,100],
          "sizeDelta":[80,80]},{"type":"Image"},{"type":"Toggle"}]},
      {"name":"VolumeSlider","id":"slider","components":[{"type":"LayoutRect","sizeDelta":[400,40]},
          {"type":"Image"},{"type":"Slider"}]},
      {"name":"VolumeText","id":"volume","components":[{"type":"LayoutRect","anchoredPosition":[0,-100]},
          {"type":"Text"}]}]}]})";

// Each test gets its own world and store. Settings that the manager should find at its start have
// to be written before load.
struct Music : ::testing::Test {
  // Puts the objects through the editor set-up, loads the result and steps one frame, so the start
  // code has run when the test looks. The name lets a test load a second scene after the first.
  void load(const std::string& objects, const std::string& name = "Music") {
    f.world.load(rc::test::authoredScene(R"({"objects":[)" + objects + "]}"), name);
    f.world.step();
  }
  rc::SettingsStore& store() { return *f.world->service<rc::SettingsStore>(); }
  // Null while no manager is the instance, so tests check it before they use the source.
  rc::AudioSource* source() { return M::instance ? M::instance->_aud.get() : nullptr; }
  template <class T>
  T* widget(const char* name) {
    // Looks up by object name, not id. The object must be in the loaded scene, since the result of
    // find is used directly.
    return f.world->find(name)->getComponent<T>();
  }
  rc::test::AdFixture f;
};

TEST_F(Music, TheFirstLaunchPlaysAtSixTenthsAndStoresItsChoice) {
  load(kManager + "," + kPanel);
  ASSERT_NE(source(), nullptr);
  EXPECT_EQ(M::instance->object().name(), "Quon_BGM Manager") << "named by its editor set-up";
  EXPECT_TRUE(source()->loop);
  EXPECT_TRUE(source()->ignoresGlobalPause);
  EXPECT_EQ(source()->clip.name(), "BGM") << "the track of assets/sounds/BGM.wav";
  EXPECT_TRUE(source()->isPlaying());
  EXPECT_FLOAT_EQ(source()->volume, 0.6f);
  // The -1 is the value returned for a missing key, so it separates "nothing stored" from a stored
  // 0 or 1.
  EXPECT_EQ(store().getInt("BGM_TYPE", -1), 1);
  EXPECT_TRUE(f.world.log().contains("BGM 开启"));
  EXPECT_TRUE(widget<rc::Toggle>("BGMToggle")->isOn());
  // Nothing is stored yet, so the default of 6 applies. On a slider that ends at 10 it is the 0.6
  // measured on the source.
  EXPECT_EQ(widget<rc::Slider>("VolumeSlider")->value(), 6);
  EXPECT_EQ(widget<rc::Slider>("VolumeSlider")->maxValue(), 10);
  EXPECT_EQ(widget<rc::Text>("VolumeText")->text, "音量：6");
  EXPECT_TRUE(f.world->isPersistent(M::instance->object())) << "it survives scene loads";
}

TEST_F(Music, TheToggleSwitchesTheMusicOffAndOnAgain) {
  load(kManager + "," + kPanel);
  // A real tap instead of setting the toggle's value, so the way from the screen to the manager is
  // tested too.
  ASSERT_TRUE(rc::test::tapObject(f.world, f.world->find("BGMToggle")));
  EXPECT_FALSE(widget<rc::Toggle>("BGMToggle")->isOn());
  EXPECT_TRUE(source()->isPaused()) << "paused, not stopped";
  EXPECT_EQ(store().getInt("BGM_TYPE", -1), 0);
  EXPECT_TRUE(f.world.log().contains("BGM 关闭"));
  ASSERT_TRUE(rc::test::tapObject(f.world, f.world->find("BGMToggle")));
  EXPECT_TRUE(source()->isPlaying());
  EXPECT_EQ(store().getInt("BGM_TYPE", -1), 1);
}

TEST_F(Music, AStoredOffStartsPausedAtTheStoredVolume) {
  // Both values must be in the store before load, because the manager and the panel read them as
  // they start.
  store().setInt("BGM_TYPE", 0);  // what an earlier run of the program left
  store().setInt("BGM_VOLUME_TYPE", 3);
  load(kManager + "," + kPanel);
  ASSERT_NE(source(), nullptr);
  EXPECT_FALSE(source()->isPlaying()) << "a stored 0 starts paused";
  EXPECT_TRUE(f.world.log().contains("BGM 关闭"));
  // The stored whole number is divided by 10: 3 becomes 0.3.
  EXPECT_FLOAT_EQ(source()->volume, 0.3f) << "at the stored volume";
  EXPECT_FALSE(widget<rc::Toggle>("BGMToggle")->isOn()) << "the toggle shows off";
  EXPECT_EQ(widget<rc::Slider>("VolumeSlider")->value(), 3);
}

TEST_F(Music, TheSliderStoresTheWholeVolumeAndSetsTheExactOne) {
  load(kManager + "," + kPanel);
  auto* slider = widget<rc::Slider>("VolumeSlider");
  // The store and the text get the value cut down, not rounded: 7.8 becomes 7. The source gets 7.8
  // / 10 = 0.78. After a restart the stored 7 would therefore play at 0.7.
  slider->setValue(7.8f);
  EXPECT_EQ(store().getInt("BGM_VOLUME_TYPE", -1), 7);
  EXPECT_EQ(widget<rc::Text>("VolumeText")->text, "音量：7");
  EXPECT_FLOAT_EQ(source()->volume, 0.78f);
  // Zero is a real choice and is stored as 0; it must not be mistaken for a missing value.
  slider->setValue(0);
  EXPECT_EQ(store().getInt("BGM_VOLUME_TYPE", -1), 0);
  EXPECT_FLOAT_EQ(source()->volume, 0);
}

TEST_F(Music, APanelWithoutAManagerDoesNothing) {
  // No manager in the scene, so the panel has nothing to follow; the tap and the slider move below
  // must leave no trace in the store.
  load(kPanel);
  ASSERT_TRUE(rc::test::tapObject(f.world, f.world->find("BGMToggle")));
  widget<rc::Slider>("VolumeSlider")->setValue(9);
  EXPECT_EQ(store().getInt("BGM_TYPE", -1), -1) << "nothing stored";
  EXPECT_EQ(store().getInt("BGM_VOLUME_TYPE", -1), -1);
  EXPECT_FALSE(f.world.log().contains("BGM"));
  EXPECT_EQ(widget<rc::Text>("VolumeText")->text, "") << "the panel stays unbound";
}

TEST_F(Music, ASecondManagerDestroysItselfAndItsSubscriptionsGoWithIt) {
  load(kManager);
  M* first = M::instance.get();
  ASSERT_NE(first, nullptr);
  // The first manager survives this load, so for a moment there are two. The newcomer has to give
  // way and the instance must stay the same object.
  load(kManager, "Later");
  EXPECT_EQ(M::instance.get(), first);
  int managers = 0;
  // Counts over all roots, so a duplicate that merely gave up being the instance but kept its
  // object would make this 2.
  for (rc::SceneObject* r : f.world->roots(rc::FindScope::All))
    if (r->name() == "Quon_BGM Manager") ++managers;
  EXPECT_EQ(managers, 1);
  f.world.log().clear();
  // The event is static and outlives scenes. Each listener logs one line, so a subscription left
  // behind by the duplicate would make the count 2.
  M::BGM_OFF.emit();
  EXPECT_EQ(f.world.log().count("BGM 关闭"), 1) << "only the survivor still listens";
}

TEST(PlayVideoIcon, TheEventShowsTheIconOnlyWhileTheComponentIsEnabled) {
  rc::test::AdFixture f;
  f.world.load(rc::test::authoredScene(R"({"objects":[{"name":"Icon","components":[{"type":"PlayVideoIcon"}],
      "children":[{"name":"VideoIcon"}]}]})"));
  // The icon is hidden by code that runs in this first frame, so the step must come before the
  // check below.
  f.world.step();
  rc::SceneObject* manager = f.world->find("Quon_PlayVideoIconManager");
  ASSERT_NE(manager, nullptr) << "named by its editor set-up";
  auto* icon = manager->getComponent<PlayVideoIcon>();
  ASSERT_TRUE(icon->_chi);
  EXPECT_FALSE(icon->_chi->activeSelf()) << "hidden at start";
  PlayVideoIcon::ShowVideoIcon(true);
  EXPECT_TRUE(icon->_chi->activeSelf());
  PlayVideoIcon::ShowVideoIcon(false);
  EXPECT_FALSE(icon->_chi->activeSelf());
  // Disabled while the icon is hidden, so the next call would visibly change something if it were
  // still obeyed, as it was a few lines above.
  icon->setEnabled(false);
  PlayVideoIcon::ShowVideoIcon(true);
  EXPECT_FALSE(icon->_chi->activeSelf()) << "disabled: the call has no effect";
}

}  // namespace
