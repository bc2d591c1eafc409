#include "platform/PoolThreads.h"
#include "support/AddressSpaceCap.h"

#include <QImage>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdlib>

#include <pthread.h>
#include <unistd.h>

namespace nilt {
namespace {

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
    if (!test::capAddressSpaceBelowAThread(6 * 1024 * 1024)) // the 4 MB result and a little
        std::_Exit(4);
    const QImage scaled = source.scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::_Exit(!scaled.isNull() && scaled.pixel(512, 512) == 0xff336699u ? 0 : 5);
}

// Without it, the pool would make the parts' threads now, fail, and count
// them busy for ever: the scale would never return.
TEST(PoolThreads, QtsImageWorkFinishesWhenNoThreadCanBeMadeAnyMore)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(smoothScaleWithNoThreadToSpare(), testing::ExitedWithCode(0), "");
}

// In a process of its own, capped before the pool's threads are made so
// that only one fits: that thread serves every task, and a smooth scale
// spread over the whole pool finishes instead of waiting for the threads the
// pool would try to make again, and could not (the alarm ends a hang).
[[noreturn]] void smoothScaleWithOneOfThePoolsThreads()
{
    alarm(60);
    // Stacks larger than the scale's result, so that the cap below leaves
    // room for one thread however the result's room is used first.
    if (!test::makeThreadsReserveStacksOf(std::size_t(8) << 20))
        std::_Exit(2);
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int wanted = pool.maxThreadCount();
    QImage source(2048, 2048, QImage::Format_ARGB32_Premultiplied);
    source.fill(0xff336699u);
    pthread_attr_t attributes;
    std::size_t stack = 0;
    if (pthread_getattr_default_np(&attributes) != 0 || pthread_attr_getstacksize(&attributes, &stack) != 0)
        std::_Exit(3);
    pthread_attr_destroy(&attributes);
    // The 4 MB result and one stack and a half.
    if (wanted < 2 || !test::capAddressSpace(rlim_t(4 << 20) + stack * 3 / 2))
        std::_Exit(4);
    if (startEveryPoolThreadNow(pool) != 1)
        std::_Exit(5);
    const QImage scaled = source.scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::_Exit(!scaled.isNull() && scaled.pixel(512, 512) == 0xff336699u ? 0 : 6);
}

TEST(PoolThreads, ThreadsThatCouldNotBeMadeAtTheStartAreNotAskedForAgain)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(smoothScaleWithOneOfThePoolsThreads(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
