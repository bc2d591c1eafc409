#include "pixels/ImageEditorBitmapMaskHelpers.h"

#include "document/ImageEditorLayerThumbnails.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "document/layers/LayerContentImages.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "pixels/PixelMath.h"
#include "platform/ParallelRows.h"
#include "platform/WorkingFormat.h"

#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>

namespace nilt {
namespace {

// Premultiplied pixels, each unlike its neighbours, so that every weight a
// draw samples with shows in the bytes.
QImage noisy(QSize size, std::uint32_t seed)
{
    QImage image(size, workingFormat);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int a = int(seed >> 24);
            image.setPixel(x, y, qRgba(a / 2, a / 3, a, a));
        }
    return image;
}

// Every byte of the content against every alpha of the mask, kept as the
// painter keeps it: a row a content byte, a column a mask alpha.
TEST(ImageKeptByMaskAlpha, KeepsEachByteAsThePainterDoes)
{
    QImage contentPixels(256, 256, workingFormat);
    QImage maskPixels(256, 256, workingFormat);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uchar* c = contentPixels.scanLine(y) + 4 * x;
            // Well-formed premultiplied colours under alpha y.
            c[0] = uchar(y);
            c[1] = uchar(y / 2);
            c[2] = uchar((x * y) / 255);
            c[3] = uchar(y);
            uchar* m = maskPixels.scanLine(y) + 4 * x;
            std::memset(m, x, 4);
        }
    const PlatformImage content(contentPixels);
    const PlatformImage mask(maskPixels);
    const std::optional<PlatformImage> kept = imageKeptByMaskAlpha(content, mask);
    ASSERT_TRUE(kept);
    const std::optional<PlatformImage> painted = ImageEditorImageProcessing::renderedImage(
        content.size, [&](QPainter& painter, const QRectF&) { drawMaskedByAlpha(painter, content, mask); });
    ASSERT_TRUE(painted);
    ASSERT_EQ(kept->bitmap.size(), painted->bitmap.size());
    for (int y = 0; y < 256; ++y)
        ASSERT_EQ(std::memcmp(kept->bitmap.constScanLine(y), painted->bitmap.constScanLine(y), 256 * 4), 0)
            << "content byte " << y;
}

