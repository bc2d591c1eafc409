/*
 * Checks the fill renderers byte by byte: solid colour, gradient and pattern fills go through the
 * renderImage overloads, single tiles through tileImage, and cut-outs of a pattern through
 * renderPatternPart. Some tests compare pixels with values worked out by hand from pixel centres.
 * Others compare two renders with each other, such as a shifted, mirrored or cropped one with its
 * plain twin. Pixels are premultiplied RGBA bytes, so a half-transparent grey has smaller colour
 * bytes too. Gradient tests start from blackWhite() and pattern tests mostly from a default
 * content, changing just the fields under test.
 */
#include "render/adjustments/KernelTestSupport.h"

#include "document/adjustments/ImageEditorFillRendering.h"
#include "document/adjustments/ImageEditorPatternTile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using test::Pixel;

// NaN compares false with every number, so a guard written as "size <= 0" would let it through;
// the size checks have to reject it explicitly.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Fields other than the preset keep their defaults, which the tests below rely on: a linear ramp,
// black at the left and white at the right, spanning the full width, without dither.
ImageEditorGradientFillContent blackWhite()
{
    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::blackWhite;
    return content;
}

TEST(FillRendering, SizesThatCannotHaveABitmapAreRefusedWithoutAllocating)
{
    // 1e7 x 1e7 would be 1e14 pixels, far beyond a 32-bit count. 40000 x 1 is small in area, so
    // there it is the length of one side that has to be refused.
    const struct {
        double width;
        double height;
    } refused[] = {{notANumber, 10}, {10, infinity}, {1e7, 1e7}, {40000, 1}};
    for (const auto& size : refused) {
        const PlatformImage solid = renderImage(ImageEditorSolidColorFillContent(1, 0, 0), size.width, size.height);
        const PlatformImage pattern = renderImage(ImageEditorPatternFillContent{}, false, size.width, size.height);
        const PlatformImage gradient = renderImage(blackWhite(), size.width, size.height);
        for (const PlatformImage* image : {&solid, &pattern, &gradient})
            EXPECT_FALSE(image->hasBitmap()) << size.width << " x " << size.height;
    }
    // A side that is not above 0: solid and pattern give the bare size; the
    // gradient's rounding rule still makes one pixel of it.
    EXPECT_FALSE(renderImage(ImageEditorSolidColorFillContent(1, 0, 0), 0, 100).hasBitmap());
    // The logical size survives although there is no bitmap, so a caller can still lay out an
    // image of zero width.
    const PlatformImage pattern = renderImage(ImageEditorPatternFillContent{}, false, 0, 100);
    EXPECT_FALSE(pattern.hasBitmap());
    EXPECT_EQ(pattern.size, QSizeF(0, 100));
    EXPECT_EQ(renderImage(blackWhite(), 0, 100).bitmap.size(), QSize(1, 100));
}

// The logical size keeps its fractions while the bitmap rounds to whole pixels: 10.5 becomes 11
// and 10.4 becomes 10. The colour bytes are the components times 255, for example 0.2 * 255 = 51.
TEST(FillRendering, SolidColour)
{
    const PlatformImage image = renderImage(ImageEditorSolidColorFillContent(0.2, 0.4, 0.6), 10.5, 10.4);
    EXPECT_EQ(image.size, QSizeF(10.5, 10.4));
    ASSERT_EQ(image.bitmap.size(), QSize(11, 10));
    for (const Pixel& p : test::pixelsOf(image.bitmap))
        ASSERT_EQ(p, (Pixel{51, 102, 153, 255}));
}

TEST(FillRendering, LinearGradientGeometry)
{
    // The odd width puts the centre of pixel 50 at 50.5, exactly half of 101. Pixel 0 has t = 0.5
    // / 101 = 0.00495, which times 255 is 1.26 and rounds to 1; the middle gives 127.5 and rounds
    // up to 128.
    const PlatformImage image = renderImage(blackWhite(), 101, 3);
    ASSERT_EQ(image.bitmap.size(), QSize(101, 3));
    // t = 0.5 ± 50/101 at the ends, exactly 0.5 in the middle.
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(test::pixelAt(image.bitmap, 0, y), (Pixel{1, 1, 1, 255}));
        EXPECT_EQ(test::pixelAt(image.bitmap, 50, y), (Pixel{128, 128, 128, 255}));
        EXPECT_EQ(test::pixelAt(image.bitmap, 100, y), (Pixel{254, 254, 254, 255}));
    }
    // At 90° it runs from the top row to the bottom row.
    ImageEditorGradientFillContent down = blackWhite();
    down.angle = 90;
    const QImage vertical = renderImage(down, 4, 9).bitmap;
    for (int y = 1; y < 9; ++y) {
        EXPECT_GT(test::pixelAt(vertical, 0, y)[0], test::pixelAt(vertical, 0, y - 1)[0]);
        // At 90° x has no part in t, so columns 0 and 3 must agree to the byte.
        EXPECT_EQ(test::pixelAt(vertical, 3, y), test::pixelAt(vertical, 0, y));
    }
}

