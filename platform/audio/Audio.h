#pragma once
// Audio: the sound service. Owns the device (SDL2_mixer, or the silent one headless or when no device opens),
// loads clips from assets/sounds/ by name once each, advances the device by real time each frame and keeps
// every AudioSource's state in step with its voice (a finished sound reads as not playing).
//
// The global pause holds every source except those that ignore it (background music); the app's absence holds
// them all. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Service.h"

namespace rc {

class AudioSource;
class Engine;

class Audio : public Service {
public:
  Audio(Engine& engine, std::unique_ptr<AudioDevice> device);
  ~Audio() override;

  // A clip id for the device, loading it on first use; -1 (logged once per name) when it cannot be had.
  int clipId(const AudioClip& clip);
  bool silent() const { return device_->silent(); }
  AudioDevice& device() { return *device_; }

  // The global pause: every source that does not ignore it holds (and resumes where it was).
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // The app away from the player (AppLifecycle): every source holds, the music too, and each goes on as it
  // was when the app comes back (a track the player paused stays paused). Sources' states do not change.
  void setSuspended(bool suspended);
  bool suspended() const { return suspended_; }
  void appSuspended(Engine&) override { setSuspended(true); }
  void appResumed(Engine&) override { setSuspended(false); }
  // Multiplies every source's volume, 0..1.
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }

  void animate(Engine& engine) override;

  // Kept by the sources themselves: the sources that hold a voice, the only ones the frame has to keep in
  // step (a stopped source has nothing to follow).
  void holdVoice(AudioSource& source);
  void releaseVoice(AudioSource& source);

private:
  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::map<std::string, int, std::less<>> clips_;
  std::vector<AudioSource*> voiced_;  // not owned; each leaves the list when it stops or is destroyed
  bool paused_ = false;
  bool suspended_ = false;
  float master_ = 1;
};

}  // namespace rc
