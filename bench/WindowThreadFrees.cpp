#include "WindowThreadFrees.h"

#include "platform/LargeImageBuffer.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>

extern "C" void __libc_free(void* block);

namespace nilt::bench {
namespace {

std::atomic<bool> counting{false};
std::atomic<std::int64_t> blocksFreed{0};
std::atomic<std::int64_t> bytesFreed{0};
// The executable's own: read without a call or an allocation, even as a
// thread ends.
thread_local bool isCountedThread = false;

} // namespace

void countFreesOnThisThread() { isCountedThread = true; }
void startCounting() { counting.store(true, std::memory_order_relaxed); }
void stopCounting() { counting.store(false, std::memory_order_relaxed); }

WindowThreadFrees windowThreadFrees() { return {blocksFreed.load(), bytesFreed.load()}; }

} // namespace nilt::bench

// Stands in for the C library's for every caller in the process (Qt's
// libraries call it through their tables), a load and a branch when off.
extern "C" void free(void* block)
{
    using namespace nilt::bench;
    if (block && isCountedThread && counting.load(std::memory_order_relaxed)) {
        const std::size_t bytes = malloc_usable_size(block);
        if (bytes > nilt::largeBufferFreedApartBytes) {
            blocksFreed.fetch_add(1, std::memory_order_relaxed);
            bytesFreed.fetch_add(std::int64_t(bytes), std::memory_order_relaxed);
        }
    }
    __libc_free(block);
}
