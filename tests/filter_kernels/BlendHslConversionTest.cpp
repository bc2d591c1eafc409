#include "pixels/AdjustmentColorMath.h"
#include "render/ImageEditorBlendModeMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace nilt {
namespace {

// The colour, saturation, hue and luminosity modes convert back to RGB with
// their own copy of the adjustments' conversion (without the library call for
// the wrap); every bit must stay the same.
TEST(BlendHslConversion, SameBitsAsTheAdjustmentsConversion)
{
    const double ulp = std::numeric_limits<double>::epsilon();
    for (double t : {0.0, -0.0, 1.0, 2.0, -1.0, 1 - ulp / 2, 2 - ulp, -1 + ulp / 2, -ulp, 0.5, 1.5, -0.5, 5.5, -7.25,
                     1e300, -1e-300, std::numeric_limits<double>::quiet_NaN()}) {
        double expected = std::fmod(t, 1.0);
        if (expected < 0)
            expected += 1;
        const double got = BlendFormula::wrappedTurn(t);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(std::signbit(got), std::signbit(expected)) << t;
        if (!std::isnan(expected))
            EXPECT_EQ(got, expected) << t;
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto same = [](double h, double s, double l) {
        const AdjustmentColorMath::Rgb a = AdjustmentColorMath::hslToRgb(h, s, l);
        const BlendRGB b = BlendFormula::rgb(h, s, l);
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    };
    for (int i = 0; i < 200000; ++i) {
        const double h = unit(random);
        const double s = unit(random) + 1e-9;
        const double l = unit(random);
        ASSERT_TRUE(same(h, s, l)) << h << " " << s << " " << l;
    }
    // The hues of whole-byte colours, the ones the compositor meets.
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 3) {
            for (int b = 0; b < 256; b += 7) {
                const BlendHSL c = BlendFormula::hsl({r / 255.0, g / 255.0, b / 255.0});
                if (c.saturation > 0)
                    ASSERT_TRUE(same(c.hue, c.saturation, 1 - c.lightness)) << r << " " << g << " " << b;
            }
        }
    }
}

} // namespace
} // namespace nilt
