/*
 * Checks image operations on small images whose results can be worked out by hand, by reading
 * single pixels or comparing whole bitmaps. Sizes are in points and bitmaps in pixels, and the two
 * may differ. Drawing rects have y growing upwards while pixelAt counts rows from the top, so
 * expected positions are often flipped; selections are given from the top, like the pixels. The
 * last tests cover the mask helpers and the arithmetic that settles pixel sizes.
 */
#include "render/TestImages.h"

#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionMaskImage.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "platform/WorkingFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>

namespace nilt {
namespace {

using namespace testimages;
namespace P = ImageEditorImageProcessing;

// Red, green, blue and alpha, the colours already multiplied by alpha.
const Pixel red{255, 0, 0, 255};
const Pixel blue{0, 0, 255, 255};
const Pixel clear{0, 0, 0, 0};

TEST(ImageProcessing, RenderedImageSizes)
{
    const auto nothing = [](QPainter&, const QRectF&) {};
    EXPECT_FALSE(P::renderedImage({0, 5}, nothing));
    EXPECT_FALSE(P::renderedImage({5, -1}, nothing));
    EXPECT_FALSE(P::renderedImage({std::numeric_limits<double>::quiet_NaN(), 5}, nothing));
    // Sides round up to whole pixels, so the smallest canvas still has one, while the size in
    // points stays 0.4.
    const auto tiny = P::renderedImage({0.4, 0.4}, nothing);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->bitmap.size(), QSize(1, 1));
    EXPECT_EQ(tiny->size, QSizeF(0.4, 0.4));
    EXPECT_EQ(pixelAt(*tiny, 0, 0), clear);
    // Filling the rect reaches the last pixel in full only because 10.5 points are stretched over
    // 11 pixels; drawn one to one, half of column 10 would stay clear.
    const auto odd = P::renderedImage({10.5, 20.5}, [](QPainter& painter, const QRectF& rect) {
        EXPECT_EQ(rect, QRectF(0, 0, 10.5, 20.5));
        painter.fillRect(rect, Qt::red);
    });
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->bitmap.size(), QSize(11, 21));
    EXPECT_EQ(pixelAt(*odd, 10, 20), red) << "the step draws in points over the whole bitmap";
}

TEST(ImageProcessing, DrawingSpaceHasItsOriginAtTheBottomLeft)
{
    const PlatformImage square = filled(2, 2, red);
    // A 2 x 2 image drawn into (0, 0, 2, 2) of a 4 x 4 canvas lands in the
    // bottom-left corner of the bitmap, as in a y-up context.
    const auto redrawn = P::redrawnImage(square, {4, 4}, {2, 2});
    ASSERT_TRUE(redrawn);
    EXPECT_EQ(pixelAt(*redrawn, 0, 3), red);
    EXPECT_EQ(pixelAt(*redrawn, 0, 0), clear);
    // A canvas rect (x, y, w, h) is placed at (x, H − y − h, w, h).
    const auto placed = P::placedImage(square, {4, 4}, QRectF(2, 0, 2, 2));
    ASSERT_TRUE(placed);
    EXPECT_EQ(pixelAt(*placed, 3, 3), red);
    EXPECT_EQ(pixelAt(*placed, 3, 0), clear);
    // Cropping takes the rect's content to the origin (bottom left).
    const PlatformImage quarters = imageOf(2, {red, blue, blue, blue});
    const auto cropped = P::offsetImage(quarters, {1, 1}, QRectF(0, 1, 1, 1));
    ASSERT_TRUE(cropped);
    EXPECT_EQ(pixelAt(*cropped, 0, 0), red);
}

