#include "FilterKernelTestSupport.h"

namespace nilt::test {
namespace {

PlatformImage blackWithWhiteAt(int size, int x0, int y0)
{
    return imageFrom(size, size, [&](int x, int y) {
        return x == x0 && y == y0 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255};
    });
}

TEST(Emboss, FlatGreyGridAndDirectionalForms)
{
    for (const S& s : {S{}, [] {
                           S d;
                           d.embossAngleDegrees = 30;
                           return d;
                       }()}) {
        const auto flat = K::applyEmboss(uniformImage(4, 4, {30, 200, 90, 255}), s, 1);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(at(flat, x, y), (Pixel{128, 128, 128, 255}));
        }
    }
    const PlatformImage dot = blackWithWhiteAt(21, 10, 10);
    const auto grid = K::applyEmboss(dot, S{}, 1);
    EXPECT_EQ(at(grid, 9, 9), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(at(grid, 11, 11), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(grid, 3, 15), (Pixel{128, 128, 128, 255}));

    S directional;
    directional.embossAngleDegrees = 135;
    directional.embossHeight = 1;
    const auto relief = K::applyEmboss(dot, directional, 1);
    // Height 1 along the diagonal: each sample sits 0.707 px off in x and y,
    // so the white pixel weighs 0.5 in the nearer one: 0.5 ± 0.5 × 3.8.
    EXPECT_EQ(at(relief, 11, 11), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(at(relief, 9, 9), (Pixel{0, 0, 0, 255}));
}

TEST(Emboss, BorderRepeatsEdgesAndAlphaLimits)
{
    // A half-transparent flat image: grey at half alpha, alpha kept.
    const auto half = K::applyEmboss(uniformImage(3, 3, {60, 60, 60, 128}), S{}, 0.5);
    EXPECT_EQ(at(half, 0, 0), (Pixel{64, 64, 64, 128}));
    // Left column bright: at x = 0 the up-left sample clamps onto column 0.
    const PlatformImage edge = imageFrom(5, 5, [](int x, int) {
        return x == 0 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255};
    });
    const auto grid = K::applyEmboss(edge, S{}, 1);
    EXPECT_EQ(at(grid, 0, 2), (Pixel{0, 0, 0, 255})); // A = (0, 1) white, B = (1, 3) black
    EXPECT_EQ(at(grid, 1, 2), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(grid, 2, 2), (Pixel{128, 128, 128, 255}));
}

TEST(FindEdges, FlatTransparentAndGain)
{
    const auto flat = K::applyFindEdges(uniformImage(4, 3, {90, 10, 200, 255}), 1, 1);
    EXPECT_EQ(at(flat, 1, 1), (Pixel{255, 255, 255, 255}));
    const auto clear = K::applyFindEdges(uniformImage(4, 3, {0, 0, 0, 0}), 1, 1);
    EXPECT_EQ(at(clear, 1, 1), (Pixel{0, 0, 0, 0}));
    // A vertical step of luma 0.05: |gx| = 4 × 0.05 = 0.2 next to it; at
    // q = 4.6 that leaves 1 − 0.92 of white, and q × 0.2 < 1 is not yet black.
    const PlatformImage step = imageFrom(6, 3, [](int x, int) {
        const int v = x < 3 ? 0 : byteOf(0.05);
        return Pixel{v, v, v, 255};
    });
    const auto edges = K::applyFindEdges(step, 1, 1);
    const double l = byteOf(0.05) / 255.0;
    EXPECT_EQ(at(edges, 2, 1)[0], byteOf(1 - std::min(4 * l * 4.6, 1.0)));
    EXPECT_EQ(at(edges, 0, 1)[0], 255);
    // Step 2 at rendering scale 2 reaches over two columns.
    const auto wide = K::applyFindEdges(step, 1, 2);
    EXPECT_EQ(at(wide, 1, 1)[0], byteOf(1 - std::min(4 * l * 4.6, 1.0)));
}

TEST(Vignette, ReturnsInputDarkensCornersAndBrightensUpToAlpha)
{
    const PlatformImage grey = uniformImage(9, 7, {200, 200, 200, 255});
    S zero;
    zero.vignetteAmountPercent = 0;
    EXPECT_TRUE(isSameObject(K::applyVignette(grey, zero, 1), grey));
    const auto defaults = K::applyVignette(grey, S{}, 1);
    EXPECT_EQ(at(defaults, 4, 3), (Pixel{200, 200, 200, 255}));
    EXPECT_EQ(at(defaults, 0, 0), (Pixel{30, 30, 30, 255}));
    EXPECT_EQ(at(defaults, 8, 6), (Pixel{30, 30, 30, 255}));
    S bright;
    bright.vignetteAmountPercent = 100;
    const auto up = K::applyVignette(uniformImage(9, 7, {100, 40, 0, 150}), bright, 0);
    EXPECT_EQ(at(up, 0, 0), (Pixel{150, 80, 0, 150}));
    // 2 × 2: centre 0.5 and half extent 1, so every pixel is at d = 0.5.
    S strong;
    strong.vignetteAmountPercent = -100;
    strong.vignetteMidpoint = 0;
    const auto tiny = K::applyVignette(uniformImage(2, 2, {200, 200, 200, 255}), strong, 1);
    const double K2 = 1 - std::pow(0.5, 1.8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(at(tiny, i % 2, i / 2)[0], byteOf(200 / 255.0 * K2)) << i;
}

} // namespace
} // namespace nilt::test
