// The pure kernels behind selected-pixel edits: content-aware fill, moving
// covered pixels, growing a layer for a move, and the private clipboard
// folder.
#include "platform/ClipboardImageWriter.h"
#include "platform/ClipboardTemporaryFiles.h"
#include "selection/ImageEditorContentAwareFill.h"
#include "selection/ImageEditorPixelSelectionMovePixels.h"
#include "selection/ImageEditorPixelSelectionTransform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace nilt {
namespace {

namespace CAF = ImageEditorContentAwareFill;
namespace Move = ImageEditorPixelSelectionMovePixels;
using Bytes = std::vector<std::uint8_t>;

// A W × H opaque buffer, `color` everywhere, with a selected rectangle.
struct Fixture {
    // pixels holds four bytes per pixel, row after row, as red, green, blue, alpha. coverage holds
    // one byte per pixel: 0 is unselected, 255 fully selected, and values between are partly
    // selected.
    int width;
    int height;
    Bytes pixels;
    Bytes coverage;

    // coverage starts as zeros, so nothing is selected until select() is called. Alpha comes from
    // color too: {0, 0, 0, 0} gives a clear buffer.
    Fixture(int w, int h, std::array<std::uint8_t, 4> color)
        : width(w),
          height(h),
          pixels(std::size_t(w) * std::size_t(h) * 4),
          coverage(std::size_t(w) * std::size_t(h))
    {
        for (std::size_t i = 0; i < coverage.size(); ++i)
            std::copy(color.begin(), color.end(), pixels.begin() + std::ptrdiff_t(i * 4));
    }
    // Points at the pixel's red byte; [3] is its alpha. There is no range check, so x and y must
    // lie within the buffer.
    std::uint8_t* at(int x, int y)
    {
        return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
    // The far edges x1 and y1 are left out. Values overwrite what is there, so a later call with 0
    // cuts an unselected hole into an earlier selection.
    void select(int x0, int y0, int x1, int y1, std::uint8_t value = 255)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] = value;
    }
    // Runs the kernel as a whole: first the mean of the unselected pixels, then the fill with the
    // radius for this size. Without a mean there is no fallback colour, so the result is empty.
    std::optional<Bytes> fill(bool adapts, double opacity = 1)
    {
        const auto mean = CAF::unselectedMeanColor(pixels, coverage, width, height);
        if (!mean)
            return std::nullopt;
        return CAF::filledBytes(pixels, coverage, width, height, ImageEditorBlendMode::normal, adapts, opacity, *mean,
                                CAF::searchRadius(width, height));
    }
};

