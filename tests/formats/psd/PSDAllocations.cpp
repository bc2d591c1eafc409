/*
 * Supplies the beforeAllocation hook, through which the two guard classes record the largest
 * request or make a chosen one throw. The guards only reset and switch atomics at file level, so
 * two live guards of one kind would disturb each other.
 */
#include "PSDAllocations.h"

#include "support/ReplacedAllocation.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<bool> psdTracksLargest{false};
std::atomic<std::size_t> psdLargest{0};

std::atomic<bool> psdFailureArmed{false};
std::atomic<long> psdAllocations{0};
std::atomic<long> psdFailingAllocation{0};

// Only allocations our own code makes are counted and failed (see
// allocationIsOurs).
void psdWatch(std::size_t size, const void* caller)
{
    if (psdTracksLargest.load(std::memory_order_relaxed)) {
        std::size_t largest = psdLargest.load(std::memory_order_relaxed);
        // A failed exchange reloads largest, so the loop ends once another thread has stored a
        // bigger size.
        while (size > largest && !psdLargest.compare_exchange_weak(largest, size)) {}
    }
    // The order matters: only our own allocations, while armed, advance the count. fetch_add
    // returns the old value, so the first is number 1 and 0 never matches.
    if (psdFailureArmed.load(std::memory_order_relaxed) && nilt::test::allocationIsOurs(caller)
        && psdAllocations.fetch_add(1, std::memory_order_relaxed) + 1
               == psdFailingAllocation.load(std::memory_order_relaxed))
        throw std::bad_alloc();
}

} // namespace

void nilt::test::beforeAllocation(std::size_t size, const void* caller) { psdWatch(size, caller); }

namespace nilt::test::psd {

LargestAllocation::LargestAllocation()
{
    psdLargest = 0;
    psdTracksLargest = true;
}

LargestAllocation::~LargestAllocation() { psdTracksLargest = false; }

std::size_t LargestAllocation::bytes() { return psdLargest.load(); }

FailingAllocation::FailingAllocation(long failing)
{
    psdAllocations = 0;
    psdFailingAllocation = failing;
    psdFailureArmed = true;
}

FailingAllocation::~FailingAllocation() { psdFailureArmed = false; }

long FailingAllocation::counted() { return psdAllocations.load(); }

} // namespace nilt::test::psd
