#include "platform/audio/Audio.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rc {

Audio::Audio(Engine& engine, std::unique_ptr<AudioDevice> device) : engine_(engine), device_(std::move(device)) {
  if (!device_) device_ = AudioDevice::makeSilent();
}

Audio::~Audio() {
  for (AudioSource* s : voiced_) s->voicedIn_ = nullptr;
}

void Audio::holdVoice(AudioSource& source) { voiced_.push_back(&source); }

void Audio::releaseVoice(AudioSource& source) {
  auto it = std::find(voiced_.begin(), voiced_.end(), &source);
  if (it == voiced_.end()) return;
  *it = voiced_.back();
  // The last entry fills the gap, so removal shifts nothing but the list keeps no order.
  voiced_.pop_back();
}

int Audio::clipId(const AudioClip& clip) {
  if (clip.empty()) return -1;
  auto it = clips_.find(clip.name());
  if (it != clips_.end()) return it->second;
  int id = -1;
  if (!AudioClip::validName(clip.name())) {
    Log::error("audio: '" + clip.name() + "' is not a valid sound name");
  } else {
    std::string base = engine_.assetDir() + "/sounds/" + clip.name();
    std::string path = base + ".wav";
    std::error_code ec;
    // Not opened to see whether it is there: a named pipe would wait for a writer for ever (the device refuses
    // anything but a regular file).
    if (!std::filesystem::exists(path, ec)) {
      Log::error("audio: sound '" + clip.name() + "' not found (" + path + ")");
    } else {
      Result<int> loaded = device_->load(path);
      if (loaded) id = *loaded;
      else Log::error("audio: '" + path + "' does not load: " + loaded.error().what());
    }
  }
  clips_.emplace(clip.name(), id);
  return id;
}

void Audio::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (AudioSource* s : engine_.findObjectsOfType<AudioSource>()) s->applyGlobalPause(*this, paused);
}

// Only the sources with a voice can sound; the others have nothing to hold.
void Audio::setSuspended(bool suspended) {
  if (suspended == suspended_) return;
  for (AudioSource* s : voiced_) s->applySuspension(*this, suspended);
  suspended_ = suspended;
}

void Audio::setMasterVolume(float volume) { master_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }

void Audio::animate(Engine& engine) {
  // Advancing first lets sync() see clips that ended during this frame.
  device_->advance(engine.clock().unscaledDeltaTime());
  // Backwards: a source whose clip has ended leaves the list (its slot takes the last one, already seen).
  for (size_t i = voiced_.size(); i-- > 0;) voiced_[i]->sync(*this);
}

}  // namespace rc