TEST(ContentAwareFillKernel, SearchRadiusFollowsTheLayerSize)
{
    // The rows fit a quarter of the longer side, held between 8 and 48: 100 gives 25, 20 would
    // give 5 and is raised to 8, 1000 would give 250 and is cut to 48.
    const struct {
        int width, height, radius;
    } cases[] = {{100, 40, 25}, {20, 20, 8}, {1000, 1000, 48}, {1, 1, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(CAF::searchRadius(c.width, c.height), c.radius) << c.width << "x" << c.height;
}

TEST(ContentAwareFillKernel, MeanSkipsSelectedAndTransparentPixels)
{
    Fixture f(4, 1, {0, 0, 0, 0});
    const std::uint8_t red[] = {200, 0, 0, 255};
    const std::uint8_t blue[] = {0, 0, 100, 255};
    std::copy(red, red + 4, f.at(0, 0));
    std::copy(blue, blue + 4, f.at(1, 0));
    std::copy(red, red + 4, f.at(3, 0));
    // Pixel 3 is red but selected and pixel 2 is clear, so just pixels 0 and 1 count: red (200 +
    // 0) / 2 = 100, blue (0 + 100) / 2 = 50. Counting the clear pixel would pull alpha below 255.
    f.select(3, 0, 4, 1);
    const auto mean = CAF::unselectedMeanColor(f.pixels, f.coverage, 4, 1);
    ASSERT_TRUE(mean);
    EXPECT_EQ(*mean, (CAF::MeanColor{100, 0, 50, 255}));

    Fixture clear(3, 3, {0, 0, 0, 0});
    // Each unselected pixel is clear here, so there is nothing to average and no mean is returned.
    clear.select(1, 1, 2, 2);
    EXPECT_FALSE(CAF::unselectedMeanColor(clear.pixels, clear.coverage, 3, 3));
}

TEST(ContentAwareFillKernel, BuffersOfTheWrongLengthGiveNothing)
{
    Fixture f(4, 4, {10, 20, 30, 255});
    f.select(1, 1, 3, 3);
    // A valid mean is passed in so that the refusals below come from the sizes alone. A 4 × 4
    // layer needs 64 pixel bytes and 16 coverage bytes; the short buffers have 63 and 15.
    const CAF::MeanColor mean{10, 20, 30, 255};
    const Bytes shortPixels(f.pixels.begin(), f.pixels.end() - 1);
    const Bytes shortCoverage(f.coverage.begin(), f.coverage.end() - 1);
    EXPECT_FALSE(CAF::filledBytes(shortPixels, f.coverage, 4, 4, ImageEditorBlendMode::normal, true, 1, mean, 8));
    EXPECT_FALSE(CAF::filledBytes(f.pixels, shortCoverage, 4, 4, ImageEditorBlendMode::normal, true, 1, mean, 8));
    EXPECT_FALSE(CAF::filledBytes(f.pixels, f.coverage, 0, 4, ImageEditorBlendMode::normal, true, 1, mean, 8));
    EXPECT_FALSE(CAF::unselectedMeanColor(shortPixels, f.coverage, 4, 4));
}

TEST(ContentAwareFillKernel, WithoutAdaptationEverySelectedPixelTakesTheMean)
{
    Fixture f(10, 10, {0, 0, 0, 255});
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            f.at(x, y)[0] = 255; // right half red
    f.select(2, 2, 8, 8);
    const auto filled = f.fill(false);
    ASSERT_TRUE(filled);
    const auto mean = CAF::unselectedMeanColor(f.pixels, f.coverage, 10, 10);
    // Pixel (4, 4) is selected and lies in the black half. Of the 64 unselected pixels 32 are red,
    // so the mean red is 127.5 and the pixel must become 128, not the black of its nearest
    // neighbours.
    const std::uint8_t* p = filled->data() + (std::size_t(4) * 10 + 4) * 4;
    EXPECT_EQ(p[0], std::uint8_t(std::round(mean->red)));
    EXPECT_EQ(p[3], 255);
}

TEST(ContentAwareFillKernel, AdaptedPixelsTakeTheirNeighboursColour)
{
    // Left half green, right half blue, a selected stripe over the seam:
    // each side of the stripe fills with its own neighbour.
    Fixture f(40, 40, {0, 200, 0, 255});
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x) {
            f.at(x, y)[1] = 0;
            f.at(x, y)[2] = 200;
        }
    // The stripe covers columns 18 to 21. From (18, 20), ring 1 finds 3 green samples, ring 2
    // finds 7 more and ring 3 passes the 12 that end the search. Blue starts at column 22, in ring
    // 4, so it never mixes in.
    f.select(18, 10, 22, 30);
    const auto filled = f.fill(true);
    ASSERT_TRUE(filled);
    const auto pixel = [&](int x, int y) { return filled->data() + (std::size_t(y) * 40 + std::size_t(x)) * 4; };
    EXPECT_GT(pixel(18, 20)[1], 150);
    EXPECT_LT(pixel(18, 20)[2], 50);
    EXPECT_GT(pixel(21, 20)[2], 150);
    EXPECT_LT(pixel(21, 20)[1], 50);
    // Unselected pixels are untouched.
    EXPECT_EQ(pixel(0, 0)[1], 200);
}

TEST(ContentAwareFillKernel, PixelsBeyondTheRadiusTakeTheMean)
{
    Fixture f(40, 40, {0, 0, 0, 255});
    for (int x = 0; x < 40; ++x)
        f.at(x, 0)[0] = 255; // one red row on top
    // Only the red top row stays unselected, so the mean is pure red. The selected rows start
    // black, so red in row 30 shows that the fallback was applied there.
    f.select(0, 1, 40, 40);
    const auto filled = f.fill(true);
    ASSERT_TRUE(filled);
    // R is 10: row 11 and below find no sample.
    const std::uint8_t* far = filled->data() + (std::size_t(30) * 40 + 20) * 4;
    EXPECT_EQ(far[0], 255);
    EXPECT_EQ(far[3], 255);
}

// The ring search written out plainly, from ring 1: the fast kernel must
// match it byte for byte.
Bytes referenceFill(const Fixture& f, const CAF::MeanColor& mean, int radius)
{
    // Samples are read from f.pixels and results go to this copy, so a filled pixel never feeds
    // another and the order of the pixels doesn't matter.
    Bytes out = f.pixels;
    // A sample must be wholly unselected and not clear; even a coverage of 1 rules a pixel out.
    const auto sample = [&](int u, int v) {
        const std::size_t i = std::size_t(v) * std::size_t(f.width) + std::size_t(u);
        return f.coverage[i] == 0 && f.pixels[i * 4 + 3] != 0;
    };
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(f.width) + std::size_t(x);
            const double c = f.coverage[i] / 255.0;
            if (!(c > 0))
                continue;
            double s[4] = {0, 0, 0, 0};
            double weight = 0;
            int count = 0;
            for (int r = 1; r <= radius; ++r) {
                // A side past the buffer is pulled back to its edge and stays there. For y = 1,
                // row 0 is the top of ring 1 and again of ring 2, so its samples count in both.
                // The kernel has to repeat this to match.
                const int top = std::max(y - r, 0), bottom = std::min(y + r, f.height - 1);
                const int left = std::max(x - r, 0), right = std::min(x + r, f.width - 1);
                for (int v = top; v <= bottom; ++v) {
                    for (int u = left; u <= right; ++u) {
                        // Skips the inside of the square, which earlier rings have covered.
                        if (v != top && v != bottom && u != left && u != right)
                            continue;
                        if (!sample(u, v))
                            continue;
                        // Weights fall with the squared distance: a sample 3 across and 4 down
                        // weighs 1/25, a direct neighbour 1. The pixel itself can lie on a
                        // pulled-back side, but it is selected, so sample() has already turned it
                        // down.
                        const double w = 1.0 / std::max(double((v - y) * (v - y) + (u - x) * (u - x)), 1.0);
                        for (int ch = 0; ch < 4; ++ch)
                            s[ch] += w
                                     * f.pixels[(std::size_t(v) * std::size_t(f.width) + std::size_t(u)) * 4
                                                + std::size_t(ch)];
                        weight += w;
                        ++count;
                    }
                }
                // Checked after a whole ring, so the count may go past 12. Stopping in the middle
                // of a ring would favour its upper rows.
                if (count >= 12)
                    break;
            }
            // The mean stands in when no ring up to the radius held a sample.
            double F[4] = {mean.red, mean.green, mean.blue, mean.alpha};
            if (weight > 0)
                for (int ch = 0; ch < 4; ++ch)
                    F[ch] = s[ch] / weight;
            // The strength e is the fill's alpha times the coverage. When it is 0 the pixel keeps
            // its bytes, which also keeps the division by aF below away from zero.
            const double aF = F[3] / 255;
            const double e = aF * c;
            if (!(e > 0))
                continue;
            std::uint8_t* d = out.data() + i * 4;
            const double ab = d[3] / 255.0;
            for (int ch = 0; ch < 3; ++ch) {
                // Stored colours are already multiplied by alpha, so both the fill and the pixel
                // beneath are divided by theirs before blending. In normal mode the blended colour
                // is the source itself, hence src in both terms.
                const double src = F[ch] / 255 / aF;
                const double back = ab > 0 ? d[ch] / 255.0 / ab : 0;
                const double v = e * ((1 - ab) * src + ab * src) + (1 - e) * ab * back;
                d[ch] = v >= 1 ? 255 : std::uint8_t(std::round(std::max(v, 0.0) * 255));
            }
            // The usual source-over alpha: e = 0.5 over ab = 0.5 gives 0.5 + 0.5 × 0.5 = 0.75,
            // stored as 191.
            const double a = e + (1 - e) * ab;
            d[3] = a >= 1 ? 255 : std::uint8_t(std::round(std::max(a, 0.0) * 255));
        }
    }
    return out;
}

