// The red-eye kernel: which pixels it changes, by how much, and where.
#include "paint/retouch/ImageEditorRedEyeCorrection.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

constexpr QImage::Format format = QImage::Format_RGBA8888_Premultiplied;

// An opaque image of `pixels`, drawn at `points`, filled with one colour.
PlatformImage filled(QSize pixels, QSizeF points, QColor color)
{
    QImage bitmap(pixels, format);
    bitmap.fill(color);
    return PlatformImage(points, bitmap);
}

QColor at(const PlatformImage& image, int x, int y) { return image.bitmap.pixelColor(x, y); }

TEST(RedEyeCorrection, OnlyClearlyRedPixelsChangeAndTheCentreTakesTheMeanOfGreenAndBlue)
{
    const struct {
        QColor pixel;
        double strength;
        int red;
    } cases[] = {
        {QColor(200, 40, 40), 1, 40},   {QColor(200, 40, 40), 0.5, 120},
        {QColor(200, 40, 40), 3, 40}, // above 1 acts as 1
        {QColor(200, 40, 40), -1, 200}, // below 0 acts as 0
        {QColor(200, 180, 40), 1, 200}, // 200 is not above 1.15 × 180
        {QColor(23, 20, 20), 1, 23}, // 23 is not above 23: the test is strict
        {QColor(24, 20, 20), 1, 20},    {QColor(201, 40, 41), 0.5, 121}, // 120.75 rounds to 121
    };
    for (const auto& c : cases) {
        const PlatformImage image = filled({5, 5}, {5, 5}, c.pixel);
        const auto corrected = redEyeCorrected(image, {2, 2}, 2, c.strength);
        ASSERT_TRUE(corrected);
        const QColor centre = at(*corrected, 2, 2);
        EXPECT_EQ(centre.red(), c.red) << c.pixel.name().toStdString() << " at " << c.strength;
        EXPECT_EQ(centre.green(), c.pixel.green());
        EXPECT_EQ(centre.blue(), c.pixel.blue());
        EXPECT_EQ(centre.alpha(), 255);
        // The input is never written.
        EXPECT_EQ(at(image, 2, 2), c.pixel);
    }
}

TEST(RedEyeCorrection, TheWeightFallsToNothingAtTheRimAndOutsideTheDisc)
{
    const PlatformImage image = filled({9, 9}, {9, 9}, QColor(200, 40, 40));
    const auto corrected = redEyeCorrected(image, {4, 4}, 4, 1);
    ASSERT_TRUE(corrected);
    EXPECT_EQ(at(*corrected, 4, 4).red(), 40);
    EXPECT_EQ(at(*corrected, 6, 4).red(), 120); // halfway out: half the weight
    EXPECT_EQ(at(*corrected, 8, 4).red(), 200); // on the rim
    EXPECT_EQ(at(*corrected, 7, 7).red(), 200); // beyond it
    EXPECT_EQ(at(*corrected, 0, 0).red(), 200);

    // A radius of a fraction of a point still reaches the centre pixel,
    // and its neighbours sit on the rim.
    const auto tiny = redEyeCorrected(image, {4, 4}, 0.2, 1);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(at(*tiny, 4, 4).red(), 40);
    for (const QPoint p : {QPoint(3, 4), QPoint(5, 4), QPoint(4, 3), QPoint(4, 5)})
        EXPECT_EQ(at(*tiny, p.x(), p.y()).red(), 200);
}

TEST(RedEyeCorrection, AFinerBitmapIsCorrectedAtItsOwnPixels)
{
    // 100 × 50 points over 200 × 100 pixels: the centre (50, 25) is pixel
    // (100, 50) and a radius of 10 points is 20 pixels.
    const PlatformImage image = filled({200, 100}, {100, 50}, QColor(200, 40, 40));
    const auto corrected = redEyeCorrected(image, {50, 25}, 10, 1);
    ASSERT_TRUE(corrected);
    EXPECT_EQ(corrected->size, QSizeF(100, 50));
    EXPECT_EQ(corrected->bitmap.size(), QSize(200, 100));
    EXPECT_EQ(at(*corrected, 100, 50).red(), 40);
    EXPECT_EQ(at(*corrected, 110, 50).red(), 120);
    EXPECT_EQ(at(*corrected, 120, 50).red(), 200);
    EXPECT_EQ(at(*corrected, 100, 30).red(), 200);
    EXPECT_EQ(at(*corrected, 119, 50).red(), 192); // 200 - 160 × (1 - 19/20)
}

TEST(RedEyeCorrection, ACentreOutsideIsHeldAtTheNearestEdgePixelAndUnusableInputIsSafe)
{
    const PlatformImage image = filled({6, 4}, {6, 4}, QColor(200, 40, 40));
    const auto corrected = redEyeCorrected(image, {-30, 100}, 1, 1);
    ASSERT_TRUE(corrected);
    EXPECT_EQ(at(*corrected, 0, 3).red(), 40);
    EXPECT_EQ(at(*corrected, 1, 3).red(), 200);

    // Not a number anywhere: top-left centre, radius 1, nothing changed.
    const auto unchanged = redEyeCorrected(image, {std::nan(""), std::nan("")}, std::nan(""), std::nan(""));
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->bitmap, image.bitmap);
    // A radius far beyond the image covers it without overflowing.
    const auto huge = redEyeCorrected(image, {3, 2}, 1e300, 1);
    ASSERT_TRUE(huge);
    EXPECT_LT(at(*huge, 5, 0).red(), 200);

    EXPECT_FALSE(redEyeCorrected(PlatformImage(), {1, 1}, 1, 1));
}

} // namespace
} // namespace nilt
