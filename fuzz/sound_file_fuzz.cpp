// Any bytes as a sound file (assets/sounds/Fuzz.wav), loaded by the silent device that plays headless and by
// SDL_mixer's device (on SDL's dummy audio driver) that plays in a window: a clip, or -1 with a reason.
// Played, looped and stopped either way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/FuzzWorld.h"
#include "platform/audio/AudioDevice.h"

using rc::fuzz::FuzzWorld;

namespace {
// The mixer keeps every clip it loaded for its lifetime, as in the game: a fresh one now and then.
rc::AudioDevice* mixer() {
  static std::unique_ptr<rc::AudioDevice> device;
  static int uses = 0;
  if (uses++ % 256 == 0) {
    device.reset();
    rc::Result<std::unique_ptr<rc::AudioDevice>> opened = rc::AudioDevice::makeMixer();
    device = opened ? std::move(*opened) : nullptr;  // none when even the dummy driver will not open
  }
  return device.get();
}

void exercise(rc::AudioDevice& device, const std::string& path) {
  const rc::Result<int> loaded = device.load(path);
  if (!loaded) {
    if (loaded.error().what().empty()) std::abort();  // a refusal says why
    return;
  }
  const int clip = *loaded;
  const int voice = device.play(clip, false, 0.5f);
  const int looped = device.play(clip, true, 1);
  device.advance(0.25f);
  device.setVolume(voice, 0.1f);
  device.pause(looped);
  device.advance(10);
  device.resume(looped);
  device.stop(voice);
  device.stop(looped);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld::quiet();
  const auto path = FuzzWorld::scratchAssets() / "sounds" / "Fuzz.wav";
  FuzzWorld::write(path, std::string_view(reinterpret_cast<const char*>(data), size));
  auto silent = rc::AudioDevice::makeSilent();
  exercise(*silent, path.string());
  if (rc::AudioDevice* m = mixer()) exercise(*m, path.string());
  return 0;
}
