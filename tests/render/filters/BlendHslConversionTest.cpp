#include "pixels/AdjustmentColorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

// The HSL conversion back to RGB (adjustments and the four HSL blend modes)
// wraps hues without the library call where it can; every bit must stay what
// the remainder gives.
TEST(HslConversion, TheHueWrapIsTheLibraryRemainder)
{
    const double ulp = std::numeric_limits<double>::epsilon();
    for (double t : {0.0, -0.0, 1.0, 2.0, -1.0, 1 - ulp / 2, 2 - ulp, -1 + ulp / 2, -ulp, 0.5, 1.5, -0.5, 5.5, -7.25,
                     1e300, -1e-300, std::numeric_limits<double>::quiet_NaN()}) {
        double expected = std::fmod(t, 1.0);
        if (expected < 0)
            expected += 1;
        const double got = AdjustmentColorMath::wrappedTurn(t);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(std::signbit(got), std::signbit(expected)) << t;
            EXPECT_EQ(got, expected) << t;
        }
    }
}

} // namespace
} // namespace nilt