TEST(ContentAwareFillKernel, StartingAtTheSampleDistanceChangesNothing)
{
    // The fixed seed gives the same sequence on each run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    Fixture f(37, 29, {0, 0, 0, 255});
    for (std::size_t i = 0; i < f.pixels.size(); ++i)
        f.pixels[i] = std::uint8_t(random() & 0xFF);
    for (std::size_t i = 0; i < f.coverage.size(); ++i) {
        f.pixels[i * 4 + 3] = (random() % 5 == 0) ? 0 : 255; // some transparent samples
        // Clear pixels lose their colour too, since a colour multiplied by an alpha of 0 must be
        // 0.
        if (f.pixels[i * 4 + 3] == 0)
            f.pixels[i * 4] = f.pixels[i * 4 + 1] = f.pixels[i * 4 + 2] = 0;
    }
    // The order counts, as later calls overwrite earlier ones: the island must follow the large
    // rectangle. Row 1 stays unselected between the edge row and the rectangle and gives samples
    // to both.
    f.select(3, 2, 30, 26);
    f.select(10, 8, 14, 12, 0); // an unselected island inside
    f.select(0, 0, 37, 1, 130); // a partly selected edge row
    const auto mean = CAF::unselectedMeanColor(f.pixels, f.coverage, f.width, f.height);
    ASSERT_TRUE(mean);
    const int radius = CAF::searchRadius(f.width, f.height);
    const auto filled =
        CAF::filledBytes(f.pixels, f.coverage, f.width, f.height, ImageEditorBlendMode::normal, true, 1, *mean, radius);
    ASSERT_TRUE(filled);
    EXPECT_EQ(*filled, referenceFill(f, *mean, radius));
}

