// The audio area's part of the platform's start-up: its component type and its service.
#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rc {

void registerAudioTypes(TypeRegistry& types) {
  types.component<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("ignoresGlobalPause", &AudioSource::ignoresGlobalPause)
      .field("mute", &AudioSource::mute)
      .message("Play", &AudioSource::play)
      .message("Stop", &AudioSource::stop)
      .message("Pause", &AudioSource::pause)
      .message("UnPause", &AudioSource::unPause);
}

void installAudioService(Engine& engine, bool realDevice) {
  std::unique_ptr<AudioDevice> device;
  if (realDevice) {
    std::string error;
    device = AudioDevice::makeMixer(error);
    // A machine without sound still runs the game: the silent device keeps the same timing.
    if (!device) Log::warning("audio: " + error + "; playing silently");
  }
  engine.addService(std::make_unique<Audio>(engine, device ? std::move(device) : AudioDevice::makeSilent()));
}

}  // namespace rc
