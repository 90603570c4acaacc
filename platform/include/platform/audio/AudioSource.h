#pragma once
// AudioSource: plays one clip at a time on its object (sound effects, music).
//
// States: stopped → play() → playing → pause() → paused → unPause() → playing; stop() from anywhere; a clip that
// is not looping stops by itself when it ends (seen from the next frame on). isPlaying() is true while playing,
// also while the global pause holds it. Disabling or destroying the source stops it. Without an audio service
// (a bare engine) the state machine still works and nothing sounds. While the app is away (Audio::suspended)
// every source holds, whatever it ignores; its state does not change.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rc {

class Audio;

class AudioSource : public Component {
public:
  AudioClip clip;
  float volume = 1;  // 0..1
  bool loop = false;
  bool playOnAwake = false;         // play when the object becomes active
  bool ignoresGlobalPause = false;  // keeps playing while the game pauses all audio
  bool mute = false;

  void play();
  void pause();
  void unPause();
  void stop();
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }

  // The audio service's hooks.
  void sync(Audio& audio);  // each frame: volume, end of clip
  void applyGlobalPause(Audio& audio, bool paused);
  void applySuspension(Audio& audio, bool suspended);

  void onEnable() override;
  void onDisable() override;
  ~AudioSource() override;

private:
  friend class Audio;
  enum class State { Stopped, Playing, Paused };
  Audio* audio() const;
  float effectiveVolume(const Audio& audio) const;
  bool held(const Audio& audio) const;     // the global pause or the app's absence keeps its voice paused
  void setVoice(Audio* audio, int voice);  // keeps the service's list of sources that hold a voice
  State state_ = State::Stopped;
  int voice_ = -1;
  Audio* voicedIn_ = nullptr;  // the service whose list holds this source while it has a voice
  float appliedVolume_ = -1;
};

}  // namespace rc
