// The dodge, burn, sponge, blur and sharpen pixel passes over hand-made
// coverages: what each does to a pixel, what it must leave alone, and the
// premultiplied limits it keeps.
#include "paint/retouch/ImageEditorRetouchKernel.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace nilt {
namespace {

namespace Kernel = ImageEditorRetouchKernel;
using Pixel = std::array<int, 4>;

// Takes the pixels row by row, so `pixels` must hold width × height entries: in an image 3 wide,
// pixel (1, 1) is entry 4. The channels are stored as given, in R, G, B, A order, with no
// premultiplying here, so the caller must pass colour that is already at or below its alpha.
PlatformImage retouchKernelImageOf(int width, int height, const std::vector<Pixel>& pixels)
{
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) {
        uchar* row = bitmap.scanLine(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                row[x * 4 + c] = uchar(pixels[std::size_t(y * width + x)][std::size_t(c)]);
    }
    return PlatformImage(std::move(bitmap));
}

PlatformImage solid(Pixel pixel, int width = 1, int height = 1)
{
    return retouchKernelImageOf(width, height, std::vector<Pixel>(std::size_t(width * height), pixel));
}

// Reads the four bytes straight from the bitmap, so premultiplied values come back exactly, where
// a QColor would hand them back unpremultiplied. It fits only bitmaps that keep four bytes per
// pixel in RGBA order, and x and y must lie inside the image.
Pixel pixelAt(const PlatformImage& image, int x, int y = 0)
{
    const uchar* p = image.bitmap.constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// One sample per pixel, with 255 letting the effect count in full. `count` must equal the image's
// number of pixels, because the kernel refuses a buffer of another length.
std::vector<std::uint8_t> full(int count = 1) { return std::vector<std::uint8_t>(std::size_t(count), 255); }

struct DodgeBurnCase {
    const char* name;
    Pixel input;
    bool isBurn;
    ImageEditorToneRange range;
    bool protectTones;
    std::uint8_t coverage;
    // Unset means that no pulse buffer is handed over, which is a different call from a buffer
    // holding 0. The "coverage 0" case uses the latter, so both buffers are present and neither
    // has any effect.
    std::optional<std::uint8_t> pulse;
    double exposure;
    Pixel expected;
};

// A full step goes 0.82 of the way to white or black, scaled by the tone weight. Burning white
// leaves 255 × 0.18 = 45.9, so 46; stroke and pulse together leave 255 × 0.18² = 8.26, so 8. The
// half-transparent rows expect 100 because the step aims at 255 and not at alpha: 209 is cut to
// the alpha of 100, where a step scaled by alpha would give 82.
TEST(RetouchKernel, DodgeAndBurnMoveEachPixelByItsToneWeight)
{
    using R = ImageEditorToneRange;
    const DodgeBurnCase cases[] = {
        // 0.82 × 255 = 209.1 and 0.18 × 255 = 45.9.
        {"dodge black in shadows", {0, 0, 0, 255}, false, R::shadows, false, 255, {}, 1, {209, 209, 209, 255}},
        // L = 128/255 weighs 0.992 in midtones: 128 + 127 × 0.8136.
        {"dodge brightens a midtone",
         {128, 128, 128, 255},
         false,
         R::midtones,
         false,
         255,
         {},
         1,
         {231, 231, 231, 255}},
        {"burn white in highlights", {255, 255, 255, 255}, true, R::highlights, false, 255, {}, 1, {46, 46, 46, 255}},
        {"exposure above 1 acts as 1", {0, 0, 0, 255}, false, R::shadows, false, 255, {}, 7, {209, 209, 209, 255}},
        {"exposure 0 changes nothing", {0, 0, 0, 255}, false, R::shadows, false, 255, {}, 0, {0, 0, 0, 255}},
        {"coverage 0 changes nothing",
         {40, 90, 10, 255},
         false,
         R::midtones,
         false,
         0,
         std::uint8_t(0),
         1,
         {40, 90, 10, 255}},
        // 1 − 0.18² = 0.9676 of the way to white.
        {"a full pulse adds to the stroke",
         {0, 0, 0, 255},
         false,
         R::shadows,
         false,
         255,
         std::uint8_t(255),
         1,
         {247, 247, 247, 255}},
        {"a pulse alone works too",
         {0, 0, 0, 255},
         false,
         R::shadows,
         false,
         0,
         std::uint8_t(255),
         1,
         {209, 209, 209, 255}},
        {"highlights weigh black at 0", {0, 0, 0, 255}, false, R::highlights, false, 255, {}, 1, {0, 0, 0, 255}},
        {"shadows weigh white at 0", {255, 255, 255, 255}, true, R::shadows, false, 255, {}, 1, {255, 255, 255, 255}},
        {"midtones weigh black at 0", {0, 0, 0, 255}, false, R::midtones, false, 255, {}, 1, {0, 0, 0, 255}},
        // Protecting tones never reaches 0 or 255 on a changed channel.
        {"protected dodge of white stops at 254",
         {255, 255, 255, 255},
         false,
         R::highlights,
         true,
         255,
         {},
         1,
         {254, 254, 254, 255}},
        {"protected grey moves as one", {0, 0, 0, 255}, false, R::shadows, true, 255, {}, 1, {209, 209, 209, 255}},
        {"protected burn of white stops above 0",
         {255, 255, 255, 255},
         true,
         R::highlights,
         true,
         255,
         std::uint8_t(255),
         1,
         {8, 8, 8, 255}},
        // Fault: premultiplied colour must never rise above alpha, and a
        // transparent pixel has nothing to dodge.
        {"transparent stays transparent", {0, 0, 0, 0}, false, R::shadows, false, 255, {}, 1, {0, 0, 0, 0}},
        {"protected transparent too", {0, 0, 0, 0}, false, R::shadows, true, 255, {}, 1, {0, 0, 0, 0}},
        {"half-transparent stays under alpha",
         {0, 0, 0, 100},
         false,
         R::shadows,
         false,
         255,
         {},
         1,
         {100, 100, 100, 100}},
        {"protected half-transparent too", {0, 0, 0, 100}, false, R::shadows, true, 255, {}, 1, {100, 100, 100, 100}},
    };
    for (const DodgeBurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PlatformImage input = solid(c.input);
        const std::vector<std::uint8_t> coverage{c.coverage};
        // The buffer is built for each case, but the span below views it only where the case has a
        // pulse. Both vectors are named locals because a span does not own its samples: they have
        // to outlive the call.
        const std::vector<std::uint8_t> pulse{c.pulse.value_or(0)};
        const auto pulseSpan = c.pulse ? std::optional<std::span<const std::uint8_t>>(pulse) : std::nullopt;
        const auto out =
            Kernel::applyDodgeBurn(input, coverage, pulseSpan, c.isBurn, c.range, c.protectTones, c.exposure);
        // Fatal, so an empty result is never dereferenced below. It also ends the loop, and the
        // trace names the case that was reached.
        ASSERT_TRUE(out);
        EXPECT_EQ(pixelAt(*out, 0), c.expected);
        EXPECT_EQ(pixelAt(input, 0), c.input) << "the input is never changed";
    }
}

TEST(RetouchKernel, ProtectedTonesKeepTheColourOffsets)
{
    // A reddish midtone: the luminance rises and the channels keep their
    // order and spread as far as the headroom allows.
    const PlatformImage input = solid({180, 90, 60, 255});
    // No pulse buffer takes part, and exposure 0.5 halves the step, which leaves the red channel
    // room to rise together with the others.
    const auto out =
        Kernel::applyDodgeBurn(input, full(), std::nullopt, false, ImageEditorToneRange::midtones, true, 0.5);
    ASSERT_TRUE(out);
    const Pixel p = pixelAt(*out, 0);
    EXPECT_GT(p[1], 90);
    EXPECT_GT(p[0], p[1]);
    EXPECT_GT(p[1], p[2]);
    // The spread starts at 180 − 60 = 120. The margin of 2 covers the rounding of the two
    // channels; clipping red at the top while blue went on rising would shrink the difference and
    // fail here.
    EXPECT_NEAR(p[0] - p[2], 120, 2);
}

// Saturating fits a factor of 1.9 on each channel's distance from the luminance. For (200, 100,
// 50) around 117.65 that gives 274, 84.1 and −10.9, held to 255, 84 and 0. For (100, 40, 20) at
// alpha 100 the luminance is 51.3, so the channels go to 143.8, 29.8 and −8.2; the upper limit is
// now the alpha, which gives 100, 30 and 0.
TEST(RetouchKernel, SpongeMovesChannelsAgainstTheLuminance)
{
    using M = ImageEditorSpongeMode;
    struct Case {
        const char* name;
        Pixel input;
        M mode;
        bool vibrance;
        double strength;
        Pixel expected;
    };
    // Lb of (200, 100, 50) = 42.52 + 71.52 + 3.61 = 117.65; 10 % of the way
    // back out is 200 → 125.885, 100 → 115.885, 50 → 110.885.
    const Case cases[] = {
        {"grey stays grey", {120, 120, 120, 255}, M::saturate, false, 1, {120, 120, 120, 255}},
        {"desaturate moves 90 % to the luminance", {200, 100, 50, 255}, M::desaturate, false, 1, {126, 116, 111, 255}},
        {"strength above 1 acts as 1", {200, 100, 50, 255}, M::desaturate, false, 4, {126, 116, 111, 255}},
        {"strength 0 changes nothing", {200, 100, 50, 255}, M::desaturate, false, 0, {200, 100, 50, 255}},
        {"saturate pushes apart", {200, 100, 50, 255}, M::saturate, false, 1, {255, 84, 0, 255}},
        {"vibrance spares a saturated pixel", {255, 0, 0, 255}, M::saturate, true, 1, {255, 0, 0, 255}},
        {"vibrance spares grey when desaturating", {90, 90, 90, 255}, M::desaturate, true, 1, {90, 90, 90, 255}},
        // Fault: saturating premultiplied colour must stay within alpha.
        {"saturate stays under alpha", {100, 40, 20, 100}, M::saturate, false, 1, {100, 30, 0, 100}},
        {"transparent stays transparent", {0, 0, 0, 0}, M::saturate, false, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = Kernel::applySponge(solid(c.input), full(), c.mode, c.vibrance, c.strength);
        ASSERT_TRUE(out);
        EXPECT_EQ(pixelAt(*out, 0), c.expected);
    }
}

TEST(RetouchKernel, BuffersFollowThePointSizeAndRefuseWhatDoesNotFit)
{
    // 0.4 × 0.4 points is one pixel and comes back at its own size.
    const PlatformImage tiny(QSizeF(0.4, 0.4), solid({0, 0, 0, 255}).bitmap);
    // One coverage sample is enough here: the buffer is measured against the pixel grid of 1 × 1,
    // not against the 0.4 × 0.4 points.
    const auto out = Kernel::applyDodgeBurn(tiny, full(), std::nullopt, false, ImageEditorToneRange::shadows, false, 1);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size, QSizeF(0.4, 0.4));
    EXPECT_EQ(pixelAt(*out, 0), (Pixel{209, 209, 209, 255}));

    // 3 × 2 pixels call for exactly 6 samples. Each refusal below breaks one requirement and keeps
    // the others met, so a failure points at a single check.
    const PlatformImage image = solid({10, 20, 30, 255}, 3, 2);
    const std::vector<std::uint8_t> shortCoverage(5, 255);
    const std::vector<std::uint8_t> rightCoverage(6, 255);
    const std::vector<std::uint8_t> shortPulse(2, 255);
    using R = ImageEditorToneRange;
    EXPECT_FALSE(Kernel::applyDodgeBurn(image, shortCoverage, std::nullopt, false, R::shadows, false, 1));
    // The coverage has the right length here, so only the pulse buffer, 2 samples instead of 6,
    // can cause the refusal.
    EXPECT_FALSE(Kernel::applyDodgeBurn(image, rightCoverage, std::span<const std::uint8_t>(shortPulse), false,
                                        R::shadows, false, 1));
    EXPECT_FALSE(Kernel::applyDodgeBurn(image, {}, std::nullopt, false, R::shadows, false, 1))
        << "a stroke without samples";
    EXPECT_FALSE(Kernel::applySponge(image, shortCoverage, ImageEditorSpongeMode::saturate, false, 1));
    EXPECT_FALSE(Kernel::applyBlur(image, shortCoverage, 1, 2));
    EXPECT_FALSE(Kernel::applySharpen(image, shortCoverage, 1, 1));

    // A size in points with a null bitmap behind it. The 6 samples would fit a 3 × 2 image, so
    // what is refused is the lack of pixels.
    const PlatformImage sizeOnly(QSizeF(3, 2), QImage());
    EXPECT_FALSE(Kernel::applySponge(sizeOnly, rightCoverage, ImageEditorSpongeMode::saturate, false, 1));
    // Three pixels take 12 bytes per row, so 11 is one byte short of holding the last alpha.
    EXPECT_FALSE(Kernel::rgbaPixels(image, 3, 2, 11)) << "rows must be 4 × width bytes";
}

// A row of opaque pixels, dark on the left half and light on the right.
constexpr int edgeWidth = 24;
// One row of 24 pixels: columns 0 to 11 are dark and 12 to 23 light. Both values must be within 0
// to 255, since they end up in single bytes.
PlatformImage edge(int dark, int light)
{
    std::vector<Pixel> pixels;
    for (int x = 0; x < edgeWidth; ++x) {
        const int v = x < edgeWidth / 2 ? dark : light;
        pixels.push_back({v, v, v, 255});
    }
    return retouchKernelImageOf(edgeWidth, 1, pixels);
}

// Compares row 0 only, which is the whole image for the one-row edges used here. `b` must be at
// least as wide as `a`. The checks are not fatal, so each differing column is reported.
void expectSamePixels(const PlatformImage& a, const PlatformImage& b)
{
    for (int x = 0; x < a.bitmap.width(); ++x)
        EXPECT_EQ(pixelAt(a, x), pixelAt(b, x)) << "at " << x;
}

TEST(RetouchKernel, BlurSoftensAndSharpenSteepensAnEdgeOnlyUnderTheCoverage)
{
    constexpr int last = edgeWidth / 2 - 1; // the last dark pixel
    const PlatformImage input = edge(40, 200);
    // The coverage ends exactly where the edge lies: column 11 is the last covered pixel and
    // column 12, the first light one, gets none. A blur that ignored the coverage would therefore
    // show at column 12 at once.
    std::vector<std::uint8_t> leftHalf(edgeWidth, 0);
    std::fill(leftHalf.begin(), leftHalf.begin() + edgeWidth / 2, 255);

    const auto blurred = Kernel::applyBlur(input, full(edgeWidth), 1, 2);
    ASSERT_TRUE(blurred);
    // The blur has to pull both sides of the edge towards each other, so the checks ask for a
    // direction and leave the exact kernel weights open.
    EXPECT_GT(pixelAt(*blurred, last)[0], 40);
    EXPECT_LT(pixelAt(*blurred, last + 1)[0], 200);
    EXPECT_EQ(pixelAt(*blurred, last)[3], 255);
    // Column 0 is 12 pixels from the light half, out of reach of this blur, so it averages nothing
    // but 40s.
    EXPECT_EQ(pixelAt(*blurred, 0)[0], 40) << "flat areas stay";

    const auto halfBlurred = Kernel::applyBlur(input, leftHalf, 1, 2);
    ASSERT_TRUE(halfBlurred);
    EXPECT_GT(pixelAt(*halfBlurred, last)[0], 40);
    EXPECT_EQ(pixelAt(*halfBlurred, last + 1)[0], 200) << "no coverage, no change";

    // Sharpening overshoots on both sides of an edge. Values of 100 and 150 leave room below and
    // above, so the overshoot shows instead of being cut at 0 or 255.
    const PlatformImage soft = edge(100, 150);
    const auto sharpened = Kernel::applySharpen(soft, full(edgeWidth), 1, 1);
    ASSERT_TRUE(sharpened);
    EXPECT_LT(pixelAt(*sharpened, last)[0], 100);
    EXPECT_GT(pixelAt(*sharpened, last + 1)[0], 150);
    EXPECT_EQ(pixelAt(*sharpened, 0)[0], 100) << "flat areas stay";

    // A weaker amount still sharpens, less.
    const auto gentle = Kernel::applySharpen(soft, full(edgeWidth), 1, 0.05);
    ASSERT_TRUE(gentle);
    EXPECT_LT(pixelAt(*gentle, last)[0], 100);
    // On the dark side a higher value means less overshoot, so the weaker amount has to end
    // between the sharpened value and the original 100.
    EXPECT_GT(pixelAt(*gentle, last)[0], pixelAt(*sharpened, last)[0]);

    // Strength 0 leaves every byte, however strong the effect.
    const auto unblurred = Kernel::applyBlur(input, full(edgeWidth), 0, 5);
    const auto unsharpened = Kernel::applySharpen(soft, full(edgeWidth), 0, 3);
    ASSERT_TRUE(unblurred && unsharpened);
    // Exact equality matters: even a rounding step of 1 from a blend at weight 0 would alter
    // pixels that the tool should leave as they were.
    expectSamePixels(*unblurred, input);
    expectSamePixels(*unsharpened, soft);
}

TEST(RetouchKernel, MaskedOverlayMixesByCoverageAndStrength)
{
    const PlatformImage base = solid({0, 0, 0, 255}, 2, 1);
    const PlatformImage over = solid({200, 100, 0, 255}, 2, 1);
    // 51 / 255 is 0.2, a weight without a remainder, so the products below come out as whole
    // numbers: 200 × 0.2 × 0.5 = 20 and 100 × 0.2 × 0.5 = 10.
    const std::vector<std::uint8_t> coverage{255, 51};
    const auto out = Kernel::maskedOverlay(base, over, coverage, 0.5);
    ASSERT_TRUE(out);
    EXPECT_EQ(pixelAt(*out, 0), (Pixel{100, 50, 0, 255}));
    // A fifth of the processed pixel, at half strength: a tenth.
    EXPECT_EQ(pixelAt(*out, 1), (Pixel{20, 10, 0, 255}));

    // Over transparency the processed colour comes with its alpha.
    const auto onClear = Kernel::maskedOverlay(solid({0, 0, 0, 0}), solid({200, 100, 0, 255}), full(), 1);
    ASSERT_TRUE(onClear);
    // Alpha is mixed with the same weight as the colour and goes from 0 to 255. Were it left at 0,
    // a red of 200 would break the premultiplied limit.
    EXPECT_EQ(pixelAt(*onClear, 0), (Pixel{200, 100, 0, 255}));
}

} // namespace
} // namespace nilt