// A redraw into a rect of the drawing space lays the bytes the painter lays
// drawing the image there, replacing what lies beneath: moved between
// pixels, scaled, on a canvas of points apart from its pixels.
TEST(ImageProcessing, RedrawnInARectLaysThePaintersBytes)
{
    QImage noisy(120, 90, workingFormat);
    std::uint32_t seed = 7;
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int a = int(seed >> 24);
            // No channel exceeds alpha, as premultiplied pixels require: alpha 200 gives 100, 66
            // and 50.
            noisy.setPixel(x, y, qRgba(a / 2, a / 3, a / 4, a));
        }
    const PlatformImage image(noisy);
    struct Case {
        QSizeF canvas;
        QRectF rect;
    };
    // In turn: a shift between pixels, a stretch to 130.5 x 88, half size with 20.5 points off the
    // left edge, a canvas of 150.5 x 120.25 points on 151 x 121 pixels, and whole positions at
    // full size.
    const Case cases[] = {
        {{200, 150}, {0.5, 0.25, 120, 90}},   {{200, 150}, {10.25, 3.75, 130.5, 88}}, {{200, 150}, {-20.5, 30, 60, 45}},
        {{150.5, 120.25}, {3, 4.5, 120, 90}}, {{200, 150}, {0, 0, 120, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2 %3 x %4")
                         .arg(c.rect.x())
                         .arg(c.rect.y())
                         .arg(c.rect.width())
                         .arg(c.rect.height())
                         .toStdString());
        const auto painted = P::renderedImage(c.canvas, [&](QPainter& painter, const QRectF& rect) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            P::drawImage(painter, rect.height(), image, c.rect);
        });
        const auto redrawn = P::redrawnImageInRect(image, c.canvas, c.rect);
        ASSERT_TRUE(painted && redrawn);
        EXPECT_TRUE(redrawn->bitmap == painted->bitmap);
        EXPECT_EQ(redrawn->size, painted->size);
    }
}

TEST(ImageProcessing, TurnsAndFlips)
{
    // Three columns, the bottom row green.
    const Pixel green{0, 255, 0, 255};
    const PlatformImage image = imageOf(3, {red, red, blue, green, green, green});
    // This is one quarter turn, so the last argument is not a count of turns: the pixel at (x, y)
    // goes to (y, 2 - x).
    const auto turned = P::quarterTurnedImage(image, {2, 3}, 2);
    ASSERT_TRUE(turned);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(pixelAt(*turned, 1, y), green) << "the bottom edge becomes the right edge";
    EXPECT_EQ(pixelAt(*turned, 0, 0), blue) << "counter-clockwise: the top-right corner goes to the top left";

    // Flipping twice restores the image, but so would a flip that does nothing; the inequality
    // rules that out. It holds both ways, as the rows differ and the top row is not symmetric.
    for (const auto direction : {P::FlipDirection::horizontal, P::FlipDirection::vertical}) {
        const auto once = P::flippedImage(direction, image, image.size);
        ASSERT_TRUE(once);
        EXPECT_NE(once->bitmap, image.bitmap);
        EXPECT_EQ(P::flippedImage(direction, *once, image.size)->bitmap, image.bitmap);
    }
    EXPECT_EQ(pixelAt(*P::flippedImage(P::FlipDirection::horizontal, image, image.size), 0, 0), blue);

    // Half a turn takes (x, y) to (2 - x, 1 - y), so the left column gets green from the bottom
    // right and blue from the top right.
    const auto half = P::imageRotatedAboutCenter(image, image.size, image.size, std::numbers::pi);
    ASSERT_TRUE(half);
    EXPECT_EQ(pixelAt(*half, 0, 0), green);
    EXPECT_EQ(pixelAt(*half, 0, 1), blue);
}

