#pragma once

// Replaces the global new and delete of a benchmark executable to count heap allocations, so
// that the figures show what a warm frame allocates. Include it in exactly one source file of
// the executable (each benchmark is one file).

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> gAllocations{0};
// The allocations of the calling thread alone: a software GPU driver allocates in threads of
// its own while the measured thread runs.
inline thread_local long tAllocations = 0;

// GCC cannot tell that the replaced new and delete below belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
