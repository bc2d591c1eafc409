#include "paint/engine/ImageEditorBrushCoverageGrid.h"

#include "platform/MemoryHeadroom.h"
#include "platform/WorkerPriority.h"
#include "support/AddressSpaceCap.h"
#include "support/ReplacedAllocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <latch>
#include <new>
#include <thread>

namespace {
thread_local bool refusingOurAllocations = false;
}

void nilt::test::beforeAllocation(std::size_t, const void* caller)
{
    if (refusingOurAllocations && nilt::test::allocationIsOurs(caller))
        throw std::bad_alloc();
}

namespace nilt {
namespace {

// A stroke that ran memory short ends with its grid, whose tiles go back to
// this thread's pool: the pool's growth refused there frees them instead of
// ending the program. A thread of its own starts with an empty pool, so the
// first tile kept must grow it.
TEST(BrushCoverageGrid, EndsWhenItsTilesFindNoRoomInThePool)
{
    std::thread([] {
        {
            ImageEditorBrushCoverageGrid grid(100, 70);
            for (int ty = 0; ty < grid.tileRows(); ++ty)
                for (int tx = 0; tx < grid.tileColumns(); ++tx)
                    grid.tile(tx, ty)[0] = 0.5;
            refusingOurAllocations = true;
        }
        refusingOurAllocations = false;
        ImageEditorBrushCoverageGrid next(100, 70);
        EXPECT_EQ(next.tile(1, 1)[0], 0.0);
        EXPECT_EQ(next.value(40, 40), 0.0);
    }).join();
}

// Whether the grid's first `tiles` tiles could be made on this thread.
bool makesTiles(int tiles)
{
    try {
        ImageEditorBrushCoverageGrid grid(tiles * ImageEditorBrushCoverageGrid::tileSize,
                                          ImageEditorBrushCoverageGrid::tileSize);
        for (int tx = 0; tx < tiles; ++tx)
            grid.tile(tx, 0)[0] = 1;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// In a process of its own, capped at what it holds and less than the
// window's share more: a stroke's tiles laid on a worker are refused
// though they would fit, and the same tiles on the window's thread are
// made. The worker is made before the cap, which leaves no room for its
// stack.
[[noreturn]] void tilesMadeShortOfTheWindowsShare()
{
    std::latch capped(1);
    bool workerMade = true;
    std::thread worker(WorkerPriority::lowering([&] {
        capped.wait();
        workerMade = makesTiles(64);
    }));
    if (!test::capAddressSpace(MemoryHeadroom::windowsShareBytes / 3)) {
        capped.count_down();
        worker.join();
        std::_Exit(2);
    }
    capped.count_down();
    worker.join();
    std::_Exit(workerMade ? 3 : makesTiles(64) ? 0 : 4);
}

TEST(BrushCoverageGrid, AWorkersTilesLeaveTheWindowItsShare)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(tilesMadeShortOfTheWindowsShare(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
