/*
 * Plays clips through SDL_mixer, which has one music stream and a set of channels. Loading checks
 * the file, then either opens a stream for a long clip or decodes a short one. Playing tries the
 * stream first for a long clip and falls back to a channel. Voice ids count up and are never
 * reused; pause, stop, volume and the playing test look up whether an id still owns the stream or
 * a channel, and otherwise do nothing or report false.
 */
#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace rc {

namespace {
constexpr int kChannels = 32;
// Maps 0..1 to SDL_mixer's 0..128, clamped first: 0.5 gives 64, and 1.5 gives 128.
int mixVolume(float v) { return static_cast<int>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * MIX_MAX_VOLUME)); }
}  // namespace

Result<std::unique_ptr<AudioDevice>> AudioDevice::makeMixer() {
  auto d = std::make_unique<MixerDevice>();
  // On failure the half-opened device is destroyed on return, and its two flags tell the
  // destructor which steps to undo.
  if (Result<void> opened = d->open(); !opened) return std::move(opened).error();
  return std::unique_ptr<AudioDevice>(std::move(d));
}

void AudioDevice::releaseThreadState() { SDL_TLSCleanup(); }

Result<void> MixerDevice::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error(std::string("no audio: ") + SDL_GetError());
  subsystem_ = true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    return Error(std::string("no audio device: ") + Mix_GetError());
  opened_ = true;
  Mix_AllocateChannels(kChannels);
  // 0 marks a channel no voice has started on; voice ids start at 1.
  owner_.assign(kChannels, 0);
  return {};
}

MixerDevice::~MixerDevice() {
  if (opened_) {
    Mix_HaltMusic();
    // Playback is halted before the chunks and streams are freed, as the mixer could still be
    // reading them, and they are freed before the audio is closed.
    Mix_HaltChannel(-1);
    for (Clip& c : clips_) {
      if (c.chunk) Mix_FreeChunk(c.chunk);
      if (c.music) Mix_FreeMusic(c.music);
    }
    Mix_CloseAudio();
  }
  Mix_Quit();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
// Decodes a whole file into a chunk, the file opened and closed here (with the file handed over, some of
// SDL_mixer's refusals leave it open).
Result<Mix_Chunk*> decode(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return Error(SDL_GetError()).inFile(path);
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) return Error(Mix_GetError()).inFile(path);
  return chunk;
}
}  // namespace

Result<int> MixerDevice::load(const std::string& path) {
  double seconds = 0;
  if (std::string refused = checkFile(path, &seconds); !refused.empty()) return Error(refused).inFile(path);
  Clip clip{path};
  // Decoded sound is held in the device's format: 5 s at 44.1 kHz in 16-bit stereo is 882,000
  // bytes. A clip of exactly 5 s is still decoded.
  if (seconds > kStreamSeconds) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    // The stream owns the file from here, also when it fails.
    clip.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!clip.music) return Error(rw ? Mix_GetError() : SDL_GetError()).inFile(path);
  } else {
    Result<Mix_Chunk*> chunk = decode(path);
    if (!chunk) return std::move(chunk).error();
    clip.chunk = *chunk;
  }
  clips_.push_back(std::move(clip));
  return static_cast<int>(clips_.size()) - 1;
}

int MixerDevice::playOnChannel(Clip& clip, bool loop, float volume) {
  // Only a long clip gets here without a chunk, the first time it needs a channel. The chunk is
  // kept for later plays and freed with the clip.
  if (!clip.chunk) {
    Result<Mix_Chunk*> chunk = decode(clip.path);
    if (!chunk) return -1;  // a stream whose file went away since it loaded: the voice does not start
    clip.chunk = *chunk;
  }
  int ch = Mix_PlayChannel(-1, clip.chunk, loop ? -1 : 0);
  // With all 32 channels busy the mixer returns -1, and the new sound is dropped rather than
  // cutting off another.
  if (ch < 0 || ch >= kChannels) return -1;
  // A channel keeps the volume of its previous sound, so it is set on every start.
  Mix_Volume(ch, mixVolume(volume));
  int voice = nextVoice_++;
  // Overwriting the owner retires the old id: if voice 7 ended on channel 3 and voice 12 starts
  // there, channelOf(7) gives -1, and a late stop(7) cannot cut off voice 12.
  owner_[static_cast<size_t>(ch)] = voice;
  return voice;
}

int MixerDevice::play(int clip, bool loop, float volume) {
  if (clip < 0 || clip >= static_cast<int>(clips_.size())) return -1;
  Clip& c = clips_[static_cast<size_t>(clip)];
  if (!c.music || Mix_PlayingMusic()) return playOnChannel(c, loop, volume);
  // 1 is one pass whichever way a release counts its loops.
  if (Mix_PlayMusic(c.music, loop ? -1 : 1) != 0) return playOnChannel(c, loop, volume);
  Mix_VolumeMusic(mixVolume(volume));
  streamVoice_ = nextVoice_++;
  return streamVoice_;
}

// The id alone is not enough, because streamVoice_ keeps its value after the music ends by itself.
// Paused music still counts as playing.
bool MixerDevice::onStream(int voice) const { return voice != 0 && voice == streamVoice_ && Mix_PlayingMusic(); }

int MixerDevice::channelOf(int voice) const {
  for (int ch = 0; ch < kChannels; ++ch)
    if (owner_[static_cast<size_t>(ch)] == voice) return ch;
  return -1;
}

void MixerDevice::pause(int voice) {
  if (onStream(voice)) Mix_PauseMusic();
  else if (int ch = channelOf(voice); ch >= 0) Mix_Pause(ch);
}
void MixerDevice::resume(int voice) {
  if (onStream(voice)) Mix_ResumeMusic();
  else if (int ch = channelOf(voice); ch >= 0) Mix_Resume(ch);
}
void MixerDevice::stop(int voice) {
  if (onStream(voice)) {
    Mix_HaltMusic();
    streamVoice_ = 0;
  } else if (int ch = channelOf(voice); ch >= 0) {
    Mix_HaltChannel(ch);
    owner_[static_cast<size_t>(ch)] = 0;
  }
}
void MixerDevice::setVolume(int voice, float volume) {
  if (onStream(voice)) Mix_VolumeMusic(mixVolume(volume));
  else if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}
bool MixerDevice::playing(int voice) const {
  if (onStream(voice)) return true;
  int ch = channelOf(voice);
  // A channel keeps its owner after its sound ends, so the mixer is asked as well.
  return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace rc
