// The preset thumbnail: the tip's hardness, roundness and angle show.
#include "ui/panels/brush-presets/ImageEditorBrushPresetThumbnail.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

ImageEditorBrushPreset tip(double hardness, double roundness, double angle)
{
    ImageEditorBrushPreset preset;
    preset.hardness = hardness;
    preset.tipRoundness = roundness;
    preset.tipAngleDegrees = angle;
    return preset;
}

// Opaque white but for the gradient's rounding.
bool isWhite(QColor color)
{
    return color.alpha() >= 245 && color.red() >= 245 && color.green() >= 245 && color.blue() >= 245;
}

TEST(BrushPresetThumbnail, TipShapeAndSoftness)
{
    constexpr int size = 100;
    const QImage hard = brushPresetThumbnail(tip(1, 100, 0), size);
    ASSERT_EQ(hard.size(), QSize(size, size));
    EXPECT_TRUE(isWhite(hard.pixelColor(50, 50)));
    EXPECT_TRUE(isWhite(hard.pixelColor(50, 50 + 30))) << "a round tip is as high as wide";
    const QColor backdrop = hard.pixelColor(3, 50);
    EXPECT_NEAR(backdrop.alphaF(), 0.26, 0.01);
    EXPECT_EQ(backdrop.red(), 0);

    // Soft: opaque white at the centre, fading towards the rim.
    const QImage soft = brushPresetThumbnail(tip(0, 100, 0), size);
    EXPECT_TRUE(isWhite(soft.pixelColor(50, 50)));
    EXPECT_LT(soft.pixelColor(50 + 30, 50).lightness(), hard.pixelColor(50 + 30, 50).lightness());

    // A flat tip keeps 6 points of height; turned by 90 degrees it stands up.
    const QImage flat = brushPresetThumbnail(tip(1, 0, 0), size);
    EXPECT_TRUE(isWhite(flat.pixelColor(80, 50)));
    EXPECT_TRUE(isWhite(flat.pixelColor(50, 52)));
    EXPECT_EQ(flat.pixelColor(50, 20), backdrop);
    const QImage upright = brushPresetThumbnail(tip(1, 0, 90), size);
    EXPECT_TRUE(isWhite(upright.pixelColor(50, 20)));
    EXPECT_EQ(upright.pixelColor(80, 50), backdrop);
}

} // namespace
} // namespace nilt
