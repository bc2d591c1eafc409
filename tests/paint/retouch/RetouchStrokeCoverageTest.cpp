/*
 * Turns brush points, a diameter and a hardness into one coverage byte per pixel and checks the
 * bytes against distances worked out by hand. The plain sweep is the reference: the pressure test
 * compares the retouch entry point with it, and the mask test looks at the same kind of stroke as
 * an image. Buffers run row by row, and a pixel is measured from its centre, half a pixel in from
 * its corner.
 */
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "paint/retouch/ImageEditorRetouchStrokeCoverage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

namespace H = ImageEditorHealingBrushKernel;

std::uint8_t retouchStrokeCoveragePixel(const std::vector<std::uint8_t>& coverage, int width, int x, int y)
{
    return coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

TEST(RetouchStrokeCoverage, SoftProfileAroundTheLine)
{
    // A hard disc: 255 strictly inside the radius, 0 from it on.
    const auto disc = H::strokeCoverage(21, 21, {QPointF(10.5, 10.5)}, 4, 1);
    // The point (10.5, 10.5) is the centre of pixel (10, 10), so distances are counted from 10.
    // With radius 2, pixel (11, 11) at 1.41 is covered, while (12, 10) at exactly 2 is not.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            EXPECT_EQ(retouchStrokeCoveragePixel(disc, 21, x, y), std::hypot(x - 10.0, y - 10.0) < 2 ? 255 : 0)
                << x << "," << y;

    // Hardness 0.5, diameter 10, along a horizontal line at y = 20.
    const auto line = H::strokeCoverage(60, 40, {QPointF(10, 20), QPointF(50, 20)}, 10, 0.5);
    // Pixel centres sit at y + 0.5, so row 22 is 2.5 from the line.
    EXPECT_EQ(retouchStrokeCoveragePixel(line, 60, 30, 22), 255);
    // The solid core ends at 2.5 and the rim lies at 5, so 3.5 is t = 0.4 along the ramp. The
    // values fit 1 − (3t² − 2t³) = 0.648, and 0.648 × 255 = 165.2.
    EXPECT_EQ(retouchStrokeCoveragePixel(line, 60, 30, 16), 165) << "distance 3.5 is inside the ramp";
    EXPECT_EQ(retouchStrokeCoveragePixel(line, 60, 30, 25), 0) << "distance 5.5";
    const auto ramp = H::strokeCoverage(60, 40, {QPointF(10, 20.25), QPointF(50, 20.25)}, 10, 0.5);
    EXPECT_EQ(retouchStrokeCoveragePixel(ramp, 60, 30, 16), 128) << "distance 3.75: 127.5 rounds up";
    EXPECT_EQ(retouchStrokeCoveragePixel(ramp, 60, 30, 15), 7) << "distance 4.75 is close to the rim";
}

TEST(RetouchStrokeCoverage, SegmentsKeepTheLargerValueNeverTheSum)
{
    const auto single = H::strokeCoverage(30, 30, {QPointF(15, 15)}, 8, 0);
    // A repeated point makes a segment of length 0, which must give the bytes of a single dab.
    EXPECT_EQ(H::strokeCoverage(30, 30, {QPointF(15, 15), QPointF(15, 15)}, 8, 0), single);
    const auto vee = H::strokeCoverage(30, 30, {QPointF(5, 5), QPointF(15, 15), QPointF(25, 5)}, 8, 0);
    const auto left = H::strokeCoverage(30, 30, {QPointF(5, 5), QPointF(15, 15)}, 8, 0);
    const auto right = H::strokeCoverage(30, 30, {QPointF(15, 15), QPointF(25, 5)}, 8, 0);
    // The two legs overlap around (15, 15). Where both give 128 the result stays 128; a sum would
    // darken the joint.
    for (std::size_t i = 0; i < vee.size(); ++i)
        ASSERT_EQ(vee[i], std::max(left[i], right[i])) << i;
}

TEST(RetouchStrokeCoverage, EmptyAndUnusableInputs)
{
    EXPECT_TRUE(H::strokeCoverage(10, 10, {}, 4, 1).empty());
    EXPECT_TRUE(H::strokeCoverage(0, 10, {QPointF(1, 1)}, 4, 1).empty());
    EXPECT_TRUE(ImageEditorRetouchKernel::retouchStrokeCoverage(10, 10, {}, true, 4, 1, 0.5).empty());
    // Non-finite points and diameters never reach an integer conversion.
    const auto lost = H::strokeCoverage(10, 10, {QPointF(NAN, 1), QPointF(INFINITY, 2)}, INFINITY, 1);
    // Points that cannot be used still give a buffer of full size, unlike an empty point list or a
    // zero width.
    EXPECT_EQ(lost.size(), 100u);
    EXPECT_EQ(H::strokeCoverage(10, 10, {QPointF(5, 5)}, 1e12, 1), std::vector<std::uint8_t>(100, 255));
}

TEST(RetouchStrokeCoverage, PressureChoosesTheBrushEngine)
{
    const std::vector<ImageEditorBrushStrokeSample> plain{{QPointF(5, 20), {}, {}}, {QPointF(35, 20), {}, {}}};
    const auto sweep = H::strokeCoverage(40, 40, {QPointF(5, 20), QPointF(35, 20)}, 12, 0.5);
    EXPECT_EQ(ImageEditorRetouchKernel::retouchStrokeCoverage(40, 40, plain, true, 12, 0.5, 0.5), sweep);

    std::vector<ImageEditorBrushStrokeSample> pressured = plain;
    pressured[0].pressure = 0.0;
    pressured[1].pressure = 1.0;
    const auto dabs = ImageEditorRetouchKernel::retouchStrokeCoverage(40, 40, pressured, true, 12, 0.5, 0.5);
    ASSERT_EQ(dabs.size(), 1600u);
    // The light end is thin, the heavy end full width.
    EXPECT_EQ(retouchStrokeCoveragePixel(dabs, 40, 6, 23), 0);
    EXPECT_EQ(retouchStrokeCoveragePixel(dabs, 40, 33, 21), 255);
    EXPECT_EQ(ImageEditorRetouchKernel::retouchStrokeCoverage(40, 40, pressured, false, 12, 0.5, 0.5), sweep);
}

TEST(RetouchStrokeCoverage, MaskImageIsPremultipliedWhite)
{
    const auto image = H::strokeMaskImage({QPointF(5, 0.5)}, QSizeF(10.4, 0.2), 4, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size, QSizeF(10.4, 0.2));
    ASSERT_EQ(image->bitmap.size(), QSize(10, 1));
    EXPECT_EQ(image->bitmap.pixelColor(5, 0).alpha(), 255);
    const QRgb covered = reinterpret_cast<const QRgb*>(image->bitmap.constScanLine(0))[5];
    EXPECT_EQ(covered, 0xFFFFFFFFu);
    // Uncovered pixels must be zero in all channels, since premultiplied white at alpha 0 has no
    // colour left.
    EXPECT_EQ(reinterpret_cast<const QRgb*>(image->bitmap.constScanLine(0))[0], 0u);
    EXPECT_FALSE(H::strokeMaskImage({QPointF(1, 1)}, QSizeF(NAN, 4), 4, 1));
}

} // namespace
} // namespace nilt
