/*
 * Replaces the global allocation operators with versions that count each request and then take the
 * memory from the C heap. Every operator new form goes through allocate or allocateAligned, which
 * bump the shared counter, call trace and then retry until they get memory or throw. The tracing
 * count, raised and lowered by AllocationTrace objects, and the environment switch together decide
 * whether trace prints a stack.
 */
#include "bench/CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so allocations made by other files' static constructors are already
// counted correctly.
std::atomic<int64_t> gCount{0};
// A count rather than a flag: with two overlapping scopes, ending one leaves 1 and tracing stays
// on.
std::atomic<int> gTracing{0};
thread_local bool tInTrace = false;

// The environment is read once, on the first call; changing the variable later has no effect.
bool traceWanted() {
  static const bool wanted = [] {
    const char* v = std::getenv("RICOCHET_ALLOC_BACKTRACE");
    return v && v[0] == '1';
  }();
  return wanted;
}

// The cheap tests come first, so the environment is not consulted until some trace scope is alive.
void trace() {
  // backtrace() may itself allocate the first time (it loads the unwinder): guard against recursion.
  if (tInTrace || gTracing.load(std::memory_order_relaxed) == 0 || !traceWanted()) return;
  tInTrace = true;
  void* frames[24];
  int n = backtrace(frames, 24);
  // Raw write and backtrace_symbols_fd send text straight to descriptor 2, with no heap-allocated
  // strings in between.
  static const char kHead[] = "--- allocation in a traced frame:\n";
  (void)!write(2, kHead, sizeof kHead - 1);
  backtrace_symbols_fd(frames, n, 2);
  tInTrace = false;
}

void* allocate(std::size_t size) {
  // Counted before the attempt, so a failed request counts too, while retries after a new-handler
  // do not count again.
  gCount.fetch_add(1, std::memory_order_relaxed);
  trace();
  // malloc(0) may return null, which would look like exhaustion here; operator new must return a
  // non-null pointer.
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    // The handler may free memory, install another handler or throw; the loop then tries again.
    handler();
  }
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  gCount.fetch_add(1, std::memory_order_relaxed);
  trace();
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment, as aligned_alloc expects: size 20 with alignment 32
  // gives 51 / 32 * 32 = 32, and 33 gives 64. Size 0 stays 0, hence the next line.
  std::size_t rounded = (size + a - 1) / a * a;
  if (rounded == 0) rounded = a;
  for (;;) {
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

namespace bench {
int64_t allocationCount() { return gCount.load(std::memory_order_relaxed); }
AllocationTrace::AllocationTrace() { gTracing.fetch_add(1); }
AllocationTrace::~AllocationTrace() { gTracing.fetch_sub(1); }
}  // namespace bench

// What the scenario runner's --timing looks for: with it linked, `run` counts allocations per frame.
extern "C" int64_t ricochet_allocation_count() { return bench::allocationCount(); }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The shared path reports failure by throwing, so the nothrow forms turn any exception, even one
// from the handler, into null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}

// free accepts memory from both malloc and aligned_alloc, so every delete form can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
