// The SDL2_mixer device, opened on SDL's dummy audio driver (no sound card needed): clips load, voices play,
// pause, stop and end, and a reused channel does not make an old voice read as playing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/audio/AudioDevice.h"

namespace rc::test {
namespace {

class MixerDeviceTest : public ::testing::Test {
protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Result<std::unique_ptr<AudioDevice>> mixer = AudioDevice::makeMixer();
    ASSERT_TRUE(mixer) << "SDL_mixer opens on the dummy driver: " << mixer.error().text();
    device_ = std::move(*mixer);
  }
  void TearDown() override {
    device_.reset();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "");
  }
  static std::string sound(const char* name) {
    return std::string(RICOCHET_SOURCE_DIR) + "/assets/sounds/" + name + ".wav";
  }
  std::unique_ptr<AudioDevice> device_;
};

TEST_F(MixerDeviceTest, VoicesPlayPauseStopAndEnd) {
  Result<int> clickClip = device_->load(sound("Click")), musicClip = device_->load(sound("Music"));
  ASSERT_TRUE(clickClip) << clickClip.error().text();
  ASSERT_TRUE(musicClip) << musicClip.error().text();
  const int click = *clickClip, music = *musicClip;
  Result<int> missing = device_->load(sound("NoSuchSound"));
  ASSERT_FALSE(missing) << "a missing file does not load";
  EXPECT_FALSE(missing.error().what().empty()) << "and says why";
  EXPECT_EQ(missing.error().file(), sound("NoSuchSound")) << "naming the file";
  EXPECT_FALSE(device_->silent());

  int loop = device_->play(music, true, 0.5f);
  ASSERT_GE(loop, 0) << "a voice is free";
  EXPECT_TRUE(device_->playing(loop));
  device_->pause(loop);
  EXPECT_TRUE(device_->playing(loop)) << "paused is not finished";
  device_->resume(loop);
  device_->stop(loop);
  EXPECT_FALSE(device_->playing(loop)) << "stopped";

  int shortVoice = device_->play(click, false, 1);
  ASSERT_GE(shortVoice, 0);
  bool ended = false;
  for (int i = 0; i < 200 && !ended; ++i) {  // the 0.06 s click ends well within 2 s on the dummy driver
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ended = !device_->playing(shortVoice);
  }
  EXPECT_TRUE(ended) << "a clip that does not loop ends";
  int next = device_->play(music, true, 1);
  EXPECT_TRUE(device_->playing(next));
  EXPECT_FALSE(device_->playing(shortVoice)) << "the old voice stays finished when its channel is reused";
  device_->stop(next);
}

}  // namespace
}  // namespace rc::test
