#include "FilterKernelTestSupport.h"

#include <numbers>

namespace nilt::test {
namespace {

long channelSum(const QImage& image, int c)
{
    long sum = 0;
    for (const Pixel& p : pixelsOf(image))
        sum += p[size_t(c)];
    return sum;
}

TEST(Pixelate, CellsAreFlatMeansAlignedOnTheCentre)
{
    // 12 × 8 with 4 px cells on the centre (6, 4): whole cells at 2, 6, 10
    // across and 0, 4 down, partial cells at the left and right edges.
    const QImage source = randomImage(12, 8, 13, true);
    const auto result = K::applyPixelate(PlatformImage(source), 4, QPointF(6, 4));
    ASSERT_TRUE(result);
    const auto cellOf = [](int x, int y) { return std::pair((x + 2) / 4, y / 4); };
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            long sum = 0;
            int count = 0;
            for (int yy = 0; yy < 8; ++yy) {
                for (int xx = 0; xx < 12; ++xx) {
                    if (cellOf(xx, yy) == cellOf(x, y)) {
                        sum += pixelAt(source, xx, yy)[0];
                        ++count;
                    }
                }
            }
            ASSERT_EQ(at(result, x, y)[0], int(std::round(double(sum) / count))) << x << "," << y;
        }
    }
    // Cells no wider than a pixel leave the image as it was.
    EXPECT_TRUE(samePixels(K::applyPixelate(PlatformImage(source), 1, QPointF(6, 4)), PlatformImage(source)));
}

TEST(MotionBlur, IdentitySymmetryMassAndSpread)
{
    const PlatformImage dot = imageFrom(41, 5, [](int x, int) {
        return x == 20 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255};
    });
    EXPECT_TRUE(samePixels(K::applyMotionBlur(dot, 0, 0), dot));
    const auto five = K::applyMotionBlur(dot, 5, 0);
    const auto ten = K::applyMotionBlur(dot, 10, 0);
    ASSERT_TRUE(five && ten);
    for (int d = 0; d <= 12; ++d)
        EXPECT_EQ(at(five, 20 - d, 2), at(five, 20 + d, 2)) << d; // symmetric about the dot
    EXPECT_EQ(at(five, 26, 2)[0], 0); // nothing past the radius
    EXPECT_GT(at(ten, 28, 2)[0], 0);
    EXPECT_LT(at(ten, 20, 2)[0], at(five, 20, 2)[0]); // a longer blur spreads thinner
    // Away from the edges the light is only moved, never made or lost.
    EXPECT_NEAR(channelSum(five->bitmap, 0), channelSum(dot.bitmap, 0), 5 * 5);
    // Angle 90°: the blur runs down the columns; a row of dots stays itself.
    const PlatformImage row = imageFrom(7, 21, [](int, int y) {
        return y == 10 ? Pixel{200, 0, 0, 255} : Pixel{0, 0, 0, 255};
    });
    const auto vertical = K::applyMotionBlur(row, 4, std::numbers::pi / 2);
    EXPECT_GT(at(vertical, 3, 13)[0], 0);
    EXPECT_EQ(at(vertical, 3, 15)[0], 0);
}

} // namespace
} // namespace nilt::test
