/*
 * Drives one device voice from a source's play, pause and stop calls. The source's own state
 * records what the game asked for, while the voice may also be held by the global pause or by
 * suspension, neither of which changes that state. Starting a voice puts the source on Audio's
 * list, and the sync that Audio runs each frame for listed sources applies volume changes and
 * notices the clip's end.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

Audio* AudioSource::audio() const { return engine().service<Audio>(); }

float AudioSource::effectiveVolume(const Audio& a) const {
  // Clamped after the product, so a volume of 2 at a master of 0.5 still gives 1.
  float v = mute ? 0 : volume * a.masterVolume();
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

AudioSource::~AudioSource() {
  // Audio's destructor clears this pointer, so either object may be destroyed first.
  if (voicedIn_) voicedIn_->releaseVoice(*this);
}

// Keeps voicedIn_ set exactly while the source is on Audio's list. Replacing one live voice by
// another adds no second entry.
void AudioSource::setVoice(Audio* a, int voice) {
  voice_ = voice;
  if (voice >= 0 && a && !voicedIn_) {
    a->holdVoice(*this);
    voicedIn_ = a;
  } else if (voice < 0 && voicedIn_) {
    voicedIn_->releaseVoice(*this);
    voicedIn_ = nullptr;
  }
}

void AudioSource::play() {
  Audio* a = audio();
  if (a && voice_ >= 0) a->device().stop(voice_);
  setVoice(a, -1);
  state_ = State::Playing;
  // Without an audio service the state stays Playing, and isPlaying() then reports true until a
  // stop or pause.
  if (!a) return;
  int id = a->clipId(clip);
  if (id < 0) {
    state_ = State::Stopped;
    return;
  }
  appliedVolume_ = effectiveVolume(*a);
  setVoice(a, a->device().play(id, loop, appliedVolume_));
  if (voice_ < 0) {
    state_ = State::Stopped;
    return;
  }
  // A voice started during a hold begins paused, and the end of the hold resumes it.
  if (held(*a)) a->device().pause(voice_);
}

bool AudioSource::held(const Audio& a) const { return a.suspended() || (a.paused() && !ignoresGlobalPause); }

void AudioSource::pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (Audio* a = audio(); a && voice_ >= 0) a->device().pause(voice_);
}

void AudioSource::unPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  Audio* a = audio();
  // Under a hold only the state changes here; the device resumes when the hold is lifted, because
  // the state is Playing again.
  if (a && voice_ >= 0 && !held(*a)) a->device().resume(voice_);
}

void AudioSource::stop() {
  Audio* a = audio();
  if (a && voice_ >= 0) a->device().stop(voice_);
  setVoice(a, -1);
  state_ = State::Stopped;
}

bool AudioSource::isPlaying() const {
  if (state_ != State::Playing) return false;
  Audio* a = audio();
  return !a || (voice_ >= 0 && a->device().playing(voice_));
}

void AudioSource::sync(Audio& a) {
  if (state_ == State::Stopped || voice_ < 0) return;
  // A paused voice still counts as playing on the device, so only a finished one gets past this
  // test.
  if (!a.device().playing(voice_)) {
    setVoice(&a, -1);
    state_ = State::Stopped;
    return;
  }
  float v = effectiveVolume(a);
  if (v != appliedVolume_) {
    a.device().setVolume(voice_, v);
    appliedVolume_ = v;
  }
}

void AudioSource::applyGlobalPause(Audio& a, bool paused) {
  // Under suspension the voice is already paused, and a resume here would sound while the app is
  // away. The new global pause is taken into account when the suspension ends.
  if (ignoresGlobalPause || state_ != State::Playing || voice_ < 0 || a.suspended()) return;
  if (paused) a.device().pause(voice_);
  else a.device().resume(voice_);
}

void AudioSource::applySuspension(Audio& a, bool suspended) {
  // The mirror of the global pause's check: a voice the global pause holds stays paused when the
  // app returns.
  if (state_ != State::Playing || voice_ < 0 || (a.paused() && !ignoresGlobalPause)) return;
  if (suspended) a.device().pause(voice_);
  else a.device().resume(voice_);
}

RC_REGISTRATION(AudioSource) {
  types.component<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip, "the sound, by name in assets/sounds/")
      .field("volume", &AudioSource::volume, "0..1")
      .field("loop", &AudioSource::loop, "starts the clip again when it ends")
      .field("playOnAwake", &AudioSource::playOnAwake, "play when the object becomes active")
      .field("ignoresGlobalPause", &AudioSource::ignoresGlobalPause, "keeps playing while the game pauses all audio")
      .field("mute", &AudioSource::mute, "plays silently (the state goes on)")
      .message("Play", &AudioSource::play)
      .message("Stop", &AudioSource::stop)
      .message("Pause", &AudioSource::pause)
      .message("UnPause", &AudioSource::unPause);
}

}  // namespace rc
