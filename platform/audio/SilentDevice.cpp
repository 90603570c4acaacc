/*
 * Treats sound as bookkeeping: load measures a clip and returns its index, play turns that index
 * into a numbered voice, and advance moves the voices' positions and drops those that have run
 * out. A voice counts as playing for as long as it is in the map, so a paused one still does, and
 * the calls that take a voice id do nothing once that id is gone.
 */
#include "platform/audio/SilentDevice.h"

#include <SDL.h>

namespace rc {

std::unique_ptr<AudioDevice> AudioDevice::makeSilent() { return std::make_unique<SilentDevice>(); }

Result<int> SilentDevice::load(const std::string& path) {
  if (std::string refused = checkFile(path); !refused.empty()) return Error(refused).inFile(path);
  float length = -1;
  bool isWav = path.size() > 4 && (path.compare(path.size() - 4, 4, ".wav") == 0);
  if (isWav) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) return Error(SDL_GetError()).inFile(path);
    int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    // 16-bit stereo at 44100 Hz has 4-byte frames, so 176400 bytes last 1 second. A zero frame
    // size or rate gives 0 instead of a division by zero.
    length = frameBytes > 0 && spec.freq > 0 ? static_cast<float>(bytes) / frameBytes / spec.freq : 0;
    SDL_FreeWAV(buffer);
  } else {
    // Other formats are opened only to prove the file is readable; their length stays -1, which
    // advance never ends.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return Error(SDL_GetError()).inFile(path);
    SDL_RWclose(rw);
  }
  lengths_.push_back(length);
  return static_cast<int>(lengths_.size()) - 1;
}

int SilentDevice::play(int clip, bool loop, float volume) {
  // Voice ids start at 1, so -1 cannot be mistaken for a voice.
  if (clip < 0 || clip >= static_cast<int>(lengths_.size())) return -1;
  Voice v;
  v.length = lengths_[static_cast<size_t>(clip)];
  v.loop = loop;
  v.volume = volume;
  int id = nextVoice_++;
  voices_[id] = v;
  return id;
}

void SilentDevice::pause(int voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}
void SilentDevice::resume(int voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}
void SilentDevice::stop(int voice) { voices_.erase(voice); }
void SilentDevice::setVolume(int voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}
bool SilentDevice::playing(int voice) const { return voices_.count(voice) != 0; }

void SilentDevice::advance(float seconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.paused) v.position += seconds;
    // erase returns the next voice, so the iterator is stepped only when nothing was erased.
    if (!v.loop && v.length >= 0 && v.position >= v.length) it = voices_.erase(it);
    else ++it;
  }
}

}  // namespace rc
