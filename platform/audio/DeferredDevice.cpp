/*
 * Puts a silent and a real device behind one set of clip and voice ids, so callers keep their ids
 * when the real device takes over. Clips are indices into three parallel vectors, and each voice
 * records which device it is on and its id there. The worker leaves its result under the mutex;
 * advance() on the main thread picks it up and moves over once. After that new voices start on the
 * real device, if there is one, while older ones may still finish on the silent one.
 */
#include "platform/audio/DeferredDevice.h"

#include "platform/core/Log.h"

namespace rc {

DeferredDevice::DeferredDevice(Opener open) : silent_(AudioDevice::makeSilent()) {
  // Started in the constructor's body, when every member the worker writes to has been
  // initialised.
  worker_ = std::thread([this, open = std::move(open)] {
    Result<std::unique_ptr<AudioDevice>> device = open();
    AudioDevice::releaseThreadState();
    // Taken only after the slow open, so advance() never waits on the mutex for the device to
    // open.
    std::lock_guard lock(mutex_);
    opened_.emplace(std::move(device));
    workerDone_ = true;
  });
}

DeferredDevice::~DeferredDevice() {
  // The worker writes to this object's members, so it must end before they are destroyed.
  if (worker_.joinable()) worker_.join();
}

Result<int> DeferredDevice::load(const std::string& path) {
  // Loaded on the silent device even once the real one is there, which keeps the three vectors the
  // same length. An error from either device returns before anything is added, so no clip id is
  // used up.
  Result<int> silentId = silent_->load(path);
  if (!silentId) return silentId;
  int realId = -1;
  if (real_) {
    Result<int> onReal = real_->load(path);
    if (!onReal) return onReal;
    realId = *onReal;
  }
  paths_.push_back(path);
  silentClips_.push_back(*silentId);
  realClips_.push_back(realId);
  return static_cast<int>(paths_.size()) - 1;
}

int DeferredDevice::play(int clip, bool loop, float volume) {
  if (clip < 0 || clip >= static_cast<int>(paths_.size())) return -1;
  Voice v;
  v.real = real_ != nullptr;
  v.clip = clip;
  v.loop = loop;
  v.volume = volume;
  // The inner clip id must come from the same device that current() picks, since each device
  // numbers its clips itself.
  const int innerClip = v.real ? realClips_[static_cast<size_t>(clip)] : silentClips_[static_cast<size_t>(clip)];
  v.inner = current().play(innerClip, loop, volume);
  if (v.inner < 0) return -1;
  int id = nextVoice_++;
  voices_[id] = v;
  return id;
}

void DeferredDevice::pause(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.paused = true;
  (it->second.real ? *real_ : *silent_).pause(it->second.inner);
}

void DeferredDevice::resume(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.paused = false;
  (it->second.real ? *real_ : *silent_).resume(it->second.inner);
}

void DeferredDevice::stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  (it->second.real ? *real_ : *silent_).stop(it->second.inner);
  voices_.erase(it);
}

void DeferredDevice::setVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  (it->second.real ? *real_ : *silent_).setVolume(it->second.inner, volume);
}

bool DeferredDevice::playing(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  return (it->second.real ? *real_ : *silent_).playing(it->second.inner);
}

void DeferredDevice::advance(float seconds) {
  // Time passes on the silent device before the move, so a short sound that ends in this frame is
  // already over when the voices are looked at.
  silent_->advance(seconds);
  if (real_) real_->advance(seconds);
  if (!movedOver_) {
    bool done = false;
    {
      std::lock_guard lock(mutex_);
      done = workerDone_;
    }
    if (done) moveOver();
  }
  // Voices that ended are forgotten, so the map holds only what sounds.
  std::erase_if(
      voices_, [&](const auto& entry) { return !(entry.second.real ? *real_ : *silent_).playing(entry.second.inner); });
}

void DeferredDevice::waitForDevice() {
  if (worker_.joinable()) worker_.join();
  if (!movedOver_) moveOver();
}

// Runs at most once: it takes the worker's result, loads the known clips into the real device,
// then restarts the looping voices there.
void DeferredDevice::moveOver() {
  movedOver_ = true;
  if (worker_.joinable()) worker_.join();
  std::optional<Result<std::unique_ptr<AudioDevice>>> opened;
  {
    std::lock_guard lock(mutex_);
    opened = std::move(opened_);
  }
  // Three cases end here: no result, an error, or a null device. real_ stays null, so everything
  // goes on through the silent device.
  if (!opened || !*opened || !**opened) {
    // A machine without sound still runs the game: the silent device keeps the same timing.
    const std::string why = opened && !*opened ? opened->error().text() : "no audio device";
    Log::warning("audio: " + why + "; playing silently");
    return;
  }
  real_ = std::move(**opened);
  for (size_t clip = 0; clip < paths_.size(); ++clip) {
    Result<int> loaded = real_->load(paths_[clip]);
    // A clip that fails here keeps its id with -1 as its real id, which MixerDevice::play()
    // refuses.
    realClips_[clip] = loaded ? *loaded : -1;
    if (!loaded) Log::error("audio: '" + paths_[clip] + "' does not load: " + loaded.error().what());
  }
  for (auto& [id, v] : voices_) {
    if (v.real || !v.loop || !silent_->playing(v.inner)) continue;
    const int clip = realClips_[static_cast<size_t>(v.clip)];
    if (clip < 0) continue;
    // The loop starts from its beginning on the real device, at the last volume set. The silent
    // voice is stopped only once this has worked, so a failed start leaves the old voice running.
    const int inner = real_->play(clip, true, v.volume);
    if (inner < 0) continue;
    silent_->stop(v.inner);
    v.real = true;
    v.inner = inner;
    // play() starts a voice sounding, so a paused one has to be paused again after the move.
    if (v.paused) real_->pause(inner);
  }
}

}  // namespace rc
