#pragma once
// MixerDevice: the AudioDevice over SDL2_mixer (44.1 kHz stereo, 32 channels). Private to platform/audio.
//
// A clip longer than kStreamSeconds (music) is streamed from its file through SDL_mixer's one music stream
// instead of being decoded whole; the others are decoded to memory once and played on channels. A second
// long clip started while the stream is taken is decoded and played on a channel, so two beds can still sound.
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace rc {

class MixerDevice : public AudioDevice {
public:
  MixerDevice() = default;
  ~MixerDevice() override;
  Result<void> open();

  Result<int> load(const std::string& path) override;
  int play(int clip, bool loop, float volume) override;
  void pause(int voice) override;
  void resume(int voice) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  bool playing(int voice) const override;
  bool silent() const override { return false; }

  static constexpr double kStreamSeconds = 5;

private:
  struct Clip {
    std::string path;
    Mix_Chunk* chunk = nullptr;  // owned: decoded on load (short) or when the stream is taken (long)
    Mix_Music* music = nullptr;  // owned: the stream of a long clip
  };
  int channelOf(int voice) const;  // -1 when the voice no longer owns its channel
  bool onStream(int voice) const;  // whether the voice is the music stream's, still playing
  int playOnChannel(Clip& clip, bool loop, float volume);
  bool opened_ = false;
  bool subsystem_ = false;
  std::vector<Clip> clips_;
  int streamVoice_ = 0;     // the voice that last started the music stream
  std::vector<int> owner_;  // channel → the voice that last started on it
  int nextVoice_ = 1;
};

}  // namespace rc
