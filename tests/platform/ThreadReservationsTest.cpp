#include "platform/ThreadReservations.h"

#include <gtest/gtest.h>

#include <QSemaphore>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace nilt {
namespace {

long reservedKiB()
{
    long kib = -1;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmSize: %ld kB", &kib) == 1)
                break;
        std::fclose(status);
    }
    return kib;
}

// In a process of its own, the reservations made first as the editor makes
// them: sixteen threads that each allocate, as pool threads do, reserve
// their small stacks and at most the few arenas they share. With the C
// library's defaults each reserved an 8 MiB stack and an arena of 64 MiB.
[[noreturn]] void sixteenThreadsAfterTheReservations()
{
    ThreadReservations::reserveOnlyWhatThreadsUse();
    constexpr int threadCount = 16;
    const long before = reservedKiB();
    QSemaphore started;
    QSemaphore done;
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back([&] {
            void* volatile block = std::malloc(64);
            started.release();
            done.acquire();
            std::free(block);
        });
    started.acquire(threadCount);
    const long grown = reservedKiB() - before;
    done.release(threadCount);
    for (std::thread& thread : threads)
        thread.join();
    constexpr long stackKiB = 4 * 1024; // the 2 MiB stack, its guard and a little
    constexpr long arenasKiB = 8 * 64 * 1024; // the most arenas kept, 64 MiB each
    std::_Exit(before > 0 && grown < threadCount * stackKiB + arenasKiB ? 0 : 1);
}

TEST(ThreadReservations, ThreadsReserveTheirSmallStacksAndAFewSharedArenas)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(sixteenThreadsAfterTheReservations(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
