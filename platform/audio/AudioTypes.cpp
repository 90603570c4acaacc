// The audio area's part of the platform's start-up: its component type and its service.
#include "platform/audio/Audio.h"
#include "platform/audio/DeferredDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

void registerAudioTypes(TypeRegistry& types) { RC_RUN_REGISTRATION(AudioSource); }

void installAudioService(Engine& engine, bool realDevice) {
  std::unique_ptr<AudioDevice> device;
  if (realDevice) {
#ifdef __EMSCRIPTEN__
    // A browser's sound lives on the page's main thread (SDL's Web Audio calls are made there, not on a worker);
    // opening it is quick, and the page starts it at the player's first click or key, as browsers require.
    Result<std::unique_ptr<AudioDevice>> mixer = AudioDevice::makeMixer();
    if (mixer) device = std::move(*mixer);
    else Log::warning("audio: " + mixer.error().text() + "; playing silently");
#else
    // Opened on a worker thread: the first frame does not wait for the sound device (see DeferredDevice).
    device = std::make_unique<DeferredDevice>([] { return AudioDevice::makeMixer(); });
#endif
  }
  engine.addService(std::make_unique<Audio>(engine, device ? std::move(device) : AudioDevice::makeSilent()));
}

}  // namespace rc
