#include "platform/RowBandHelpers.h"
#include "platform/VectorRegisters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace nilt {
namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// Returns with them in use, as an AVX form that forgets to clear them does
// (the compiler clears them after its own AVX code, not after this).
void leaveUpperHalvesInUse() { asm volatile("vcmpeqps %%ymm8, %%ymm8, %%ymm8" ::: "xmm8"); }
#else
void leaveUpperHalvesInUse() {}
#endif

TEST(VectorRegisters, ClearingLeavesNoUpperHalfInUse)
{
    if (!upperVectorHalvesInUse())
        GTEST_SKIP() << "this processor does not tell";
    leaveUpperHalvesInUse();
    ASSERT_EQ(upperVectorHalvesInUse(), true);
    clearUpperVectorHalves();
    EXPECT_EQ(upperVectorHalvesInUse(), false);
}

// Rows and items start with them clear on every thread, the calling one too,
// whatever the caller or the band before left.
TEST(VectorRegisters, RowsAndItemsStartWithTheUpperHalvesClear)
{
    if (!upperVectorHalvesInUse())
        GTEST_SKIP() << "this processor does not tell";
    std::atomic<int> inUse = 0;
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const auto work = [&] {
            inUse += upperVectorHalvesInUse().value_or(false) ? 1 : 0;
            leaveUpperHalvesInUse();
        };
        leaveUpperHalvesInUse();
        RowBandHelpers::shared().run(threads, 64, 1, [&](int, int) { work(); });
        leaveUpperHalvesInUse();
        RowBandHelpers::shared().runEach(threads, 16, [&](int) { work(); });
        EXPECT_EQ(inUse.load(), 0);
    }
}

} // namespace
} // namespace nilt
