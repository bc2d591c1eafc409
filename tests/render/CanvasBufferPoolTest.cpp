// The pool of large working bitmaps: what it no longer keeps goes back to the
// system off the thread that let go of it.

#include "render/CanvasBufferPool.h"

#include "support/AddressSpaceCap.h"
#include "support/EventLoopSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace nilt {
namespace {

TEST(CanvasBufferPool, BlocksItNoLongerKeepsAreFreedOffTheThreadThatLetThemGo)
{
    const std::int64_t before = CanvasBufferPool::blocksFreedApart();
    // More canvases than the pool keeps spare: those past its count are
    // handed back as the last of them goes.
    constexpr int canvases = 7;
    std::vector<QImage> held;
    for (int i = 0; i < canvases; ++i) {
        std::optional<QImage> bitmap = CanvasBufferPool::uninitializedBitmap(QSize(2048, 2048));
        ASSERT_TRUE(bitmap);
        held.push_back(*bitmap);
    }
    held.clear();
    EXPECT_TRUE(test::waitUntil([&] { return CanvasBufferPool::blocksFreedApart() >= before + 3; }))
        << CanvasBufferPool::blocksFreedApart() - before;

    // A canvas asked for again still comes from what the pool kept.
    const std::optional<QImage> again = CanvasBufferPool::clearedBitmap(QSize(2048, 2048));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixel(2047, 2047), 0u);
}

// Spares are kept by the bytes they hold as well as by their count: a few
// 4096 x 4096 canvases, but of a photo's canvas past that only the one the
// next composite takes, never a gigabyte resident for a single picture.
TEST(CanvasBufferPool, OfCanvasesAPhotosSizeItKeepsOneSpare)
{
    const QSize photo(6000, 6000);
    const std::int64_t canvasBytes = std::int64_t(photo.width()) * photo.height() * 4;
    std::vector<QImage> held;
    for (int i = 0; i < 3; ++i) {
        std::optional<QImage> bitmap = CanvasBufferPool::uninitializedBitmap(photo);
        ASSERT_TRUE(bitmap);
        held.push_back(*bitmap);
    }
    held.clear();
    EXPECT_GE(CanvasBufferPool::spareBytes(), canvasBytes) << "the last one is kept for the next";
    EXPECT_LE(CanvasBufferPool::spareBytes(), canvasBytes + (std::int64_t(64) << 20));
    const std::optional<QImage> again = CanvasBufferPool::uninitializedBitmap(photo);
    ASSERT_TRUE(again);
    EXPECT_LT(CanvasBufferPool::spareBytes(), canvasBytes) << "the next composite takes the spare";
}

// In a process of its own where no thread can be made any more: letting go
// of the pool's blocks, which hands them to the letting-go thread, neither
// throws out of an image's cleanup nor waits for a thread that never comes.
[[noreturn]] void letGoOfCanvasesWithNoThreadToSpare()
{
    std::vector<QImage> held;
    for (int i = 0; i < 7; ++i) {
        std::optional<QImage> bitmap = CanvasBufferPool::uninitializedBitmap(QSize(2048, 2048));
        if (!bitmap)
            std::_Exit(3);
        held.push_back(*bitmap);
    }
    if (!test::capAddressSpaceBelowAThread(4 * 1024 * 1024))
        std::_Exit(4);
    held.clear();
    std::_Exit(0);
}

TEST(CanvasBufferPool, WithNoThreadToBeHadBlocksAreLetGoOfWithoutAThrow)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(letGoOfCanvasesWithNoThreadToSpare(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
