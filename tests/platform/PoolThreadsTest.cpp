#include "platform/PoolThreads.h"
#include "support/AddressSpaceCap.h"

#include <QImage>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdlib>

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

} // namespace
} // namespace nilt