// Random pixels, a fifth of them clear, with a selection of soft and hard
// coverage over [x0, x1) × [y0, y1) (and two unselected pixels in it).
Fixture randomFixture(int width, int height, int x0, int y0, int x1, int y1, unsigned seed)
{
    std::mt19937 random(seed);
    Fixture f(width, height, {0, 0, 0, 255});
    for (std::size_t i = 0; i < f.coverage.size(); ++i) {
        // One pixel in five gets alpha 0; of the rest about half get 255 and half a value from 60
        // to 249.
        const std::uint8_t a = random() % 5 == 0 ? 0 : std::uint8_t(random() % 2 ? 255 : 60 + random() % 190);
        // The remainder by a + 1 keeps each colour between 0 and its alpha, as colours multiplied
        // by alpha must be; a clear pixel gets 0.
        for (int c = 0; c < 3; ++c)
            f.pixels[i * 4 + std::size_t(c)] = std::uint8_t(random() % (a + 1));
        f.pixels[i * 4 + 3] = a;
    }
    // Full coverage first, then 90 on the top row, then the two unselected pixels; in another
    // order the full rectangle would wipe out the others. The box should be at least 4 wide and 3
    // high to hold the two pixels.
    f.select(x0, y0, x1, y1);
    f.select(x0, y0, x1, y0 + 1, 90);
    f.select(x0 + 2, y0 + 2, x0 + 4, y0 + 3, 0);
    return f;
}

TEST(ContentAwareFillKernel, HolesInALargeBufferMatchThePlainRingSearch)
{
    // A radius of 12: the holes' surroundings are a part of the buffer, cut
    // by its edge for the second and third. In the large one some pixels
    // find no sample; in and around the last, clear pixels leave the
    // nearest samples of the hole's edge at the radius exactly.
    constexpr int radius = 12;
    const struct {
        int x0, y0, x1, y1;
        bool clearBand;
    } holes[] = {{45, 30, 60, 41, false},
                 {0, 50, 12, 70, false},
                 {90, 0, 110, 9, false},
                 {30, 25, 80, 60, false},
                 {45, 30, 60, 41, true}};
    for (const auto& h : holes) {
        // The seed comes from the hole's corner, so the first and last holes, both at (45, 30),
        // start from the same buffer and differ by the clear band alone.
        Fixture f = randomFixture(110, 84, h.x0, h.y0, h.x1, h.y1, unsigned(h.x0 + h.y0));
        // For the last hole the band spans rows 19 to 51. The nearest samples are then in row 18,
        // 12 above the hole's first row 30, and in row 52, 12 below its last row 40. An off-by-one
        // in the radius would lose them.
        for (int y = h.y0 - radius + 1; h.clearBand && y < h.y1 + radius - 1; ++y)
            for (int x = h.x0 - radius + 1; x < h.x1 + radius - 1; ++x)
                if (f.coverage[std::size_t(y) * 110 + std::size_t(x)] == 0)
                    std::fill_n(f.at(x, y), 4, 0);
        // Taken after the band is cleared, since clearing removes pixels from the average.
        const auto mean = CAF::unselectedMeanColor(f.pixels, f.coverage, f.width, f.height);
        ASSERT_TRUE(mean);
        const auto filled = CAF::filledBytes(f.pixels, f.coverage, f.width, f.height, ImageEditorBlendMode::normal,
                                             true, 1, *mean, radius);
        ASSERT_TRUE(filled);
        EXPECT_EQ(*filled, referenceFill(f, *mean, radius))
            << "hole at " << h.x0 << ", " << h.y0 << (h.clearBand ? " in a clear band" : "");
    }
}

