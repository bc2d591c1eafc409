#include "paint/engine/ImageEditorBrushCoverageGrid.h"

#include "support/ReplacedAllocation.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace nilt
