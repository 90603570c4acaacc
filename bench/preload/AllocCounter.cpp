// A heap allocation counter for the real `ricochet play` loop, loaded with LD_PRELOAD by
// scripts/measure-play-allocations (the bench program's counting allocator only sees the bench's own loops).
//
// It stands in for malloc, calloc, realloc and the aligned allocators (operator new ends in malloc), counts
// them per thread, and counts frames by standing in for SDL_RenderPresent, which the window's loop calls
// once a frame. After RICOCHET_ALLOC_SKIP frames (default 120: the scene's first draws, its fade and hint)
// it counts RICOCHET_ALLOC_FRAMES frames (default 300) and writes to standard error the allocations of the
// thread that presents (the game's) and of all other threads, the CPU time those frames took (the game
// thread's and the whole process's: what drawing costs, the waits for the display not counted), and the call
// stacks of the game thread's allocations, most frequent first. Nothing here may allocate on the heap: the counters and the stack table
// are fixed arrays, and the report is written with write(2).
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

constexpr int kDepth = 24;   // frames kept per stack
constexpr int kSites = 512;  // distinct stacks kept

struct Site {
  void* frames[kDepth];
  int depth;
  long count;
};

Site sites[kSites];
int siteCount = 0;
long sitesDropped = 0;

std::atomic<bool> counting{false};
std::atomic<bool> reported{false};
pthread_t gameThread;
std::atomic<bool> gameKnown{false};
std::atomic<long> gameAllocations{0};
std::atomic<long> otherAllocations{0};
long frames = 0;
long skip = 120, measure = 300;
timespec threadCpuStart{}, processCpuStart{};
thread_local bool inside = false;  // initial-exec TLS in a preloaded library: no allocation to reach it

void say(const char* text) { (void)!write(2, text, std::strlen(text)); }

void record() {
  if (!counting.load(std::memory_order_relaxed)) return;
  if (!gameKnown.load(std::memory_order_relaxed) || !pthread_equal(pthread_self(), gameThread)) {
    otherAllocations.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  gameAllocations.fetch_add(1, std::memory_order_relaxed);
  if (inside) return;
  inside = true;
  void* stack[kDepth + 2];
  int n = backtrace(stack, kDepth + 2);
  // Skip this function and the allocator standing in.
  void** frames = stack + 2;
  int depth = n > 2 ? n - 2 : 0;
  int i = 0;
  for (; i < siteCount; ++i)
    if (sites[i].depth == depth && std::memcmp(sites[i].frames, frames, sizeof(void*) * depth) == 0) break;
  if (i < siteCount) {
    ++sites[i].count;
  } else if (siteCount < kSites) {
    Site& s = sites[siteCount++];
    std::memcpy(s.frames, frames, sizeof(void*) * depth);
    s.depth = depth;
    s.count = 1;
  } else {
    ++sitesDropped;
  }
  inside = false;
}

double msSince(clockid_t clock, const timespec& start) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec - start.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e6;
}

void report() {
  if (reported.exchange(true)) return;
  char line[256];
  std::snprintf(line, sizeof line, "ricochet alloc: cpu ms per frame: game-thread %.3f process %.3f\n",
                msSince(CLOCK_THREAD_CPUTIME_ID, threadCpuStart) / static_cast<double>(measure),
                msSince(CLOCK_PROCESS_CPUTIME_ID, processCpuStart) / static_cast<double>(measure));
  say(line);
  std::snprintf(line, sizeof line,
                "ricochet alloc: frames %ld game-thread %ld (%.2f per frame) other-threads %ld (%.2f per frame)\n",
                frames - skip, gameAllocations.load(),
                static_cast<double>(gameAllocations.load()) / static_cast<double>(measure), otherAllocations.load(),
                static_cast<double>(otherAllocations.load()) / static_cast<double>(measure));
  say(line);
  // Most frequent stacks first (a selection sort: the table is small and nothing may allocate).
  bool shown[kSites] = {};
  for (int k = 0; k < siteCount && k < 25; ++k) {
    int best = -1;
    for (int i = 0; i < siteCount; ++i)
      if (!shown[i] && (best < 0 || sites[i].count > sites[best].count)) best = i;
    shown[best] = true;
    std::snprintf(line, sizeof line, "ricochet alloc: site %d: %ld allocations (%.2f per frame)\n", k + 1,
                  sites[best].count, static_cast<double>(sites[best].count) / static_cast<double>(measure));
    say(line);
    inside = true;  // backtrace_symbols_fd writes without the heap, but keep its loader out of the count
    backtrace_symbols_fd(sites[best].frames, sites[best].depth, 2);
    inside = false;
  }
  if (sitesDropped) {
    std::snprintf(line, sizeof line, "ricochet alloc: %ld allocations from stacks past the table\n", sitesDropped);
    say(line);
  }
  say("ricochet alloc: done\n");
}

struct Setup {
  Setup() {
    if (const char* v = std::getenv("RICOCHET_ALLOC_SKIP")) skip = std::atol(v);
    if (const char* v = std::getenv("RICOCHET_ALLOC_FRAMES")) measure = std::atol(v);
    if (measure < 1) measure = 1;
    void* warm[4];
    backtrace(warm, 4);  // its first call loads the unwinder, which allocates: before counting starts
  }
} setup;

}  // namespace

extern "C" {

void* malloc(size_t n) {
  record();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  record();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  record();
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t align, size_t n) {
  record();
  return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
  record();
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
  record();
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}

// The frame: the window loop presents once a frame.
void SDL_RenderPresent(void* renderer) {
  using Present = void (*)(void*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (!gameKnown.load()) {
    gameThread = pthread_self();
    gameKnown.store(true);
  }
  if (real) real(renderer);
  ++frames;
  if (frames == skip) {
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &threadCpuStart);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &processCpuStart);
    counting.store(true);
  }
  if (frames == skip + measure) {
    counting.store(false);
    report();
  }
}
}
