#pragma once
// CountingAllocator: the bench program replaces the global operator new and delete (CountingAllocator.cpp) so
// that a benchmark can count the heap allocations a piece of code makes. Only the bench program links it; the
// game and the tests use the ordinary allocator.
//
// Counting is always on and costs one relaxed atomic increment per allocation. With the environment variable
// RICOCHET_ALLOC_BACKTRACE=1, every allocation made while a `AllocationTrace` is alive prints its call stack to
// stderr: that is how a stray allocation in a frame is found.
#include <cstdint>

namespace bench {

// Heap allocations (every operator new and new[], any alignment) made by this process so far.
int64_t allocationCount();

// While one is alive (on any thread), allocations print their stack when RICOCHET_ALLOC_BACKTRACE=1.
class AllocationTrace {
public:
  AllocationTrace();
  ~AllocationTrace();
  AllocationTrace(const AllocationTrace&) = delete;
  AllocationTrace& operator=(const AllocationTrace&) = delete;
};

}  // namespace bench
