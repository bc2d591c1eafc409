/*
 * Tests moving pixels by a fraction of a pixel: how a covered pixel is shared between its
 * neighbours, which inputs leave the destination untouched, and how coverage bounds are found and
 * shifted. Buffers hold four bytes per pixel in rows without padding, and coverage holds one byte
 * per pixel.
 */
#include "render/layers/ImageEditorFractionalPixelMove.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace nilt {
namespace {

namespace Move = ImageEditorFractionalPixelMove;
using Bounds = ImageEditorPixelMoveCoverageBounds;

// A w x h premultiplied RGBA buffer, every byte `fill`.
std::vector<uchar> pixels(int w, int h, uchar fill = 0) { return std::vector<uchar>(size_t(w * h * 4), fill); }

std::array<int, 4> at(const std::vector<uchar>& buffer, int w, int x, int y)
{
    // Row y starts y * w pixels in, and each pixel takes four bytes; x and y are not checked
    // against the buffer.
    const uchar* p = buffer.data() + 4 * (y * w + x);
    return {p[0], p[1], p[2], p[3]};
}

TEST(FractionalMove, HalfAPixelSplitsAnOpaquePixelRoundingHalvesUp)
{
    constexpr int w = 3, h = 2;
    std::vector<uchar> source = pixels(w, h);
    source[0] = 200, source[1] = 100, source[2] = 50, source[3] = 255;
    std::vector<uchar> coverage(w * h, 0);
    // Only the top left pixel is covered, so everything in the result comes from it.
    coverage[0] = 255;
    std::vector<uchar> destination = pixels(w, h);
    Move::compositeShifted(source, coverage, w, h, std::nullopt, destination, 0.5, 0);
    // Half of 200, 100, 50 and 255 is 100, 50, 25 and 127.5, and the last rounds up to 128. Column
    // 1 gets the same share.
    EXPECT_EQ(at(destination, w, 0, 0), (std::array{100, 50, 25, 128}));
    EXPECT_EQ(at(destination, w, 1, 0), (std::array{100, 50, 25, 128}));
    EXPECT_EQ(at(destination, w, 2, 0), (std::array{0, 0, 0, 0}));
    EXPECT_EQ(at(destination, w, 0, 1), (std::array{0, 0, 0, 0}));
}

TEST(FractionalMove, ZeroAccumulatedAlphaLeavesTheDestination)
{
    constexpr int w = 2, h = 2;
    std::vector<uchar> source = pixels(w, h);
    source[0] = 90; // colour without alpha
    std::vector<uchar> coverage(w * h, 255);
    // Filled with 7 rather than 0, so that clearing the destination would show up as a change.
    std::vector<uchar> destination = pixels(w, h, 7);
    const std::vector<uchar> before = destination;
    Move::compositeShifted(source, coverage, w, h, std::nullopt, destination, 0.25, 0.75);
    EXPECT_EQ(destination, before);
}

TEST(FractionalMove, BadInputsChangeNothing)
{
    constexpr int w = 2, h = 2;
    const std::vector<uchar> source = pixels(w, h, 255);
    const std::vector<uchar> coverage(w * h, 255);
    struct Case {
        std::span<const uchar> source, coverage;
        int w, h;
        double dx, dy;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e300;
    // A 2 x 2 image needs 4 coverage bytes and 16 source bytes; the short spans hold 3 and 12.
    const Case cases[] = {
        {source, coverage, w, h, nan, 0},
        {source, coverage, w, h, 0, std::numeric_limits<double>::infinity()},
        {source, std::span(coverage).first(3), w, h, 0.5, 0},
        {std::span(source).first(12), coverage, w, h, 0.5, 0},
        {source, coverage, 0, h, 0.5, 0},
        {source, coverage, w, h, huge, -huge}, // lands nowhere
    };
    for (const Case& c : cases) {
        std::vector<uchar> destination = pixels(w, h, 3);
        Move::compositeShifted(c.source, c.coverage, c.w, c.h, std::nullopt, destination, c.dx, c.dy);
        EXPECT_EQ(destination, pixels(w, h, 3)) << c.dx << " " << c.dy << " " << c.coverage.size();
    }
    // The tolerance must lie between these two offsets: about 1e-10 counts as a whole pixel, 1e-5
    // does not.
    EXPECT_LT(std::abs(3.0000000001 - 3), Move::integerOffsetTolerance);
    EXPECT_GT(std::abs(3.00001 - 3), Move::integerOffsetTolerance);
}

TEST(CoverageBounds, OfMaskAndShifted)
{
    const std::vector<uchar> mask = {0, 0, 0, 0, //
                                     0, 9, 0, 0, //
                                     0, 0, 9, 0};
    const auto bounds = Bounds::ofMask(mask, 4, 3);
    ASSERT_TRUE(bounds);
    // Ranges exclude their end: set pixels in columns 1 and 2 and rows 1 and 2 give 1 to 3 both
    // ways.
    EXPECT_EQ(*bounds, (Bounds{{1, 3}, {1, 3}}));
    EXPECT_FALSE(Bounds::ofMask(std::span(mask).first(11), 4, 3));
    EXPECT_FALSE(Bounds::ofMask(std::vector<uchar>(12, 0), 4, 3));
    // Columns 1 to 3 move to 1.5 to 3.5, yet the range starts at 0: the bounds keep a margin
    // around the moved area and are cut to the 4 x 3 image.
    EXPECT_EQ(Bounds::shifted(4, 3, *bounds, 0.5, -0.5), (Bounds{{0, 4}, {0, 3}}));
    // Ten to the right leaves the image altogether, which gives no bounds rather than an empty
    // range.
    EXPECT_FALSE(Bounds::shifted(4, 3, *bounds, 10, 0));
}

} // namespace
} // namespace nilt