TEST(ContentAwareFillKernel, TheBoxFormGivesTheWholeBuffersBytesAndAsksForTheMeanOnlyWhenAPixelTakesIt)
{
    const struct {
        const char* name;
        int x0, y0, x1, y1;
        bool takesMean; // with adaptation: some pixel has no sample within the radius
    } cases[] = {
        {"small hole", 40, 30, 52, 38, false},
        {"hole at a corner", 0, 0, 9, 7, false},
        {"hole wider than twice the radius", 5, 5, 95, 75, true},
    };
    for (const auto& c : cases) {
        for (const bool adapts : {true, false}) {
            // Both modes must give equal bytes in both forms, so what dissolve does to a pixel may
            // not depend on whether the whole buffer or a box was passed.
            for (const auto mode : {ImageEditorBlendMode::normal, ImageEditorBlendMode::dissolve}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << (adapts ? ", adapted" : ", mean") << ", mode " << int(mode));
                const Fixture f = randomFixture(100, 80, c.x0, c.y0, c.x1, c.y1, 3);
                // The box is a corner with a width and height, while the table gives far edges
                // that are left out: 40 to 52 becomes a width of 12.
                const CAF::PixelBox box{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
                // Coverage for the box alone, packed with the box's width as its row length and
                // not the layer's 100.
                Bytes boxCoverage;
                for (int y = c.y0; y < c.y1; ++y)
                    for (int x = c.x0; x < c.x1; ++x)
                        boxCoverage.push_back(f.coverage[std::size_t(y) * 100 + std::size_t(x)]);
                const auto mean = CAF::unselectedMeanColor(f.pixels, f.coverage, 100, 80);
                ASSERT_TRUE(mean);
                // The box form sees no coverage outside the box and must treat all of that as
                // unselected to reach the same mean.
                EXPECT_EQ(CAF::unselectedMeanColor(f.pixels, 100, 80, box, boxCoverage), mean);
                const int radius = CAF::searchRadius(100, 80);
                const auto whole = CAF::filledBytes(f.pixels, f.coverage, 100, 80, mode, adapts, 0.8, *mean, radius);
                ASSERT_TRUE(whole);
                // The box's rows cut out of the whole result. Offsets are in bytes, so the pixel
                // index y × 100 + x is multiplied by 4.
                Bytes expected;
                for (int y = c.y0; y < c.y1; ++y)
                    expected.insert(expected.end(), whole->begin() + (y * 100 + c.x0) * 4,
                                    whole->begin() + (y * 100 + c.x1) * 4);
                // With no mean given, an empty result is how the kernel asks for one, so a caller
                // can put off averaging the layer until it is needed.
                const auto withoutMean =
                    CAF::filledBoxBytes(f.pixels, 100, 80, box, boxCoverage, mode, adapts, 0.8, std::nullopt, radius);
                // Without adaptation each selected pixel takes the mean, so it is needed in all
                // three cases. With it, just the widest hole does: around (50, 40) the selection
                // reaches at least 35 pixels each way, beyond the radius of 25.
                EXPECT_EQ(!withoutMean, !adapts || c.takesMean);
                if (withoutMean) {
                    EXPECT_EQ(*withoutMean, expected);
                }
                EXPECT_EQ(CAF::filledBoxBytes(f.pixels, 100, 80, box, boxCoverage, mode, adapts, 0.8, mean, radius),
                          expected);
            }
        }
    }
    const Fixture f = randomFixture(10, 10, 2, 2, 8, 8, 1);
    const Bytes four(4, 255);
    // Rows 8 to 10 are asked of a layer whose last row is 9. The 6 coverage bytes do fit a 2 × 3
    // box, so the box is what is wrong.
    EXPECT_FALSE(CAF::filledBoxBytes(f.pixels, 10, 10, {8, 8, 2, 3}, Bytes(6, 255), ImageEditorBlendMode::normal, true,
                                     1, std::nullopt, 8))
        << "a box past the layer";
    EXPECT_FALSE(CAF::filledBoxBytes(f.pixels, 10, 10, {2, 2, 2, 2}, Bytes(3, 255), ImageEditorBlendMode::normal, true,
                                     1, std::nullopt, 8))
        << "coverage short of the box";
    EXPECT_FALSE(CAF::unselectedMeanColor(f.pixels, 10, 10, {9, 0, 2, 2}, four)) << "a box past the layer";
    // Here the box is inside the layer but the pixel buffer is one pixel short, which must be
    // refused even though the box doesn't touch the missing pixel.
    EXPECT_FALSE(CAF::unselectedMeanColor(Bytes(f.pixels.begin(), f.pixels.end() - 4), 10, 10, {0, 0, 2, 2}, four));
}

