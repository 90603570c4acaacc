// The device opened on a worker thread: silent (with the same timing) until the real device is there, then the
// clips loaded so far and the music still looping move over to it; without a real device it stays silent and
// says why once. The real device here is SDL_mixer on SDL's dummy driver, opened on the worker as in the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <future>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/DeferredDevice.h"
#include "platform/core/Log.h"

namespace rc::test {
namespace {

std::string sound(const char* name) { return std::string(RICOCHET_SOURCE_DIR) + "/assets/sounds/" + name + ".wav"; }

struct DeferredDeviceTest : ::testing::Test {
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    Log::setStderr(false);
  }
  void TearDown() override {
    Log::removeSink(log);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "");
  }
  std::shared_ptr<MemoryLogSink> log;
};

TEST_F(DeferredDeviceTest, PlaysSilentlyUntilTheDeviceIsOpenThenTheMusicGoesOnThere) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  DeferredDevice device([released] {
    released.wait();  // the device is slow to answer
    return AudioDevice::makeMixer();
  });
  Result<int> musicClip = device.load(sound("Music")), clickClip = device.load(sound("Click"));
  ASSERT_TRUE(musicClip) << musicClip.error().text();
  ASSERT_TRUE(clickClip) << clickClip.error().text();
  const int music = *musicClip, click = *clickClip;
  EXPECT_FALSE(device.load(sound("NoSuchSound"))) << "a missing file still fails at once";
  int loop = device.play(music, true, 0.5f);
  int shot = device.play(click, false, 1);
  ASSERT_GE(loop, 0);
  ASSERT_GE(shot, 0);
  device.advance(0.05f);
  EXPECT_TRUE(device.silent()) << "nothing waits for the device";
  EXPECT_TRUE(device.playing(loop));
  device.pause(loop);

  release.set_value();
  device.waitForDevice();
  EXPECT_FALSE(device.silent()) << "the real device took over";
  EXPECT_TRUE(device.playing(loop)) << "the music goes on, paused as it was, under the same voice id";
  device.resume(loop);
  EXPECT_TRUE(device.playing(loop));
  int later = device.play(click, false, 1);
  EXPECT_GE(later, 0) << "a clip loaded before the switch plays on the real device";
  EXPECT_NE(later, loop);
  device.stop(loop);
  EXPECT_FALSE(device.playing(loop));
  EXPECT_FALSE(log->contains("playing silently"));
}

TEST_F(DeferredDeviceTest, WithoutADeviceItStaysSilentAndSaysWhyOnce) {
  DeferredDevice device(
      []() -> Result<std::unique_ptr<AudioDevice>> { return Error("no audio device: nothing answers"); });
  Result<int> clickClip = device.load(sound("Click"));
  ASSERT_TRUE(clickClip) << clickClip.error().text();
  const int click = *clickClip;
  device.waitForDevice();
  for (int i = 0; i < 5; ++i) device.advance(0.02f);
  EXPECT_TRUE(device.silent());
  EXPECT_GE(device.play(click, false, 1), 0) << "the silent device keeps playing";
  EXPECT_EQ(log->count("no audio device: nothing answers; playing silently"), 1);
}

}  // namespace
}  // namespace rc::test
