// The value texts of the advanced controls: rounding half away from zero,
// levels of 255, whole pixels, and values that are not numbers.
#include "platform/L10n.h"
#include "workspace/ImageEditorLayerAdvancedControlsTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

namespace Texts = ImageEditorLayerAdvancedControlsTexts;

TEST(LayerAdvancedControlsTexts, RoundsEachValueKindHalfAwayFromZero)
{
    // An empty optional stands for a value that has no whole-number form.
    struct Case {
        double value;
        std::optional<std::int64_t> percent;
        std::optional<std::int64_t> levels;
        std::optional<std::int64_t> pixels;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 0.125 gives 12.5 percent, shown as 13, and 31.875 levels, shown as 32, but 0 whole pixels.
    // 12.5 gives 3187.5 levels, which become 3188, so values above 1 are not cut off at 255. 1e300
    // is finite, yet far outside a 64-bit integer, and is treated like NaN and the infinities.
    const Case cases[] = {
        {0.125, 13, 32, 0}, {0.994, 99, 253, 1}, {0.2, 20, 51, 0},       {0.502, 50, 128, 1},
        {0.5, 50, 128, 1},  {1, 100, 255, 1},    {12.5, 1250, 3188, 13}, {0, 0, 0, 0},
        {nan, {}, {}, {}},  {inf, {}, {}, {}},   {-inf, {}, {}, {}},     {1e300, {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Texts::percent(c.value), c.percent) << c.value;
        EXPECT_EQ(Texts::levels(c.value), c.levels) << c.value;
        EXPECT_EQ(Texts::wholePixels(c.value), c.pixels) << c.value;
    }
}

TEST(LayerAdvancedControlsTexts, ShowsPercentPixelsAndRangesOrADash)
{
    EXPECT_EQ(Texts::percentText(0.125), QStringLiteral("13%"));
    EXPECT_EQ(Texts::featherText(12.5), QStringLiteral("13 px"));
    EXPECT_EQ(Texts::featherText(80), QStringLiteral("80 px"));
    // The bounds are shown as levels: 0.2 × 255 is 51 and 1 is 255. They are passed as 64-bit
    // integers to match what the format call is given elsewhere.
    EXPECT_EQ(Texts::rangeText(QStringLiteral("imageEditor.option.blendIfSourceRange"), 0.2, 1),
              L10n::format(QStringLiteral("imageEditor.option.blendIfSourceRange"), qint64(51), qint64(255)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Texts::percentText(nan), QStringLiteral("\u2013"));
    // One bound that is not a number turns the whole range into a dash, although the other bound,
    // 0, could be shown.
    EXPECT_EQ(Texts::rangeText(QStringLiteral("imageEditor.option.blendIfSourceRange"), 0, nan),
              QStringLiteral("\u2013"));
}

} // namespace
} // namespace nilt