TEST(FillRendering, OtherGradientStyles)
{
    ImageEditorGradientFillContent radial = blackWhite();
    radial.style = ImageEditorGradientFillStyle::radial;
    // All four pixel centres of a 2 x 2 image are equally far from the middle, hence one value:
    // 0.707 * 255 = 180. With a radius smaller than that distance they would all lie past the end
    // of the ramp and turn white.
    radial.scale = 0.25;
    // The radius never drops below one pixel: √0.5 from the centre is 0.707.
    for (const Pixel& p : test::pixelsOf(renderImage(radial, 2, 2).bitmap))
        EXPECT_EQ(p, (Pixel{180, 180, 180, 255}));
    ImageEditorGradientFillContent angle = blackWhite();
    angle.style = ImageEditorGradientFillStyle::angle;
    // In a 5 x 5 image the centre of pixel (2, 2) is the centre of the sweep, where no angle is
    // defined; it has to take the start colour.
    const QImage swept = renderImage(angle, 5, 5).bitmap;
    EXPECT_EQ(test::pixelAt(swept, 2, 2), (Pixel{0, 0, 0, 255}));
    // Clockwise on screen from the direction (to the right): below the
    // centre comes before above it.
    EXPECT_LT(test::pixelAt(swept, 2, 4)[0], test::pixelAt(swept, 2, 0)[0]);
    ImageEditorGradientFillContent reflected = blackWhite();
    reflected.style = ImageEditorGradientFillStyle::reflected;
    // Pixel 4 of 9 sits on the axis and gets the start colour. Pixels 1 and 7 are both 3 pixels
    // away from it, on opposite sides, so they must match.
    const QImage mirrored = renderImage(reflected, 9, 1).bitmap;
    EXPECT_EQ(test::pixelAt(mirrored, 4, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(test::pixelAt(mirrored, 1, 0), test::pixelAt(mirrored, 7, 0));
}

TEST(FillRendering, ReversedStopsKeepTheirMixingCurveMirrored)
{
    ImageEditorGradientFillContent content;
    // The last value of the first stop, 0.3, makes the mix between the stops lopsided. With a
    // symmetric mix, a reversal that swapped the colours but not the curve would still pass.
    content.colorStops = std::vector<ImageEditorGradientColorStop>{{0, 0, 0, 0, 1, 0.3}, {1, 1, 1, 1, 1, 0.5}};
    ImageEditorGradientFillContent reversed = content;
    reversed.reverse = true;
    const QImage forward = renderImage(content, 41, 1).bitmap;
    const QImage backward = renderImage(reversed, 41, 1).bitmap;
    for (int x = 0; x < 41; ++x) {
        const int a = test::pixelAt(forward, x, 0)[0];
        // Pixel x of one render and pixel 40 - x of the other sample t and 1 - t. The tolerance of
        // 1 covers a value near a half that rounds differently on the two sides.
        const int b = test::pixelAt(backward, 40 - x, 0)[0];
        EXPECT_LE(std::abs(a - b), 1) << x;
    }
}

TEST(FillRendering, GradientOpacityDitherAndDefaultColours)
{
    // Opaque stops at opacity 0.5: every alpha byte is 128 and colour halves.
    const QImage half = renderImage(blackWhite(), 101, 1, ImageEditorGradientRenderDefaults::foregroundColor,
                                    ImageEditorGradientRenderDefaults::backgroundColor, {0.5, 0.5}, 0.5)
                            .bitmap;
    for (const Pixel& p : test::pixelsOf(half))
        EXPECT_EQ(p[3], 128);
    // The middle grey is 0.5 and the alpha 0.5, so the premultiplied colour is 0.25 * 255 = 63.75,
    // rounded to 64.
    EXPECT_EQ(test::pixelAt(half, 50, 0), (Pixel{64, 64, 64, 128}));

    ImageEditorGradientFillContent dithered = blackWhite();
    dithered.dither = true;
    // Dither may move a byte by at most two levels from the plain ramp, so it cannot shift the
    // gradient visibly.
    EXPECT_LE(test::largestDifference(renderImage(dithered, 64, 8).bitmap, renderImage(blackWhite(), 64, 8).bitmap), 2);

    // foregroundBackground with the renderer's defaults: the endpoint colours
    // are opaque stops, so red runs to black (clear's colour).
    ImageEditorGradientFillContent fb;
    fb.preset = ImageEditorGradientFillPreset::foregroundBackground;
    // The smaller scale shortens the ramp so that pixels 0 and 39 lie beyond its ends and show
    // pure end colours. At full length pixel 0 would be at t = 0.5 / 40 = 0.0125, already slightly
    // mixed.
    fb.scale = 0.25;
    const QImage redToBlack = renderImage(fb, 40, 1).bitmap;
    EXPECT_EQ(test::pixelAt(redToBlack, 0, 0), (Pixel{255, 59, 48, 255}));
    EXPECT_EQ(test::pixelAt(redToBlack, 39, 0), (Pixel{0, 0, 0, 255}));
}

// The default side of 100 is six 16-pixel tiles and 4 pixels over, so a tiling anchored at the top
// would not line up with one anchored at the bottom.
QImage pattern(const ImageEditorPatternFillContent& content, int size = 100, bool knocksOut = false)
{
    return renderImage(content, knocksOut, size, size).bitmap;
}

TEST(FillRendering, PatternTilesFromTheBottomLeft)
{
    const QImage image = pattern({});
    ASSERT_EQ(image.size(), QSize(100, 100));
    // Default: checkerboard of 16-pixel tiles, 0.55 opacity, the first square
    // in the bottom-left corner.
    EXPECT_EQ(test::pixelAt(image, 0, 99)[3], 140);
    // Row 91 is 8 rows above the bottom row, one square up, and column 8 is one square to the
    // right. Either step alone lands on an empty square, both together on a filled one: 0.55 * 255
    // = 140.
    EXPECT_EQ(test::pixelAt(image, 0, 91)[3], 0);
    EXPECT_EQ(test::pixelAt(image, 8, 99)[3], 0);
    EXPECT_EQ(test::pixelAt(image, 8, 91)[3], 140);
    // The bounds keep y - 16 and x + 16 inside the image. Steps of 7 and 5 share no factor with
    // 16, so the samples fall on changing places within the tile instead of repeating one.
    for (int y = 16; y < 100; y += 7) {
        for (int x = 0; x < 84; x += 5) {
            EXPECT_EQ(test::pixelAt(image, x, y), test::pixelAt(image, x + 16, y));
            EXPECT_EQ(test::pixelAt(image, x, y), test::pixelAt(image, x, y - 16));
        }
    }
    // The knocked-out tile is the complement.
    const QImage knocked = pattern({}, 100, true);
    EXPECT_EQ(test::pixelAt(knocked, 0, 99)[3], 0);
    EXPECT_EQ(test::pixelAt(knocked, 8, 99)[3], 140);
}

TEST(FillRendering, PatternOffsetsAndFlips)
{
    const QImage base = pattern({});
    ImageEditorPatternFillContent shifted;
    // The vertical offset is half a square. A shift in the wrong direction would be 8 rows off,
    // which swaps filled and empty squares and fails the comparison.
    shifted.offsetX = 8;
    shifted.offsetY = 4; // up, as the tiling's y points up
    const QImage moved = pattern(shifted);
    for (int y = 4; y < 100; y += 3) {
        for (int x = 0; x < 92; x += 3)
            EXPECT_EQ(test::pixelAt(moved, x + 8, y - 4), test::pixelAt(base, x, y));
    }
    // Scale 2 and a flip: tiles twice as wide and mirrored, before the offset.
    ImageEditorPatternFillContent wide;
    // Squares are now 16 pixels wide, so x = 8 is still in the first one, where the unscaled
    // pattern is already empty, and x = 24 is in the second. The flip swaps the two.
    wide.scaleX = 2;
    ImageEditorPatternFillContent flipped = wide;
    flipped.flipsHorizontally = true;
    EXPECT_EQ(test::pixelAt(pattern(wide), 8, 99)[3], 140);
    EXPECT_EQ(test::pixelAt(pattern(wide), 24, 99)[3], 0);
    EXPECT_EQ(test::pixelAt(pattern(flipped), 8, 99)[3], 0);
    EXPECT_EQ(test::pixelAt(pattern(flipped), 24, 99)[3], 140);
}

TEST(FillRendering, PatternRepeatModes)
{
    ImageEditorPatternFillContent mirror;
    // Diagonal stripes are not their own mirror image, so the symmetry found below must come from
    // the repeat mode.
    mirror.kind = ImageEditorPatternOverlayKind::diagonalStripes;
    mirror.repeatMode = ImageEditorPatternRepeatMode::mirror;
    const QImage mirrored = pattern(mirror);
    // Symmetric about the tile edges x = 16 and (bottom-up) y = 16.
    for (int i = 0; i < 16; ++i) {
        for (int y = 40; y < 100; y += 9)
            EXPECT_EQ(test::pixelAt(mirrored, 15 - i, y), test::pixelAt(mirrored, 16 + i, y));
        // Tiles count from the bottom, so the edge at 16 lies between rows 83 and 84 of the 100
        // rows.
        for (int x = 0; x < 100; x += 9)
            EXPECT_EQ(test::pixelAt(mirrored, x, 83 - i), test::pixelAt(mirrored, x, 84 + i));
    }
    // Each tile column is displaced by a quarter tile from the one before, so the pattern repeats
    // after four columns, 4 * 16 = 64 pixels. A plain repeat would pass that check too, which is
    // why a difference at one tile is also required.
    ImageEditorPatternFillContent quarter;
    quarter.repeatMode = ImageEditorPatternRepeatMode::quarterDrop;
    const QImage dropped = pattern(quarter, 160);
    bool differsAtOneTile = false;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 96; ++x) {
            EXPECT_EQ(test::pixelAt(dropped, x, y), test::pixelAt(dropped, x + 64, y));
            differsAtOneTile |= test::pixelAt(dropped, x, y) != test::pixelAt(dropped, x + 16, y);
        }
    }
    EXPECT_TRUE(differsAtOneTile);
}

