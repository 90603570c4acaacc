/*
 * Plays clips through SDL_mixer and hands callers voice ids instead of channel numbers. load
 * appends a chunk and returns its index; play starts that clip on a free channel and records a new
 * voice id in owner_. Later calls look the id up through channelOf, so an id whose channel has
 * been reused matches nothing and the call does nothing. open must succeed before the rest is
 * used.
 */
#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace rc {

namespace {
constexpr int kChannels = 32;
// Clamps to 0..1, then scales to the mixer's integer range: with a maximum of 128, 0.5 gives 64
// and 1.7 gives 128.
int mixVolume(float v) { return static_cast<int>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::makeMixer(std::string& error) {
  auto d = std::make_unique<MixerDevice>();
  // On failure d is destroyed here, and its destructor undoes whichever steps open completed, as
  // told by subsystem_ and opened_.
  if (!d->open(error)) return nullptr;
  return d;
}

void AudioDevice::releaseThreadState() { SDL_TLSCleanup(); }

bool MixerDevice::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return false;
  }
  subsystem_ = true;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("no audio device: ") + Mix_GetError();
    return false;
  }
  opened_ = true;
  Mix_AllocateChannels(kChannels);
  // Voice ids start at 1, so 0 marks a channel without a voice.
  owner_.assign(kChannels, 0);
  return true;
}

MixerDevice::~MixerDevice() {
  if (opened_) {
    // Channels stop first because they play straight from the chunks freed next.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  Mix_Quit();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerDevice::load(const std::string& path, std::string& error) {
  if (std::string refused = checkFile(path); !refused.empty()) {
    error = refused;
    return -1;
  }
  // The file is opened and closed here, not by SDL_mixer: with the file handed over, some of its refusals (a
  // file too short to tell its format) leave the file open.
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    error = SDL_GetError();
    return -1;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) {
    error = Mix_GetError();
    return -1;
  }
  chunks_.push_back(chunk);
  return static_cast<int>(chunks_.size()) - 1;
}

int MixerDevice::play(int clip, bool loop, float volume) {
  if (clip < 0 || clip >= static_cast<int>(chunks_.size())) return -1;
  int ch = Mix_PlayChannel(-1, chunks_[static_cast<size_t>(clip)], loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return -1;
  Mix_Volume(ch, mixVolume(volume));
  int voice = nextVoice_++;
  // Overwriting the entry retires the voice that last used this channel.
  owner_[static_cast<size_t>(ch)] = voice;
  return voice;
}

int MixerDevice::channelOf(int voice) const {
  for (int ch = 0; ch < kChannels; ++ch)
    if (owner_[static_cast<size_t>(ch)] == voice) return ch;
  return -1;
}

void MixerDevice::pause(int voice) {
  if (int ch = channelOf(voice); ch >= 0) Mix_Pause(ch);
}
void MixerDevice::resume(int voice) {
  if (int ch = channelOf(voice); ch >= 0) Mix_Resume(ch);
}
void MixerDevice::stop(int voice) {
  if (int ch = channelOf(voice); ch >= 0) {
    Mix_HaltChannel(ch);
    owner_[static_cast<size_t>(ch)] = 0;
  }
}
void MixerDevice::setVolume(int voice, float volume) {
  if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}
bool MixerDevice::playing(int voice) const {
  int ch = channelOf(voice);
  // A voice that ran out keeps its channel entry until reuse, so the mixer is asked too. A paused
  // channel still counts as playing.
  return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace rc