TEST(ImageProcessing, MasksAndSilhouettes)
{
    const PlatformImage image = filled(2, 1, {0, 200, 0, 200});
    // The mask's colour does not matter, only its alpha.
    const PlatformImage mask = imageOf(2, {{0, 0, 0, 255}, {0, 0, 0, 0}});
    // The left mask pixel is black but opaque; a mask read by brightness would hide it.
    const auto masked = P::maskedImage(image, image, mask, image.size);
    ASSERT_TRUE(masked);
    EXPECT_EQ(pixelAt(*masked, 0, 0), (Pixel{0, 200, 0, 200}));
    EXPECT_EQ(pixelAt(*masked, 1, 0), clear);

    // Only the alpha of the blue source is kept: white at alpha 128 is 128 in each premultiplied
    // channel.
    const auto silhouette = P::colorSilhouette(RGBAColor::white(), filled(1, 1, {0, 0, 128, 128}), {1, 1});
    ASSERT_TRUE(silhouette);
    EXPECT_EQ(pixelAt(*silhouette, 0, 0), (Pixel{128, 128, 128, 128}));
    const PlatformImage blank = P::colorSilhouetteOrBlank(RGBAColor::white(), PlatformImage(QSizeF(0, 3), QImage()));
    EXPECT_FALSE(blank.hasBitmap());
    EXPECT_EQ(blank.size, QSizeF(0, 3));
}

TEST(ImageProcessing, SelectionMasksInDocumentCoordinates)
{
    const QSizeF canvas(8, 8);
    const ImageEditorSelection topLeft = ImageEditorSelection::fromRect(QRectF(0, 0, 4, 4));
    // The rect is measured from the top left, so (1, 1) is inside it. Taken as y-up, the square
    // would fill the bottom rows and leave that pixel clear.
    const auto mask = P::selectionMaskImage(topLeft, canvas, canvas.height());
    ASSERT_TRUE(mask);
    EXPECT_EQ(pixelAt(*mask, 1, 1), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(*mask, 6, 6), clear);
    ImageEditorSelection inverted = topLeft;
    inverted.isInverted = true;
    const auto outside = P::selectionMaskImage(inverted, canvas, canvas.height());
    ASSERT_TRUE(outside);
    EXPECT_EQ(pixelAt(*outside, 1, 1), clear);
    EXPECT_EQ(pixelAt(*outside, 6, 6), (Pixel{255, 255, 255, 255}));

    // A default selection picks nothing, yet still gives a mask that can be read: clear, and white
    // once inverted.
    ImageEditorSelection empty;
    EXPECT_EQ(pixelAt(*P::selectionMaskImage(empty, canvas, 8), 3, 3), clear);
    empty.isInverted = true;
    EXPECT_EQ(pixelAt(*P::selectionMaskImage(empty, canvas, 8), 3, 3), (Pixel{255, 255, 255, 255}));
}

TEST(ImageProcessing, BlurKeepsTheImageAtZeroRadius)
{
    const PlatformImage image = filled(3, 3, red);
    EXPECT_EQ(*P::gaussianBlurredImage(0, image), image);
    EXPECT_EQ(*P::gaussianBlurredImage(std::numeric_limits<double>::quiet_NaN(), image), image);
    EXPECT_FALSE(P::gaussianBlurredImage(2, PlatformImage(QSizeF(3, 3), QImage())));
    // At radius 2 the blur of a 3 x 3 image takes in samples beyond its edges; were those
    // transparent, the corner would lose alpha.
    const auto blurred = P::gaussianBlurredImage(2, image);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->size, image.size);
    EXPECT_EQ(pixelAt(*blurred, 0, 0), red) << "edges are clamped, not faded";
}