TEST(SelectedPixelMove, CoveredPixelsMoveAndLeaveTheirUncoveredShare)
{
    Fixture f(8, 1, {0, 0, 0, 0});
    const std::uint8_t white[] = {255, 255, 255, 255};
    std::copy(white, white + 4, f.at(0, 0));
    std::copy(white, white + 4, f.at(1, 0));
    f.coverage[0] = 255;
    f.coverage[1] = 128;
    // Three to the right: pixel 0 lands on 3 and pixel 1 on 4. Of pixel 1's alpha, 128 travels and
    // 255 - 128 = 127 stays, so nothing is lost or gained.
    const auto moved = Move::movedPixels(f.pixels, f.coverage, 8, 1, 3, 0);
    ASSERT_TRUE(moved);
    const auto alpha = [&](int x) { return (*moved)[std::size_t(x) * 4 + 3]; };
    EXPECT_EQ(alpha(0), 0); // fully lifted
    EXPECT_EQ(alpha(1), 127); // half stays behind
    EXPECT_EQ(alpha(3), 255); // lands unchanged
    EXPECT_EQ(alpha(4), 128); // lands at half strength over clear

    // No offset, or one beyond the buffer: unchanged, or only the cut.
    EXPECT_EQ(*Move::movedPixels(f.pixels, f.coverage, 8, 1, 0, 0), f.pixels);
    // An offset of 500 carries everything past the 8 pixels, which leaves just the cut to look at.
    const auto away = Move::movedPixels(f.pixels, f.coverage, 8, 1, 500, 0);
    ASSERT_TRUE(away);
    EXPECT_EQ((*away)[3], 0);
    // Starts at 2 because pixel 1 rightly keeps the 127 that its coverage left behind.
    for (int x = 2; x < 8; ++x)
        EXPECT_EQ((*away)[std::size_t(x) * 4 + 3], 0);
    // What a move leaves behind is the cut the transforms start from.
    const auto box = ImageEditorPixelMoveCoverageBounds::ofMask(f.coverage, 8, 1);
    ASSERT_TRUE(box);
    // Ties the two functions together: cutting within the coverage's bounds must give the same
    // bytes as moving the pixels out of sight.
    EXPECT_EQ(*away, Move::cutPixels(f.pixels, f.coverage, 8, *box));
}

TEST(SelectedPixelMove, WrongLengthsAndNonFiniteOffsetsGiveNothing)
{
    Fixture f(4, 4, {1, 2, 3, 255});
    f.select(0, 0, 2, 2);
    const Bytes shortPixels(f.pixels.begin(), f.pixels.end() - 4);
    EXPECT_FALSE(Move::movedPixels(shortPixels, f.coverage, 4, 4, 1, 0));
    EXPECT_FALSE(Move::movedPixels(f.pixels, Bytes(15), 4, 4, 1, 0));
    EXPECT_FALSE(Move::movedPixels(f.pixels, f.coverage, 0, 4, 1, 0));
    // Converting NaN to an integer is undefined in C++, so such an offset has to be refused before
    // any pixel position is worked out from it.
    EXPECT_FALSE(Move::movedPixels(f.pixels, f.coverage, 4, 4, std::nan(""), 0));
}

TEST(SelectedPixelMove, ExpansionGrowsTheFrameAtTheLayersDensityAndStopsAtThePixelLimit)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L"), QSizeF(20, 20));
    layer.frame = QRectF(10, 10, 10, 10); // two pixels per canvas unit
    // The rectangle sticks out on the left alone, from 10 to 5. Those 5 units at two pixels each
    // add 10 columns, so 20 becomes 30 and the height stays. origin is where the old pixels start
    // in the larger bitmap.
    const auto left = Move::expansion(layer, QRectF(5, 12, 4, 4));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->frame, QRectF(5, 10, 15, 10));
    EXPECT_EQ(left->pixelSize, QSize(30, 20));
    EXPECT_EQ(left->origin, QPoint(10, 0));

    // At two pixels per unit, reaching 1e7 would take some 20 million pixels a side, so no
    // expansion is offered.
    EXPECT_FALSE(Move::expansion(layer, QRectF(1e7, 1e7, 10, 10)));
    // 8192 × 8192, or 67,108,864 pixels, is still allowed; one more column is not.
    EXPECT_TRUE(Move::isWithinPixelLimit(8192, 8192));
    EXPECT_FALSE(Move::isWithinPixelLimit(8193, 8192));
}

