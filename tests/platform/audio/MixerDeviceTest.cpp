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
    std::string error;
    device_ = AudioDevice::makeMixer(error);
    ASSERT_TRUE(device_) << "SDL_mixer opens on the dummy driver: " << error;
  }
  void TearDown() override {
    device_.reset();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "");
  }
  static std::string sound(const char* name) { return std::string(RICOCHET_SOURCE_DIR) + "/assets/sounds/" + name + ".wav"; }
  std::unique_ptr<AudioDevice> device_;
};

TEST_F(MixerDeviceTest, VoicesPlayPauseStopAndEnd) {
  std::string error;
  int click = device_->load(sound("Click"), error);
  int music = device_->load(sound("Music"), error);
  ASSERT_GE(click, 0) << error;
  ASSERT_GE(music, 0) << error;
  EXPECT_LT(device_->load(sound("NoSuchSound"), error), 0) << "a missing file does not load";
  EXPECT_FALSE(error.empty()) << "and says why";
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
