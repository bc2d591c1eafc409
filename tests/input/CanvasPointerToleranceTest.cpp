/*
 * Checks the pointer tolerance, which stays four points on screen and is converted to canvas
 * pixels through the shown scale, and which stylus end counts as a pen.
 */
#include "input/ImageEditorCanvasPointerTolerance.h"
#include "paint/ImageEditorStylusProximity.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

namespace Tolerance = ImageEditorCanvasPointerTolerance;

TEST(CanvasPointerTolerance, FourPointsInCanvasPixelsAtTheShownScale)
{
    EXPECT_EQ(Tolerance::points(), 4.0);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Pixels are 4 divided by the scale: 4 / 0.5 = 8. Zero, negative and non-finite scales cannot
    // be divided by usefully and count as 1, giving 4.
    const struct {
        double scale;
        double pixels;
    } cases[] = {{2, 2}, {0.5, 8}, {1, 4}, {0, 4}, {-2, 4}, {nan, 4}, {infinity, 4}, {-infinity, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(Tolerance::canvasPixels(c.scale), c.pixels) << "scale " << c.scale;

    // 800 points showing a 400-pixel canvas; a canvas without width counts
    // as one pixel wide.
    EXPECT_EQ(Tolerance::onScreenScale(QRectF(10, 20, 800, 600), QSizeF(400, 300)), 2.0);
    EXPECT_EQ(Tolerance::onScreenScale(QRectF(0, 0, 3, 3), QSizeF(0, 10)), 3.0);
    // Widths below one pixel are raised to one as well: 3 / 1 = 3, where dividing by 0.5 would
    // give 6.
    EXPECT_EQ(Tolerance::onScreenScale(QRectF(0, 0, 3, 3), QSizeF(0.5, 10)), 3.0);
}

TEST(CanvasPointerTolerance, OnlyThePenEndIsAPen)
{
    EXPECT_TRUE(isPen(ImageEditorStylusProximity::pen));
    EXPECT_FALSE(isPen(ImageEditorStylusProximity::eraser));
    EXPECT_FALSE(isPen(ImageEditorStylusProximity::none));
}

} // namespace
} // namespace nilt
