#pragma once
// The allocations of a test on its own thread: while a TAllocationWatch
// lives, the largest block asked for and the bytes of all of them. The
// header replaces the program's operator new and delete: one source of a
// test program includes it.
#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
thread_local bool WatchAllocations = false;
thread_local std::size_t LargestAllocation = 0;
thread_local std::size_t AllocatedBytes = 0;
} // namespace

// The replacements pair malloc with free by design; GCC cannot see that
// through the inlined operators and would warn of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n)
{
    if (WatchAllocations) {
        LargestAllocation = std::max(LargestAllocation, n);
        AllocatedBytes += n;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The non-throwing form too, which the standard library's temporary buffers
// use: a sanitizer build would otherwise pair its own allocation with the
// free() below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    if (WatchAllocations) {
        LargestAllocation = std::max(LargestAllocation, n);
        AllocatedBytes += n;
    }
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

/// The allocations made while the watch lives (on this thread), read from
/// LargestAllocation and AllocatedBytes.
struct TAllocationWatch
{
    TAllocationWatch()
    {
        LargestAllocation = 0;
        AllocatedBytes = 0;
        WatchAllocations = true;
    }
    ~TAllocationWatch() { WatchAllocations = false; }
    TAllocationWatch(const TAllocationWatch&) = delete;
    TAllocationWatch& operator=(const TAllocationWatch&) = delete;
};

} // namespace
