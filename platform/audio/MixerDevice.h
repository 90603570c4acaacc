#pragma once
// MixerDevice: the AudioDevice over SDL2_mixer (44.1 kHz stereo, 32 channels). Private to platform/audio.
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace rc {

class MixerDevice : public AudioDevice {
public:
  MixerDevice() = default;
  ~MixerDevice() override;
  bool open(std::string& error);

  int load(const std::string& path, std::string& error) override;
  int play(int clip, bool loop, float volume) override;
  void pause(int voice) override;
  void resume(int voice) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  bool playing(int voice) const override;
  bool silent() const override { return false; }

private:
  int channelOf(int voice) const;  // -1 when the voice no longer owns its channel
  bool opened_ = false;
  bool subsystem_ = false;
  std::vector<Mix_Chunk*> chunks_;
  std::vector<int> owner_;  // channel → the voice that last started on it
  int nextVoice_ = 1;
};

}  // namespace rc