TEST(FillRendering, APatternPartIsTheWholeRenderCutToItsBox)
{
    // The turn, the fractional scale and the fractional offset make samples fall between tile
    // pixels. A part matches the whole here just if it computes its coordinates from the full 90 x
    // 70 area and not from its own box.
    ImageEditorPatternFillContent turned;
    turned.kind = ImageEditorPatternOverlayKind::dots;
    turned.repeatMode = ImageEditorPatternRepeatMode::brick;
    turned.angle = -35;
    turned.scaleX = 0.6;
    turned.offsetX = -13.25;
    turned.offsetY = 5;
    ImageEditorPatternFillContent dropped;
    dropped.repeatMode = ImageEditorPatternRepeatMode::quarterDrop;
    dropped.flipsHorizontally = true;
    const QRect boxes[] = {QRect(0, 0, 1, 1), QRect(37, 12, 21, 9), QRect(0, 69, 90, 1), QRect(89, 0, 1, 70),
                           QRect(0, 0, 90, 70)};
    for (const auto& [content, knocksOut] :
         {std::pair{ImageEditorPatternFillContent{}, false}, std::pair{turned, true}, std::pair{dropped, false}}) {
        const QImage whole = renderImage(content, knocksOut, 90, 70).bitmap;
        for (const QRect& box : boxes) {
            const QImage part = renderPatternPart(content, knocksOut, 90, 70, box);
            EXPECT_EQ(part.format(), whole.format());
            EXPECT_EQ(part, whole.copy(box)) << int(content.repeatMode) << " at " << box.x() << ", " << box.y() << " "
                                             << box.width() << " x " << box.height();
        }
    }
    // Boxes that leave the area are refused, not clipped: 80 + 11 = 91 is one pixel past the right
    // edge, while 60 + 10 = 70 still fits.
    for (const QRect& box : {QRect(), QRect(80, 60, 11, 10), QRect(-1, 0, 5, 5)})
        EXPECT_TRUE(renderPatternPart({}, false, 90, 70, box).isNull()) << box.x() << ", " << box.width();
    EXPECT_TRUE(renderPatternPart({}, false, notANumber, 70, QRect(0, 0, 4, 4)).isNull());
}

