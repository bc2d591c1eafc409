// Levels whose input black point meets or passes the white point: the span
// they stretch never reaches zero, so every pixel stays a number.
#include "render/ImageEditorAdjustmentKernels.h"

#include <QImage>
#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

// Opaque greys 0, 64, 128, 192 and 255 through the levels of `settings`.
std::vector<int> leveledGreys(const ImageEditorAdjustmentSettings& settings)
{
    QImage image(5, 1, QImage::Format_RGBA8888_Premultiplied);
    const int greys[] = {0, 64, 128, 192, 255};
    for (int x = 0; x < 5; ++x)
        image.setPixel(x, 0, qRgba(greys[x], greys[x], greys[x], 255));
    const auto result = applyAdjustment(PlatformImage(image), ImageEditorAdjustment::levels, settings, 1);
    std::vector<int> out;
    if (!result)
        return out;
    for (int x = 0; x < 5; ++x)
        out.push_back(qRed(result->bitmap.pixel(x, 0)));
    return out;
}

TEST(LevelsRange, InvertedOrEqualInputPointsGiveAStepNotADivisionByZero)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double black;
        double white;
        std::vector<int> expected;
    } cases[] = {
        // The white point lands 0.01 above the black point: a steep ramp
        // there (128 is 0.502, a fifth of the way up it).
        {"equal at 0.5", 0.5, 0.5, {0, 0, 50, 255, 255}},
        {"black above white", 0.6, 0.2, {0, 0, 0, 255, 255}},
        {"black past the top", 1.5, 0.1, {0, 0, 0, 0, 255}},
        {"both NaN", nan, nan, {0, 64, 128, 192, 255}},
    };
    for (const auto& c : cases) {
        ImageEditorAdjustmentSettings settings;
        settings.levelsBlackPoint = c.black;
        settings.levelsWhitePoint = c.white;
        EXPECT_EQ(leveledGreys(settings), c.expected) << c.name;
        // The same on one colour channel alone.
        ImageEditorAdjustmentSettings red;
        red.levelsRedBlackPoint = c.black;
        red.levelsRedWhitePoint = c.white;
        EXPECT_EQ(leveledGreys(red), c.expected) << c.name << " (red)";
    }
}

} // namespace
} // namespace nilt
