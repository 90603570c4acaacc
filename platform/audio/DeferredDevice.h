#pragma once
// DeferredDevice: an AudioDevice whose real device is opened on a worker thread, so that the game's first
// frame does not wait for it (opening SDL_mixer's device takes tens of milliseconds, more when no sound server
// answers). Until the real device is there it plays through a silent device, which keeps the same timing;
// the first advance() after the worker finished moves over: the clips loaded so far are loaded into the real
// device, and the looping voices still sounding (music) go on there. Short sounds that started before the
// switch finish silently. When the real device cannot be opened, it stays silent and logs why once.
// Private to platform/audio. Every call but the worker's open is on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace rc {

class DeferredDevice : public AudioDevice {
public:
  // Runs on the worker thread: the real device, or why there is none.
  using Opener = std::function<Result<std::unique_ptr<AudioDevice>>()>;
  explicit DeferredDevice(Opener open);
  ~DeferredDevice() override;  // waits for the worker
  DeferredDevice(const DeferredDevice&) = delete;
  DeferredDevice& operator=(const DeferredDevice&) = delete;

  Result<int> load(const std::string& path) override;
  int play(int clip, bool loop, float volume) override;
  void pause(int voice) override;
  void resume(int voice) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  bool playing(int voice) const override;
  void advance(float seconds) override;
  bool silent() const override { return !real_; }

  // Blocks until the worker has finished and moves over now (tests).
  void waitForDevice();

private:
  struct Voice {
    bool real = false;  // on the real device, else on the silent one
    int inner = -1;     // the voice id on that device
    int clip = -1;      // our clip id
    bool loop = false;
    bool paused = false;
    float volume = 1;
  };
  void moveOver();
  AudioDevice& current() { return real_ ? *real_ : *silent_; }

  std::unique_ptr<AudioDevice> silent_;
  std::unique_ptr<AudioDevice> real_;
  std::vector<std::string> paths_;  // by our clip id
  std::vector<int> silentClips_;    // our clip id → the silent device's
  std::vector<int> realClips_;      // our clip id → the real device's (-1: it did not load there)
  std::map<int, Voice> voices_;
  int nextVoice_ = 1;

  std::mutex mutex_;  // guards the worker's results
  bool workerDone_ = false;
  bool movedOver_ = false;
  std::optional<Result<std::unique_ptr<AudioDevice>>> opened_;
  std::thread worker_;
};

}  // namespace rc
