/*
 * Checks the readout texts made from histogram numbers and colours: how they round, and what they
 * show for NaN, infinity or a pixel count of zero or less. Expected histogram texts go through
 * L10n::format with the same keys, so they follow the string table, while the colour text is
 * compared literally.
 */
#include "editor/ImageEditorReadoutTexts.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(ReadoutTexts, HistogramTextsRoundHalfAwayFromZero)
{
    ImageEditorHistogramSummary summary;
    // 12.5 is an exact tie in binary: rounding halves to even would give 12, not 13.
    summary.averageRed = 12.5;
    summary.averageGreen = 200.49;
    summary.averageBlue = 0;
    summary.averageLuminance = 127.5;
    EXPECT_EQ(averageText(summary), L10n::format(QStringLiteral("imageEditor.histogram.average"), 13, 200, 0));
    EXPECT_EQ(luminanceText(summary), L10n::format(QStringLiteral("imageEditor.histogram.luminance"), 128));
    // The English table shows the numbers as written.
    EXPECT_TRUE(averageText(summary).contains(QStringLiteral("13")));

    // A NaN average reads as 0 and leaves the other two numbers alone.
    summary.averageRed = nan;
    EXPECT_EQ(averageText(summary), L10n::format(QStringLiteral("imageEditor.histogram.average"), 0, 200, 0));
}

TEST(ReadoutTexts, ClippingIsInWholePercentAndZeroWithoutCountedPixels)
{
    struct Case {
        qint64 pixelCount, shadows, highlights;
        qint64 shadowPercent, highlightPercent;
    };
    // In the second row 5 of 1000 is 0.5 %, shown as 1, and 994 is 99.4 %, shown as 99.
    const Case cases[] = {
        {1000, 4, 995, 0, 100}, // 0.4 % and 99.5 %: halves go up
        {1000, 5, 994, 1, 99},
        {0, 3, 3, 0, 0},
        {-1, 3, 3, 0, 0},
    };
    for (const Case& c : cases) {
        ImageEditorHistogramSummary summary;
        summary.pixelCount = c.pixelCount;
        summary.clippedShadowPixels = c.shadows;
        summary.clippedHighlightPixels = c.highlights;
        EXPECT_EQ(clippingText(summary),
                  L10n::format(QStringLiteral("imageEditor.histogram.clipping"), c.shadowPercent, c.highlightPercent))
            << c.pixelCount << " " << c.shadows << " " << c.highlights;
    }
}

TEST(ReadoutTexts, RgbComponentsAreEightBitValuesWithoutAlpha)
{
    struct Case {
        RGBAColor color;
        const char* text;
    };
    // Each component is scaled by 255 and rounded: 0.5 gives 127.5, so 128, and -0.1 gives -25.5,
    // so -26. The second colour's alpha of 0 changes nothing.
    const Case cases[] = {
        {{1, 0.5, 0, 1}, "R 255  G 128  B 0"},
        {{0.2, 0.4, 0.6, 0}, "R 51  G 102  B 153"},
        {{1.2, -0.1, 0.001, 1}, "R 306  G -26  B 0"}, // extended range is shown, not clamped
        {{nan, 0, std::numeric_limits<double>::infinity(), 1}, "R 0  G 0  B 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rgbComponentsText(c.color).toStdString(), c.text);
}

} // namespace
} // namespace nilt
