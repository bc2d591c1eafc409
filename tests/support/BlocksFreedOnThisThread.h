#pragma once

// Counts every heap block above 256 KiB freed on one thread, whoever made
// it (Qt's own images and copies included): the test executable's own
// `free` stands in for the C library's for every caller in the process (Qt's
// libraries call it through their tables) and hands each block on to it.
// The C library gives a block that large straight back to the system, and
// on the window's thread the unmap waits on the process's memory lock while
// workers fault fresh pages in. Include it in exactly one source of the
// executable. Under AddressSanitizer, whose runtime has a `free` of its
// own, nothing is counted.

#include "platform/LargeImageBuffer.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define NILT_TEST_COUNTS_FREED_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NILT_TEST_COUNTS_FREED_BLOCKS 0
#endif
#endif
#ifndef NILT_TEST_COUNTS_FREED_BLOCKS
#define NILT_TEST_COUNTS_FREED_BLOCKS 1
#endif

namespace nilt::test {

inline std::atomic<std::int64_t> largeBlocksFreedOnCountedThread{0};
// The executable's own: read without a call or an allocation, even as a
// thread ends.
inline thread_local bool isThreadCountingFrees = false;

// From now on, the blocks this thread frees are counted.
inline void countBlocksFreedOnThisThread() { isThreadCountingFrees = true; }

// While one lives, what this thread frees is not counted: for a test's own
// blocks (a grab of the window to have it paint).
class BlocksFreedUncounted {
public:
    BlocksFreedUncounted() : was_(std::exchange(isThreadCountingFrees, false)) {}
    ~BlocksFreedUncounted() { isThreadCountingFrees = was_; }
    BlocksFreedUncounted(const BlocksFreedUncounted&) = delete;
    BlocksFreedUncounted& operator=(const BlocksFreedUncounted&) = delete;

private:
    bool was_;
};

// Blocks above 256 KiB the counting thread freed so far.
[[nodiscard]] inline std::int64_t largeBlocksFreedOnThisThread() { return largeBlocksFreedOnCountedThread.load(); }

} // namespace nilt::test

#if NILT_TEST_COUNTS_FREED_BLOCKS
extern "C" void __libc_free(void* block);

extern "C" void free(void* block)
{
    if (block && nilt::test::isThreadCountingFrees && malloc_usable_size(block) > nilt::largeBufferFreedApartBytes)
        nilt::test::largeBlocksFreedOnCountedThread.fetch_add(1, std::memory_order_relaxed);
    __libc_free(block);
}
#endif