TEST(SelectedPixelTransform, FlipsMirrorInsideTheCoverageBox)
{
    Fixture f(5, 1, {0, 0, 0, 0});
    // Pixels 1 to 3 get 60, 120 and 180. Red equals alpha, so the colour stays valid as one
    // multiplied by alpha.
    for (int x = 1; x < 4; ++x)
        f.at(x, 0)[0] = f.at(x, 0)[3] = std::uint8_t(x * 60); // A, B, C
    f.select(1, 0, 4, 1);
    // Within the box of columns 1 to 3, x goes to 4 - x: 60 and 180 trade places and the middle
    // pixel stays.
    const auto flipped = ImageEditorPixelSelectionTransform::flippedPixels(f.pixels, f.coverage, 5, 1, true);
    ASSERT_TRUE(flipped);
    EXPECT_EQ((*flipped)[1 * 4], 180);
    EXPECT_EQ((*flipped)[2 * 4], 120);
    EXPECT_EQ((*flipped)[3 * 4], 60);
    EXPECT_EQ((*flipped)[4 * 4 + 3], 0);
}

TEST(SelectedPixelTransform, QuarterTurnsKeepTheBoxCornerAndDropWhatFallsOut)
{
    namespace T = ImageEditorPixelSelectionTransform;
    Fixture f(20, 8, {0, 0, 0, 0});
    // Pixels 10 to 12 of row 5 get 110, 111 and 112, so each can be told apart after the turn.
    for (int x = 10; x < 13; ++x)
        f.at(x, 5)[0] = f.at(x, 5)[3] = std::uint8_t(100 + x); // left to right
    f.select(10, 5, 13, 6);
    // One clockwise turn makes the 3 × 1 box 1 × 3 with its top left corner still at (10, 5). It
    // fills rows 5 to 7, which just fit in 8 rows.
    const auto turned = T::rotatedPixels(f.pixels, f.coverage, 20, 8, 1);
    ASSERT_TRUE(turned);
    const auto red = [&](const Bytes& b, int x, int y) { return b[(std::size_t(y) * 20 + std::size_t(x)) * 4]; };
    EXPECT_EQ(red(*turned, 10, 5), 110); // the left pixel on top
    EXPECT_EQ(red(*turned, 10, 6), 111);
    EXPECT_EQ(red(*turned, 10, 7), 112);
    // The old places of the second and third pixels must be emptied, not left as copies.
    EXPECT_EQ(red(*turned, 11, 5), 0);
    // Turns count modulo four: one back equals three forward, and four give the pixels back
    // unchanged.
    EXPECT_EQ(*T::rotatedPixels(f.pixels, f.coverage, 20, 8, -1), *T::rotatedPixels(f.pixels, f.coverage, 20, 8, 3));
    EXPECT_EQ(*T::rotatedPixels(f.pixels, f.coverage, 20, 8, 4), f.pixels);

    // Near the bottom edge the turned pixels below the bitmap are dropped.
    Fixture low(20, 7, {0, 0, 0, 0});
    for (int x = 10; x < 13; ++x)
        low.at(x, 5)[3] = 255;
    low.select(10, 5, 13, 6);
    const auto dropped = T::rotatedPixels(low.pixels, low.coverage, 20, 7, 1);
    ASSERT_TRUE(dropped);
    int kept = 0;
    // Counts over the whole buffer, so a pixel wrapped to another row or left at its old place
    // would show. Rows 5 and 6 exist and row 7 doesn't, hence two.
    for (std::size_t i = 0; i < low.coverage.size(); ++i)
        kept += (*dropped)[i * 4 + 3] == 255;
    EXPECT_EQ(kept, 2);
}