TEST(MaskImageHelpers, ApplyingOffsetGrayAndThumbnail)
{
    const PlatformImage image = filled(4, 4, red);
    // The two mask pixels stretch over four columns, hiding 0 and 1 and keeping 2 and 3.
    const auto masked = imageApplyingMask(image, imageOf(2, {clear, blue}));
    ASSERT_TRUE(masked);
    EXPECT_EQ(pixelAt(*masked, 0, 2), clear);
    EXPECT_EQ(pixelAt(*masked, 3, 2), red);
    EXPECT_EQ(imageApplyingMask(image, filled(1, 1, blue))->bitmap, image.bitmap);
    EXPECT_FALSE(imageApplyingMask(PlatformImage(QSizeF(0, 0), QImage()), image));

    const auto moved = offsetImage(imageOf(2, {red, blue}), 1, 0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(pixelAt(*moved, 0, 0), clear);
    EXPECT_EQ(pixelAt(*moved, 1, 0), red);
    // A shift by the full width moves everything out and gives a clear image, not a missing one.
    EXPECT_EQ(pixelAt(*offsetImage(image, 4, 0), 3, 3), clear);

    const uint8_t bytes[] = {0, 128, 255, 7};
    const PlatformImage gray = opaqueGrayImage(2, 2, bytes, {20, 20});
    EXPECT_EQ(gray.size, QSizeF(20, 20));
    EXPECT_EQ(pixelAt(gray, 1, 0), (Pixel{128, 128, 128, 255}));
    EXPECT_EQ(pixelAt(gray, 1, 1), (Pixel{7, 7, 7, 255}));
    // 4 x 3 pixels need 12 bytes and only 3 are passed, so the result has no bitmap but keeps the
    // size asked for.
    const PlatformImage wrong = opaqueGrayImage(4, 3, std::span(bytes).first(3), {4, 3});
    EXPECT_FALSE(wrong.hasBitmap());
    EXPECT_EQ(wrong.size, QSizeF(4, 3));

    // The lesser side sets the scale: the pixel becomes a 4 x 4 square in columns 2 to 5, with
    // clear margins beside it.
    const PlatformImage thumb = aspectFitThumbnail(8, 4, filled(1, 1, red));
    ASSERT_TRUE(thumb.hasBitmap());
    EXPECT_EQ(thumb.bitmap.size(), QSize(8, 4));
    EXPECT_EQ(pixelAt(thumb, 3, 1), red) << "a small image is enlarged and centred";
    EXPECT_EQ(pixelAt(thumb, 0, 1), clear);
}

TEST(MaskSampling, ScalesAndPixelSizes)
{
    namespace S = ImageEditorMaskSampling;
    // An absent, non-positive, non-finite or too large scale falls back to 1. The limit is
    // inclusive: 67108864 is accepted below, one more is not.
    for (const std::optional<double> bad :
         {std::optional<double>(), std::optional(0.0), std::optional(-2.0),
          std::optional(std::numeric_limits<double>::infinity()),
          std::optional(std::numeric_limits<double>::quiet_NaN()), std::optional(67108865.0)})
        EXPECT_EQ(S::samplingScale(bad), 1);
    EXPECT_EQ(S::samplingScale(0.5), 0.5);
    EXPECT_EQ(S::samplingScale(67108864.0), 67108864.0);

    struct Case {
        double width;
        double height;
        std::optional<QSize> expected;
    };
    // Sides round up, save for an excess as tiny as 1e-10. The area is limited: 8192 x 8192 passes
    // and one more row does not. In the last case the product is only 1, so the area alone would
    // not reveal the oversized side.
    const Case cases[] = {
        {10.0000000001, 3, QSize(10, 3)},
        {10.001, 3, QSize(11, 3)},
        {0.2, 0.2, QSize(1, 1)},
        {8192, 8192, QSize(8192, 8192)},
        {8192, 8193, std::nullopt},
        {0, 4, std::nullopt},
        {std::numeric_limits<double>::infinity(), 4, std::nullopt},
        {1e300, 1e-300, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S::pixelSize(c.width, c.height), c.expected) << c.width << " x " << c.height;

    // The base size grows by a whole factor until it covers the wanted one: 250 / 100 = 2.5 rounds
    // up to 3 and applies to both sides.
    EXPECT_EQ(S::coveringPixelSize(100, 100, 250, 120), QSize(300, 300));
    EXPECT_EQ(S::coveringPixelSize(100, 50, 100, 50), QSize(100, 50));
    EXPECT_EQ(S::coveringPixelSize(100, 50, 200, 100), QSize(200, 100));
    EXPECT_FALSE(S::coveringPixelSize(0, 50, 200, 100));
    // 200 pixels across 100 points make 2 pixels a point, so 30 x 10 points need 60 x 20; a
    // negative height counts by its magnitude.
    EXPECT_EQ(S::resampledPixelSize(filled(200, 100, red), QRectF(0, 0, 100, 50), QRectF(0, 0, 30, -10)),
              QSize(60, 20));
}

} // namespace
} // namespace nilt
