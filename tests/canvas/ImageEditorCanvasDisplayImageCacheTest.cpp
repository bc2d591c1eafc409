// A reduction of the composite refused memory gives no picture, and is not
// kept: once memory is back, the same call makes it. Memory is refused for
// real: the address space is capped, so the pool's mapped bitmaps fail.

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "support/AddressSpaceCap.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace nilt {
namespace {

// In the test's own process: each outcome its exit code.
[[noreturn]] void reduceUnderACapThenWithRoom()
{
    alarm(60);
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    // Freed, a large block goes back at once, whatever was freed before.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // Halved once, 64 MB: more than an allocator's arena holds in reserve,
    // and past what the cap leaves. In the screen's format, the halving is
    // all the level asks for.
    QImage source(8000, 8000, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::white);
    ImageEditorCanvasDisplayImageCache cache;
    rlimit uncapped{};
    if (getrlimit(RLIMIT_AS, &uncapped) != 0 || !test::capAddressSpace(std::size_t(4) << 20))
        std::_Exit(10);
    const bool refused = cache.image(source, 1).isNull();
    if (setrlimit(RLIMIT_AS, &uncapped) != 0)
        std::_Exit(11);
    if (!refused)
        std::_Exit(12);
    // Kept, the refused level was drawn at every later call: a clear
    // picture of a white composite.
    const QImage& made = cache.image(source, 1);
    if (made.isNull())
        std::_Exit(2);
    if (made.size() != QSize(4000, 4000) || made.pixel(2000, 2000) != QColor(Qt::white).rgba())
        std::_Exit(3);
    std::_Exit(0);
}

TEST(ImageEditorCanvasDisplayImageCache, AReductionRefusedMemoryIsNotKept)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(reduceUnderACapThenWithRoom(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