TEST(SelectedPixelTransform, ScaledMaskIsHardWithNearestAndSoftWithBilinear)
{
    namespace T = ImageEditorPixelSelectionTransform;
    Fixture f(20, 20, {50, 0, 0, 255});
    f.select(4, 4, 8, 8);
    f.coverage[6 * 20 + 6] = 0; // a hole, so interpolation has an edge to soften
    // The frame is as large as the bitmap, so one canvas unit is one pixel. The source is 4 wide
    // and the destination 8, a scale of two.
    const QRectF frame(0, 0, 20, 20);
    const QRectF source(4, 4, 4, 4);
    const QRectF destination(2, 2, 8, 8);
    const auto hard = T::transformedMask(f.coverage, 20, 20, std::nullopt, true, frame, source, destination);
    ASSERT_TRUE(hard);
    EXPECT_TRUE(std::ranges::all_of(*hard, [](std::uint8_t b) { return b == 0 || b == 255; }));
    // The centre of (5, 5) maps back to 4 + (5.5 - 2) / 2 = 5.75, in selected pixel 5. (1, 1) lies
    // outside the destination, which starts at 2.
    EXPECT_EQ((*hard)[5 * 20 + 5], 255);
    EXPECT_EQ((*hard)[1 * 20 + 1], 0);
    const auto soft = T::transformedMask(f.coverage, 20, 20, std::nullopt, false, frame, source, destination);
    ASSERT_TRUE(soft);
    EXPECT_TRUE(std::ranges::any_of(*soft, [](std::uint8_t b) { return b > 0 && b < 255; }));
    const auto scaled = T::transformedPixels(f.pixels, f.coverage, *hard, 20, 20, frame, source, destination);
    ASSERT_TRUE(scaled);
    // (9, 9) is the destination's last pixel; it must stay opaque, not be thinned at the edge by
    // the scaling.
    EXPECT_EQ((*scaled)[(std::size_t(9) * 20 + 9) * 4 + 3], 255);
    // A destination at (100, 100) lies wholly off the 20 × 20 frame, so there is no mask to
    // return.
    EXPECT_FALSE(
        T::transformedMask(f.coverage, 20, 20, QRectF(100, 100, 5, 5), true, frame, source, QRectF(100, 100, 5, 5)));
}

TEST(ClipboardFiles, FolderIsPrivateAndFilesAreOwnerOnly)
{
    QTemporaryDir runtime;
    // The variable belongs to the whole process, so it is unset at the end; other tests would
    // otherwise see a folder that QTemporaryDir has removed.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The name holds a parent step and a slash. Used as it is, it would lead out of the clipboard
    // folder, so the checks below want the folder as prefix and no ".." left.
    const auto path =
        ClipboardTemporaryFiles::write(QStringLiteral("../Layer/1-selection.png"), QStringLiteral("png"), "png bytes");
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->startsWith(runtime.path() + QStringLiteral("/nilt/Clipboard/")));
    EXPECT_FALSE(path->contains(QStringLiteral("..")));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(*path).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(runtime.filePath(QStringLiteral("nilt/Clipboard"))).constData(), &info), 0);
    // A folder also needs the execute bit to be entered, hence 0700 and not 0600.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A second write of the same name replaces the first.
    const auto again =
        ClipboardTemporaryFiles::write(QStringLiteral("../Layer/1-selection.png"), QStringLiteral("png"), "new");
    ASSERT_TRUE(again);
    QFile file(*again);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The new content is shorter than the first, 3 bytes against 9, so a file overwritten without
    // being truncated would show the old tail.
    EXPECT_EQ(file.readAll(), QByteArray("new"));
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(ClipboardFiles, APlantedLinkOrAWideFolderIsNotUsedAsIs)
{
    QTemporaryDir runtime;
    QTemporaryDir elsewhere;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Someone links the folder name to a place of their choosing.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                        QFile::encodeName(runtime.filePath(QStringLiteral("nilt"))).constData()),
              0);
    const auto path = ClipboardTemporaryFiles::write(QStringLiteral("x.png"), QStringLiteral("png"), "data");
    // Two outcomes pass: no file at all, or one in a folder outside the runtime directory.
    if (path) {
        EXPECT_FALSE(path->startsWith(runtime.path()));
    }
    // Holds in either case: nothing may have been written through the link.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(ClipboardFiles, LayerFramePayloadRoundTripsAndRefusesJunk)
{
    const auto data = ClipboardImageWriter::frameJsonData(QRectF(3, 4, 5, 6));
    ASSERT_TRUE(data);
    EXPECT_EQ(ClipboardImageWriter::frameFromJsonData(*data), QRectF(3, 4, 5, 6));
    // JSON has no number for NaN, so such a frame gives no data.
    EXPECT_FALSE(ClipboardImageWriter::frameJsonData(QRectF(0, 0, std::nan(""), 1)));
    // Among these are an array in place of an object, a width of 0, and an x given as a string,
    // which must not be converted to a number.
    for (const char* junk :
         {"", "[]", "{\"x\":1,\"y\":2,\"width\":0,\"height\":3}", "{\"x\":\"1\",\"y\":2,\"width\":1,\"height\":3}"})
        EXPECT_FALSE(ClipboardImageWriter::frameFromJsonData(junk)) << junk;
}

} // namespace
} // namespace nilt
