#include "platform/render/SpriteBatchRaster.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "platform/render/RasterCache.h"
#include "platform/render/SpriteLibrary.h"

namespace rc {

int SpriteBatchRaster::defaultThreads() {
  // This may be 0 when the count is unknown; the clamp turns 0 into 1 and 16 into 4.
  unsigned n = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(n, 1u, 4u));
}

SpriteBatchRaster::SpriteBatchRaster(int threads, RasterCache* cache)
    : maxThreads_(std::max(1, threads)), cache_(cache) {}

SpriteBatchRaster::~SpriteBatchRaster() {
  finish();
  clear();
}

bool SpriteBatchRaster::take(Job*& job) {
  std::lock_guard lock(mutex_);
  if (next_ >= jobs_.size()) return false;
  job = &jobs_[next_++];
  return true;
}

void SpriteBatchRaster::work() {
  while (true) {
    Job* job = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (next_ >= jobs_.size()) {
        --active_;  // a job added after this is started by another worker or by finish()
        return;
      }
      job = &jobs_[next_++];
    }
    run(*job);
  }
}

void SpriteBatchRaster::run(Job& job) {
  if (!job.svg) {
    job.error = "no source";
    return;
  }
  if (cache_ && (job.result = cache_->load(*job.svg, job.width, job.height))) {
    job.kept = true;
    return;
  }
  // Kept for the next launch by the caller, once it has what it waits for (RasterCache::storeLater).
  Result<SDL_Surface*> s = SpriteLibrary::rasteriseSource(*job.svg, job.width, job.height);
  job.result = s ? *s : nullptr;
  if (!s) job.error = s.error().what();
}

int SpriteBatchRaster::runWorker(void* self) {
  static_cast<SpriteBatchRaster*>(self)->work();
  return 0;
}

void SpriteBatchRaster::add(const std::string* svg, int width, int height) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(Job{svg, width, height, nullptr, {}, false});
  if (active_ < maxThreads_) {
    // Without a thread the job waits for finish(), which takes what is left.
    if (SDL_Thread* t = SDL_CreateThread(&SpriteBatchRaster::runWorker, "sprite raster", this)) {
      ++active_;
      workers_.push_back(t);
    }
  }
}

std::deque<SpriteBatchRaster::Job>& SpriteBatchRaster::finish() {
  // This thread takes what is left rather than wait idle.
  for (Job* job = nullptr; take(job);) run(*job);
  for (SDL_Thread* t : workers_) SDL_WaitThread(t, nullptr);
  workers_.clear();
  return jobs_;
}

void SpriteBatchRaster::clear() {
  finish();
  for (Job& job : jobs_)
    if (job.result) SDL_FreeSurface(job.result);
  jobs_.clear();
  next_ = 0;
}

}  // namespace rc
