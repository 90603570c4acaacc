#pragma once
// AudioDevice: what the audio service plays through — SDL2_mixer on a real device, or a silent device that
// keeps the same timing (clip lengths, looping, pausing) without making a sound. Private to platform/audio.
//
// Voices are ids handed out by play(); an id stays valid (reads as not playing) after its sound ended or its
// mixer channel was reused. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Result.h"

namespace rc {

class AudioDevice {
public:
  virtual ~AudioDevice() = default;
  // Loads a sound file: a clip id (≥ 0), or why not (the error names the file).
  virtual Result<int> load(const std::string& path) = 0;
  // Starts a clip; returns a voice id (≥ 0) or -1 when no voice is free.
  virtual int play(int clip, bool loop, float volume) = 0;
  virtual void pause(int voice) = 0;
  virtual void resume(int voice) = 0;
  virtual void stop(int voice) = 0;
  virtual void setVolume(int voice, float volume) = 0;  // 0..1
  virtual bool playing(int voice) const = 0;            // sounding or paused, not finished
  // Real seconds since the last call (the silent device advances its voices by this).
  virtual void advance(float seconds) { (void)seconds; }
  virtual bool silent() const = 0;

  // Whether a sound file may be handed to a decoder: "" when it may, else why not. Only the format the game
  // ships is accepted, by its contents: a WAV file of 8- or 16-bit PCM, mono or stereo, at a sane rate, whose
  // chunks lie inside the file and which plays for at most kMaxSeconds. Decoders allocate what a header declares
  // and the player converts a whole clip to the device's format up front, so a small file of another format
  // (MIDI, FLAC, ADPCM) could otherwise cost gigabytes. Every device's load() asks it first.
  // `seconds`, when given, receives the clip's length for an accepted file.
  static std::string checkFile(const std::string& path, double* seconds = nullptr);
  static constexpr uintmax_t kMaxFileBytes = 16u << 20;  // far above the longest shipped track (under 1 MB)
  static constexpr uint32_t kMinSampleRate = 4000, kMaxSampleRate = 192000;  // Hz
  // A clip's length: at the device's 44.1 kHz, 16-bit stereo, 180 s is 32 MB (the longest shipped is 23 s).
  static constexpr uint64_t kMaxSeconds = 180;

  static Result<std::unique_ptr<AudioDevice>> makeMixer();  // SDL_mixer's device, or why it did not open
  static std::unique_ptr<AudioDevice> makeSilent();
  // Frees what the sound library keeps for the calling thread: a worker thread that opened a device calls it
  // before it ends (SDL keeps per-thread state, such as its error text, that only its own threads free).
  static void releaseThreadState();
};

}  // namespace rc
