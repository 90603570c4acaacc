// The tap sound on the shipped menu: a click on a button plays it, a button of a panel that was hidden when the
// menu started is heard too, and with the sound setting off nothing plays.
#include <gtest/gtest.h>

#include "game/menu/ClickSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "tests/publisher/ads/AdFixture.h"
#include "tests/publisher/ads/UiClick.h"

namespace {

using rc::test::AdFixture;
using rc::test::clickWidget;

struct Taps : ::testing::Test {
  AdFixture f;
  rc::AudioSource* tap = nullptr;
  void openMenu(bool soundOff) {
    f.world->service<rc::SettingsStore>()->setInt("music", soundOff ? 1 : 0);
    ASSERT_TRUE(f.world->loadSceneNow("MainMenu"));
    f.world.step();
    ClickSound* sound = f.world->findObjectOfType<ClickSound>();
    ASSERT_NE(sound, nullptr);
    tap = sound->getComponent<rc::AudioSource>();
    ASSERT_NE(tap, nullptr);
    ASSERT_FALSE(tap->isPlaying());
  }
};

TEST_F(Taps, AClickPlaysTheTapIncludingOnAPanelHiddenAtTheStart) {
  openMenu(false);
  ASSERT_TRUE(clickWidget(f.world, "PlayButton"));
  EXPECT_TRUE(tap->isPlaying());
  EXPECT_FALSE(tap->mute);
  // The level grid was inactive when the menu started; its back button is heard as well.
  f.world.step(30);
  ASSERT_FALSE(tap->isPlaying());
  ASSERT_TRUE(clickWidget(f.world, "LevelSelectionBackButton"));
  EXPECT_TRUE(tap->isPlaying());
}

TEST_F(Taps, WithTheSoundOffTheTapIsMuted) {
  openMenu(true);
  ASSERT_TRUE(clickWidget(f.world, "PlayButton"));
  EXPECT_TRUE(tap->mute);
}

}  // namespace