TEST(PatternTile, SizeAndMotif)
{
    // The side is rounded and held within 6 to 64 pixels; NaN ends at the upper bound.
    const struct {
        double size;
        int pixels;
    } sizes[] = {{3, 6}, {16, 16}, {100, 64}, {notANumber, 64}, {10.4, 10}};
    for (const auto& s : sizes) {
        const PlatformImage tile = tileImage(ImageEditorPatternOverlayKind::dots, RGBAColor::black(), 1, s.size, false);
        EXPECT_EQ(tile.bitmap.size(), QSize(s.pixels, s.pixels)) << s.size;
    }
    // Opacity clamps to 0.05…1 and replaces the colour's alpha.
    const QImage faint = tileImage(ImageEditorPatternOverlayKind::checkerboard, {1, 0, 0, 1}, 0, 16, false).bitmap;
    // An opacity of 0 is raised to 0.05, and 0.05 * 255 = 12.75 gives alpha 13. Premultiplied full
    // red carries the same 13.
    EXPECT_EQ(test::pixelAt(faint, 0, 15), (Pixel{13, 0, 0, 13}));
    EXPECT_EQ(test::pixelAt(faint, 15, 15), (Pixel{0, 0, 0, 0}));
    // With the motif knocked out, the centre of the tile is the hole and the corner is filled.
    const QImage dot = tileImage(ImageEditorPatternOverlayKind::dots, RGBAColor::white(), 1, 30, true).bitmap;
    EXPECT_EQ(test::pixelAt(dot, 15, 15)[3], 0);
    EXPECT_EQ(test::pixelAt(dot, 1, 1)[3], 255);
}

} // namespace
} // namespace nilt
