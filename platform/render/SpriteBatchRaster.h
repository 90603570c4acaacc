#pragma once
// SpriteBatchRaster: rasterises SVG sprites on a few worker threads while the frame that asked for them goes
// on recording its draws. Each sprite starts as soon as it is added; finish() waits for all of them, the
// calling thread taking its share. The surfaces are exactly those SpriteLibrary::rasteriseSource gives: with a
// RasterCache, a raster kept from an earlier launch is read instead (keeping a new one is the caller's: kept false).
//
// Made, fed and finished on one thread (the renderer's); the workers only read the sources, which must stay
// where they are until finish() returns. Destroying it finishes it and frees surfaces no one took.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Thread;

namespace rc {

class RasterCache;

class SpriteBatchRaster {
public:
  struct Job {
    const std::string* svg = nullptr;  // the file's text (not owned)
    int width = 0, height = 0;         // pixels
    SDL_Surface* result = nullptr;     // taken by the caller after finish() (SDL_FreeSurface), or freed by clear()
    std::string error;                 // the decoder's message when result is null
    bool kept = false;                 // result was read from the cache
  };

  // `threads`: how many workers at most (at least 1). `cache`, when given, must outlive this.
  explicit SpriteBatchRaster(int threads = defaultThreads(), RasterCache* cache = nullptr);
  ~SpriteBatchRaster();
  SpriteBatchRaster(const SpriteBatchRaster&) = delete;
  SpriteBatchRaster& operator=(const SpriteBatchRaster&) = delete;

  // Starts rasterising `svg` at width × height.
  void add(const std::string* svg, int width, int height);
  // Waits for every job added; they stay in the order added until clear().
  std::deque<Job>& finish();
  // Forgets the jobs, freeing any surface still held.
  void clear();
  bool empty() const { return jobs_.empty(); }

  // The number of worker threads worth using on this machine.
  static int defaultThreads();

  void setCache(RasterCache* cache) { cache_ = cache; }  // only while no job is under way

private:
  void run(Job& job);  // on any thread: the job's surface (from the cache or rasterised), or why there is none
  void work();
  static int runWorker(void* self);
  bool take(Job*& job);

  const int maxThreads_;
  RasterCache* cache_ = nullptr;
  std::mutex mutex_;
  std::deque<Job> jobs_;  // a deque: adding keeps the jobs the workers hold where they are
  size_t next_ = 0;       // the first job no one has taken
  int active_ = 0;        // workers still looking for jobs
  // SDL's threads, not std::thread: SDL keeps per-thread state (its error text) that it frees only when one of
  // its own threads ends.
  std::vector<SDL_Thread*> workers_;
};

}  // namespace rc
