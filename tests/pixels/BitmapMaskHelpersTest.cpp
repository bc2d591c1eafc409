#include "pixels/ImageEditorBitmapMaskHelpers.h"

#include "document/ImageEditorLayerThumbnails.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "platform/WorkingFormat.h"

#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace nilt {
namespace {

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
    const auto noisy = [](QSize size, std::uint32_t seed) {
        QImage image(size, workingFormat);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int a = int(seed >> 24);
                image.setPixel(x, y, qRgba(a / 2, a / 3, a, a));
            }
        return image;
    };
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
    const auto noisy = [](QSize size, std::uint32_t seed) {
        QImage image(size, workingFormat);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int a = int(seed >> 24);
                image.setPixel(x, y, qRgba(a / 2, a / 3, a, a));
            }
        return image;
    };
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
