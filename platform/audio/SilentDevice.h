#pragma once
// SilentDevice: the headless AudioDevice. Makes no sound but keeps time: a voice lasts its clip's length
// (read from the WAV header) in real seconds, loops if asked and holds while paused, so the game's audio state
// behaves as on a device. Private to platform/audio.
#include <map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace rc {

class SilentDevice : public AudioDevice {
public:
  Result<int> load(const std::string& path) override;
  int play(int clip, bool loop, float volume) override;
  void pause(int voice) override;
  void resume(int voice) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  bool playing(int voice) const override;
  void advance(float seconds) override;
  bool silent() const override { return true; }

private:
  struct Voice {
    float length = 0;  // seconds; < 0: unknown, lasts until stopped
    float position = 0;
    bool loop = false;
    bool paused = false;
    float volume = 1;
  };
  std::vector<float> lengths_;
  std::map<int, Voice> voices_;
  int nextVoice_ = 1;
};

}  // namespace rc
