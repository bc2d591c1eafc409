#include "platform/RowBandHelpers.h"
#include "platform/VectorRegisters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#endif

namespace nilt {
namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// Whether the upper halves are in use on this thread, where the processor
// tells (XINUSE's AVX bit, from XGETBV with ECX = 1).
std::optional<bool> upperHalvesInUse()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xd, 1, &eax, &ebx, &ecx, &edx) || !(eax & (1u << 2)))
        return std::nullopt;
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & (1u << 2)) != 0;
}

// Returns with them in use, as an AVX form that forgets to clear them does
// (the compiler clears them after its own AVX code, not after this).
void leaveUpperHalvesInUse() { asm volatile("vcmpeqps %%ymm8, %%ymm8, %%ymm8" ::: "xmm8"); }
#else
std::optional<bool> upperHalvesInUse() { return std::nullopt; }
void leaveUpperHalvesInUse() {}
#endif

TEST(VectorRegisters, ClearingLeavesNoUpperHalfInUse)
{
    if (!upperHalvesInUse())
        GTEST_SKIP() << "this processor does not tell";
    leaveUpperHalvesInUse();
    ASSERT_EQ(upperHalvesInUse(), true);
    clearUpperVectorHalves();
    EXPECT_EQ(upperHalvesInUse(), false);
}

// Rows and items start with them clear on every thread, the calling one too,
// whatever the caller or the band before left.
TEST(VectorRegisters, RowsAndItemsStartWithTheUpperHalvesClear)
{
    if (!upperHalvesInUse())
        GTEST_SKIP() << "this processor does not tell";
    std::atomic<int> inUse = 0;
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const auto work = [&] {
            inUse += upperHalvesInUse().value_or(false) ? 1 : 0;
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
