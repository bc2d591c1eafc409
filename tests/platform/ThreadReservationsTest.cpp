#include "platform/ThreadReservations.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThreadPool>

#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

// A sanitizer runtime brings its own malloc, whose thresholds these are not.
#if defined(__SANITIZE_ADDRESS__)
#define NILT_TEST_HEAP_IS_THE_C_LIBRARYS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NILT_TEST_HEAP_IS_THE_C_LIBRARYS 0
#endif
#endif
#ifndef NILT_TEST_HEAP_IS_THE_C_LIBRARYS
#define NILT_TEST_HEAP_IS_THE_C_LIBRARYS 1
#endif

namespace nilt {
namespace {

std::size_t stackOfThisThread()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    std::size_t bytes = 0;
    pthread_attr_getstacksize(&attributes, &bytes);
    pthread_attr_destroy(&attributes);
    return bytes;
}

// The arenas the C library holds, as its own report counts them: one
// `<heap nr=` element for each.
int arenasInUse()
{
    char* text = nullptr;
    std::size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    if (!report)
        return -1;
    malloc_info(0, report);
    std::fclose(report);
    int count = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at)
        ++count;
    std::free(text);
    return count;
}

// In a process of its own, the reservations made first as the editor makes
// them: sixteen threads that each allocate as pool threads do, some of a Qt
// pool and some plain, all get the small stack and share the few arenas.
// With the C library's defaults each had an 8 MiB stack, and the threads
// took an arena of 64 MiB each up to eight times the processors.
[[noreturn]] void sixteenThreadsAfterTheReservations()
{
    ThreadReservations::reserveOnlyWhatThreadsUse();
    constexpr int threadCount = 16;
    QSemaphore started;
    QSemaphore done;
    std::atomic<int> smallStacks = 0;
    const auto work = [&] {
        void* volatile block = std::malloc(64);
        if (stackOfThisThread() == ThreadReservations::threadStackBytes)
            ++smallStacks;
        started.release();
        done.acquire();
        std::free(block);
    };
    QThreadPool pool;
    pool.setMaxThreadCount(threadCount / 2);
    for (int i = 0; i < threadCount / 2; ++i)
        pool.start(work);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount / 2; ++i)
        threads.emplace_back(work);
    started.acquire(threadCount);
    const int arenas = arenasInUse();
    done.release(threadCount);
    for (std::thread& thread : threads)
        thread.join();
    pool.waitForDone();
    std::fprintf(stderr, "%d of %d threads had the small stack; %d arenas\n", smallStacks.load(), threadCount, arenas);
    std::_Exit(smallStacks == threadCount && arenas >= 1 && arenas <= ThreadReservations::arenaCount() ? 0 : 1);
}

// In a process of its own: after a large mapped block is freed, a block of
// a few megabytes is still mapped apart and one under a megabyte still comes
// from the heap. With the C library's moving thresholds the free raised the
// first to its size, and the next blocks of a few megabytes stayed in the
// heap.
[[noreturn]] void blocksAfterALargeFree()
{
    ThreadReservations::reserveOnlyWhatThreadsUse();
    const auto mappedAfter = [](std::size_t bytes) {
        const std::size_t before = mallinfo2().hblks;
        void* volatile block = std::malloc(bytes);
        const std::size_t after = mallinfo2().hblks;
        std::free(block);
        return after > before;
    };
    void* volatile large = std::malloc(std::size_t(16) << 20);
    std::free(large);
    const bool small = mappedAfter(std::size_t(512) << 10);
    const bool few = mappedAfter(std::size_t(3) << 20);
    std::fprintf(stderr, "512 KB mapped: %d; 3 MB mapped: %d\n", int(small), int(few));
    std::_Exit(!small && few ? 0 : 1);
}

TEST(ThreadReservations, BlocksAreMappedApartFromAMegabyteWhateverWasFreedBefore)
{
    if (!NILT_TEST_HEAP_IS_THE_C_LIBRARYS)
        GTEST_SKIP() << "a sanitizer's runtime brings its own malloc";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(blocksAfterALargeFree(), testing::ExitedWithCode(0), "");
}

TEST(ThreadReservations, OneArenaForEachProcessorTwoAtLeastAndSixteenAtMost)
{
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 2}, {5, 5}, {8, 8}, {15, 15}, {16, 16}, {64, 16}};
    for (const auto& [processors, arenas] : cases)
        EXPECT_EQ(ThreadReservations::arenaCountFor(processors), arenas) << processors << " processors";
}

TEST(ThreadReservations, ThreadsReserveTheirSmallStacksAndAFewSharedArenas)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(sixteenThreadsAfterTheReservations(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
