#include "platform/PoolThreads.h"

#include <QImage>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace nilt {
namespace {

// The address space this process holds now, from /proc.
rlim_t addressSpaceInUse()
{
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

// In a process of its own: the pool's threads started, then the address
// space capped so that no thread stack more fits, then a smooth scale large
// enough that Qt spreads it over the global pool and waits for every part.
[[noreturn]] void smoothScaleWithNoThreadToSpare()
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    if (startEveryPoolThreadNow(pool) != pool.maxThreadCount())
        std::_Exit(3);
    QImage source(2048, 2048, QImage::Format_ARGB32_Premultiplied);
    source.fill(0xff336699u);
    const rlim_t limit = addressSpaceInUse() + 6 * 1024 * 1024; // the 4 MB result and a little
    const rlimit capped{limit, limit};
    if (setrlimit(RLIMIT_AS, &capped) != 0)
        std::_Exit(4);
    try {
        std::thread([] {}).join();
        std::_Exit(5); // the cap does not stop threads here: nothing is shown
    } catch (const std::system_error&) {
    }
    const QImage scaled = source.scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::fputs(scaled.pixel(512, 512) == 0xff336699u ? "scaled\n" : "wrong pixels\n", stderr);
    std::_Exit(scaled.isNull() ? 6 : 0);
}

// Without it, the pool would make the parts' threads now, fail, and count
// them busy for ever: the scale would never return.
TEST(PoolThreads, QtsImageWorkFinishesWhenNoThreadCanBeMadeAnyMore)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(smoothScaleWithNoThreadToSpare(), testing::ExitedWithCode(0), "scaled");
}

} // namespace
} // namespace nilt