// A mask of another size, over an image of points apart from its pixels (a
// turned layer's), each drawn over the image's points as the painter draws
// them.
TEST(ImageKeptByMaskAlpha, StretchesAsThePainterDoes)
{
    struct Case {
        const char* name;
        QSizeF imagePoints;
        QSize imagePixels;
        QSizeF maskPoints;
        QSize maskPixels;
    };
    const Case cases[] = {
        {"a turned layer's points", {546.4, 300.7}, {546, 301}, {546.4, 300.7}, {546, 301}},
        {"a smaller mask", {200, 150}, {200, 150}, {100, 75}, {100, 75}},
        {"a larger mask of other points", {200, 150}, {200, 150}, {180, 150}, {411, 333}},
        {"an image denser than its points", {100, 80}, {250, 200}, {100, 80}, {100, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlatformImage content(c.imagePoints, noisy(c.imagePixels, 1));
        const PlatformImage mask(c.maskPoints, noisy(c.maskPixels, 2));
        const std::optional<PlatformImage> kept = imageKeptByMaskAlpha(content, mask);
        ASSERT_TRUE(kept);
        const std::optional<PlatformImage> painted = ImageEditorImageProcessing::renderedImage(
            content.size, [&](QPainter& painter, const QRectF&) { drawMaskedByAlpha(painter, content, mask); });
        ASSERT_TRUE(painted);
        EXPECT_EQ(kept->size, painted->size);
        EXPECT_EQ(kept->bitmap, painted->bitmap);
    }
}

// A group's mask kept over a composite canvas as the painter keeps it
// (drawn into the canvas's points under the canvas's scale, destination-in):
// a mask pixel on pixel with the canvas, of other sizes, drawn at an offset,
// and made thinner or feathered first, over canvases of other densities.
TEST(KeptByMaskAlphaInPlace, KeepsTheCanvasAsThePainterDoes)
{
    struct Case {
        const char* name;
        QSize canvasPixels;
        QSizeF canvasPoints;
        QSize maskPixels;
        QPointF maskAt;
        double density;
        double feather;
    };
    const Case cases[] = {
        {"pixel on pixel", {300, 200}, {300, 200}, {300, 200}, {0, 0}, 1, 0},
        {"pixel on pixel, thinner", {300, 200}, {300, 200}, {300, 200}, {0, 0}, 0.4, 0},
        {"pixel on pixel, feathered", {300, 200}, {300, 200}, {300, 200}, {0, 0}, 1, 3},
        {"a smaller mask", {300, 200}, {300, 200}, {150, 100}, {0, 0}, 1, 0},
        {"a larger mask, feathered and thinner", {300, 200}, {300, 200}, {411, 333}, {0, 0}, 0.7, 2},
        {"a canvas of half its points", {150, 100}, {300, 200}, {300, 200}, {0, 0}, 1, 0},
        {"a canvas denser than its points", {500, 333}, {300, 200.5}, {300, 200}, {0, 0}, 1, 0},
        {"a mask drawn at an offset", {300, 200}, {300, 200}, {300, 200}, {12.5, -7}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlatformImage drawn(noisy(c.maskPixels, 2));
        const std::optional<PlatformImage> mask = adjustedMaskImage(std::nullopt, c.density, c.feather, drawn);
        ASSERT_TRUE(mask);
        const QImage maskBitmap = toWorkingFormat(mask->bitmap);
        const QTransform world = QTransform::fromScale(c.canvasPixels.width() / c.canvasPoints.width(),
                                                       c.canvasPixels.height() / c.canvasPoints.height());
        const QRectF target(c.maskAt, c.canvasPoints);
        const QImage canvas = noisy(c.canvasPixels, 1);
        QImage kept = canvas.copy();
        ASSERT_TRUE(keptByMaskAlphaInPlace(kept, maskBitmap, world, target));
        QImage painted = canvas.copy();
        QPainter painter(&painted);
        painter.setTransform(world);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(target, maskBitmap, QRectF(maskBitmap.rect()));
        painter.end();
        EXPECT_EQ(kept, painted);
    }
    QImage other(8, 8, workingFormat);
    other.fill(Qt::red);
    EXPECT_FALSE(
        keptByMaskAlphaInPlace(other, other.convertToFormat(QImage::Format_ARGB32), QTransform(), QRectF(0, 0, 8, 8)));
}

// A group's chain of masks, each laid over a white canvas (or the masks
// before it), as the painter's two draws lay it: masks at the canvas's size,
// of other sizes, over a canvas between whole points.
TEST(ImageKeptByMaskAlpha, LaysAGroupsMaskOverItsCanvasAsThePainterDoes)
{
    struct Case {
        const char* name;
        QSizeF canvas;
        QSize maskPixels;
        QSizeF maskPoints;
    };
    const Case cases[] = {
        {"at the canvas's size", {300, 200}, {300, 200}, {300, 200}},
        {"smaller", {300, 200}, {120, 90}, {120, 90}},
        {"denser", {300, 200}, {450, 300}, {300, 200}},
        {"a canvas between whole points", {300.5, 200.25}, {300, 200}, {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage maskPixels(c.maskPixels, workingFormat);
        for (int y = 0; y < maskPixels.height(); ++y)
            for (int x = 0; x < maskPixels.width(); ++x)
                std::memset(maskPixels.scanLine(y) + 4 * x, (x * 7 + y * 13) % 256, 4);
        const PlatformImage mask(c.maskPoints, maskPixels);
        const PlatformImage white = makeWhiteImage(c.canvas);
        const std::optional<PlatformImage> painted = imageApplyingMask(white, mask);
        const std::optional<PlatformImage> kept = imageKeptByMaskAlpha(white, mask);
        ASSERT_TRUE(painted && kept);
        EXPECT_EQ(kept->size, painted->size);
        EXPECT_EQ(kept->bitmap, painted->bitmap);
        // Made without the white canvas, for a canvas of whole points.
        const std::optional<PlatformImage> overWhite = whiteKeptByMaskAlpha(c.canvas, mask);
        EXPECT_EQ(overWhite.has_value(), c.canvas == QSizeF(c.canvas.toSize()));
        if (overWhite) {
            EXPECT_EQ(overWhite->size, painted->size);
            EXPECT_EQ(overWhite->bitmap, painted->bitmap);
        }
        // The next group's mask over the first's.
        const std::optional<PlatformImage> twicePainted = imageApplyingMask(*painted, mask);
        const std::optional<PlatformImage> twiceKept = imageKeptByMaskAlpha(*kept, mask);
        ASSERT_TRUE(twicePainted && twiceKept);
        EXPECT_EQ(twiceKept->bitmap, twicePainted->bitmap);
    }
}

// A thinner mask's every byte, 255 − (255 − alpha) × density rounded, as
// gray; a feathered one thinned after its blur.
TEST(AdjustedMaskImage, ThinsEveryAlphaByDensity)
{
    QImage pixels(256, 3, workingFormat);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 3; ++y)
            std::memset(pixels.scanLine(y) + 4 * x, x, 4);
    for (const double density : {0.0, 0.37, 0.5, 0.999}) {
        SCOPED_TRACE(density);
        const std::optional<PlatformImage> thinned = adjustedMaskImage(std::nullopt, density, 0, PlatformImage(pixels));
        ASSERT_TRUE(thinned);
        ASSERT_EQ(thinned->bitmap.size(), pixels.size());
        for (int x = 0; x < 256; ++x) {
            const uchar expected = PixelMath::byteFromScaled(255 - (255 - x) * density);
            const uchar* p = thinned->bitmap.constScanLine(2) + 4 * x;
            ASSERT_TRUE(p[0] == expected && p[1] == expected && p[2] == expected && p[3] == expected) << "alpha " << x;
        }
    }
    const std::optional<PlatformImage> blurred = adjustedMaskImage(std::nullopt, 1, 2, PlatformImage(pixels));
    const std::optional<PlatformImage> both = adjustedMaskImage(std::nullopt, 0.5, 2, PlatformImage(pixels));
    ASSERT_TRUE(blurred && both);
    const std::optional<ImageAlphaBytes> alpha = alphaBytes(*blurred);
    ASSERT_TRUE(alpha);
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(both->bitmap.constScanLine(1)[4 * x + 3],
                  PixelMath::byteFromScaled(255 - (255 - alpha->bytes[256 + x]) * 0.5));
}

// The mask passes of a composite read under a stop already asked (a
// writer's, on a worker lent the document) give back at once: of a
// 2048-row canvas, no more than a band's rows are worked. Each worked row
// is all of its case's own byte (a half-open mask's 128, a transparent mask
// thinned to 102, a mask of 77 over white): the rows a stopped pass leaves
// are whatever its buffer held, and a buffer given back by an earlier case
// and handed out again still holds that case's rows.
TEST(MaskPassesUnderAStop, WorkNoMoreThanABand)
{
    const QSize size(64, 2048);
    QImage half(size, workingFormat);
    half.fill(qRgba(128, 128, 128, 128));
    QImage clear(size, workingFormat);
    clear.fill(Qt::transparent);
    QImage light(size, workingFormat);
    light.fill(qRgba(77, 77, 77, 77));
    const auto worked = [](const QImage& image, uchar value) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            const uchar* row = image.constScanLine(y);
            rows += std::all_of(row, row + image.width() * 4, [&](uchar b) { return b == value; }) ? 1 : 0;
        }
        return rows;
    };
    struct Case {
        const char* name;
        uchar value;
        std::function<std::optional<QImage>()> pass;
    };
    const Case cases[] = {
        {"a mask thinned", 102,
         [&]() -> std::optional<QImage> {
             const auto thinned = adjustedMaskImage(std::nullopt, 0.6, 0, PlatformImage(clear));
             return thinned ? std::optional(thinned->bitmap) : std::nullopt;
         }},
        {"a group's mask kept over its canvas", 128,
         [&]() -> std::optional<QImage> {
             QImage canvas(size, workingFormat);
             canvas.fill(Qt::white);
             if (!keptByMaskAlphaInPlace(canvas, half, QTransform(), QRectF(QPointF(0, 0), QSizeF(size))))
                 return std::nullopt;
             return canvas;
         }},
        {"a group's mask over white", 77,
         [&]() -> std::optional<QImage> {
             const auto kept = whiteKeptByMaskAlpha(QSizeF(size), PlatformImage(light));
             return kept ? std::optional(kept->bitmap) : std::nullopt;
         }},
    };
    const std::atomic<bool> asked = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QImage> made;
        {
            const ParallelRowsStop stop(asked);
            made = c.pass();
        }
        ASSERT_TRUE(made);
        EXPECT_LE(worked(*made, c.value), 64);
        // Unstopped, every row.
        made = c.pass();
        ASSERT_TRUE(made);
        EXPECT_EQ(worked(*made, c.value), size.height());
    }
}

// A bitmap of another format is left to the painter, which converts it.
TEST(ImageKeptByMaskAlpha, LeavesOtherFormatsToThePainter)
{
    QImage pixels(8, 8, workingFormat);
    pixels.fill(Qt::red);
    const PlatformImage content(pixels);
    EXPECT_FALSE(imageKeptByMaskAlpha(content, PlatformImage(pixels.convertToFormat(QImage::Format_ARGB32))));
    EXPECT_FALSE(imageKeptByMaskAlpha(PlatformImage(pixels.convertToFormat(QImage::Format_ARGB32)), content));
    EXPECT_TRUE(imageKeptByMaskAlpha(content, content));
}

} // namespace
} // namespace nilt
