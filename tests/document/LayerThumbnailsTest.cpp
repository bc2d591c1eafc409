/*
 * Checks layer and mask thumbnails, and the drawing of masked content and text, by reading single
 * pixels of the results. Most tests build a layer in memory, ask for its picture and compare
 * sizes, colours or alpha at chosen columns and rows, so the expected numbers follow from the
 * fitting arithmetic. Two tests also hold Qt's global pool while they draw, to show that the
 * drawing ends without it and hands it no task.
 */
#include "support/GlobalPoolTasks.h"
#include "support/HeldThreadPool.h"

#include "document/ImageEditorLayerThumbnails.h"
#include "pixels/ImageEditorImageProcessing.h"

#include <QPainter>
#include <QThreadPool>

#include <optional>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// A new QImage holds uninitialised pixels, so the fill sets them all. The result is opaque only
// when the colour passed in is.
QImage opaque(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Coordinates must lie inside the bitmap, as QImage::pixel requires.
int alphaAt(const PlatformImage& image, int x, int y) { return qAlpha(image.bitmap.pixel(x, y)); }

TEST(LayerThumbnail, PixelLayersAreFittedAndCentred)
{
    ImageEditorLayer one = ImageEditorLayer::make("one", QSizeF(1, 1));
    one.image = PlatformImage(opaque(QSize(1, 1), Qt::red));
    const PlatformImage enlarged = thumbnail(one);
    ASSERT_EQ(enlarged.bitmap.size(), QSize(44, 34));
    // Enlarged to 34 × 34 and centred: columns 5 to 38 hold the pixel.
    for (const auto& [x, alpha] : {std::pair{4, 0}, {5, 255}, {21, 255}, {38, 255}, {39, 0}})
        EXPECT_EQ(alphaAt(enlarged, x, 17), alpha) << "column " << x;
    // The scale is the smaller of 44 / 1 and 34 / 1, so the height is filled: rows 0 and 33 are
    // inked, and only the sides have margins.
    EXPECT_EQ(alphaAt(enlarged, 21, 0), 255);
    EXPECT_EQ(alphaAt(enlarged, 21, 33), 255);

    // A layer of no size leaves nothing to scale, yet the result still has the full thumbnail
    // size, with each pixel transparent.
    const PlatformImage empty = thumbnail(ImageEditorLayer::make("empty", QSizeF(0, 0)));
    ASSERT_EQ(empty.bitmap.size(), QSize(44, 34));
    // QImage's equality also compares formats, so the expected picture takes the format of the
    // result.
    QImage clear(44, 34, empty.bitmap.format());
    clear.fill(Qt::transparent);
    EXPECT_EQ(empty.bitmap, clear);
}

TEST(LayerThumbnail, PlaceholdersShowTheKindOnly)
{
    const QSizeF size(100, 100);
    // The gray is the value of red, green and blue alike in the placeholder's background, read at
    // its corner.
    struct Row {
        const char* name;
        ImageEditorLayer layer;
        int gray;
    };
    // The path gets no points: its placeholder must come from the kind, not from an outline.
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    ImageEditorTextContent words;
    words.text = "Some words";
    // Order matters here: the comparisons further down take the adjustment as rows[0] and the path
    // shape as rows[3].
    const Row rows[] = {
        {"adjustment", ImageEditorLayer::adjustmentLayer("a", ImageEditorAdjustment::curves, {}, size, 1), 41},
        {"filter", ImageEditorLayer::filterLayer("f", ImageEditorFilter::wave, {}, size, 1), 38},
        {"text", ImageEditorLayer::textLayer("t", words, size), 38},
        {"shape", ImageEditorLayer::shape("s", path, QRectF(0, 0, 100, 100)), 38},
        {"smartObject", ImageEditorLayer::smartObjectLayer("so", PlatformImage(opaque(QSize(8, 8), Qt::red)), "x"), 36},
        {"group", ImageEditorLayer::group("g", size), 46},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PlatformImage image = thumbnail(row.layer);
        ASSERT_EQ(image.bitmap.size(), QSize(44, 34));
        EXPECT_EQ(image.bitmap.pixel(0, 0), qRgba(row.gray, row.gray, row.gray, 255));
        // Something is drawn over the background in the middle.
        EXPECT_NE(image.bitmap.pixel(22, 17), image.bitmap.pixel(0, 0));
    }

    // A row's placeholder is drawn on the window's thread as its row shows:
    // each shape's antialiased rows held more spans than Qt keeps there.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::HeldThreadPool held(*QThreadPool::globalInstance());
        ASSERT_TRUE(held.holdsEveryThread());
        // Counted once the pool is held, so the difference covers the drawing alone. The two
        // checks differ: one catches drawing that waits for the pool, the other a task handed over
        // without waiting.
        const int before = test::globalPoolTasksFromMainThread();
        EXPECT_TRUE(held.endsHereWhileHeld([&] { (void)thumbnail(row.layer); }, 5000))
            << "the placeholder waited for Qt's global pool";
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
    }

    const auto sameThumbnail = [](const ImageEditorLayer& a, const ImageEditorLayer& b) {
        return thumbnail(a).bitmap == thumbnail(b).bitmap;
    };
    // Name, adjustment kind and the last argument all differ, and the pictures must still match
    // pixel for pixel.
    EXPECT_TRUE(sameThumbnail(rows[0].layer,
                              ImageEditorLayer::adjustmentLayer("b", ImageEditorAdjustment::invert, {}, size, 0.2)));
    // Copied from the path so that only the kind differs. Its match with rows[3], whose layer has
    // another name, also shows that names don't affect the picture, so the differences found below
    // come from the kind and the fill.
    ImageEditorShapeContent rectangle = path;
    rectangle.kind = ImageEditorShapeKind::rectangle;
    ImageEditorShapeContent ellipse = path;
    ellipse.kind = ImageEditorShapeKind::ellipse;
    const ImageEditorLayer rectangleLayer = ImageEditorLayer::shape("r", rectangle, QRectF(0, 0, 100, 100));
    EXPECT_TRUE(sameThumbnail(rows[3].layer, rectangleLayer)); // a path shows as a rectangle
    EXPECT_FALSE(sameThumbnail(rectangleLayer, ImageEditorLayer::shape("e", ellipse, QRectF(0, 0, 100, 100))));
    ImageEditorShapeContent redRectangle = rectangle;
    redRectangle.fillColor = {1, 0, 0, 1};
    EXPECT_FALSE(sameThumbnail(rectangleLayer, ImageEditorLayer::shape("rr", redRectangle, QRectF(0, 0, 100, 100))));
}

TEST(LayerThumbnail, FolderTabIsAboveTheBody)
{
    const PlatformImage folder = thumbnail(ImageEditorLayer::group("g", QSizeF(10, 10)));
    // The corner serves as the background sample. Columns 12 and 32 lie ten to either side of the
    // middle column 22, so row 8 tells a tab on the left from one on the right or across the full
    // width.
    const QRgb background = folder.bitmap.pixel(0, 0);
    EXPECT_NE(folder.bitmap.pixel(12, 8), background); // the tab, over the body's left half
    EXPECT_EQ(folder.bitmap.pixel(32, 8), background); // beside the tab
    EXPECT_NE(folder.bitmap.pixel(32, 20), background); // the body
    EXPECT_EQ(folder.bitmap.pixel(32, 30), background); // below the body
}

TEST(LayerThumbnail, FillsShowTheirContent)
{
    // A square fitted like a pixel layer would be 34 wide and leave columns 0 to 4 clear. Both
    // opposite corners are green, so a fill covers the whole thumbnail whatever the layer's
    // proportions.
    const PlatformImage solid = thumbnail(ImageEditorLayer::solidColorFillLayer("s", QSizeF(500, 500), 0, 1, 0));
    EXPECT_EQ(solid.bitmap.size(), QSize(44, 34));
    EXPECT_EQ(solid.bitmap.pixel(0, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(solid.bitmap.pixel(43, 33), qRgba(0, 255, 0, 255));
    EXPECT_EQ(thumbnail(ImageEditorLayer::gradientFillLayer("g", {}, QSizeF(9, 9))).bitmap.size(), QSize(44, 34));
    EXPECT_EQ(thumbnail(ImageEditorLayer::patternFillLayer("p", {}, QSizeF(9, 9))).bitmap.size(), QSize(44, 34));
}

TEST(LayerThumbnail, AWideMaskCoversItsPartlyCoveredEdgeRowsInPart)
{
    // 1000 × 100 fitted into 24 × 24 is 2.4 rows high, from 10.8 to 13.2.
    ImageEditorLayer layer = ImageEditorLayer::make("m", QSizeF(1000, 100));
    layer.setMask(PlatformImage(opaque(QSize(1000, 100), Qt::white)));
    const auto mask = maskThumbnail(layer);
    ASSERT_TRUE(mask);
    EXPECT_EQ(alphaAt(*mask, 12, 9), 0);
    // Row 10 is covered from 10.8 to 11, a fifth of it, and 255 / 5 is 51. Row 13 is covered from
    // 13 to 13.2, the same share; the tolerance of 8 leaves room for the rasteriser's rounding.
    EXPECT_NEAR(alphaAt(*mask, 12, 10), 51, 8);
    EXPECT_EQ(alphaAt(*mask, 12, 11), 255);
    EXPECT_EQ(alphaAt(*mask, 12, 12), 255);
    EXPECT_NEAR(alphaAt(*mask, 12, 13), 51, 8);
    EXPECT_EQ(alphaAt(*mask, 12, 14), 0);
}

TEST(LayerThumbnail, MaskThumbnailsOnlyForMasksThatDraw)
{
    ImageEditorLayer layer = ImageEditorLayer::make("m", QSizeF(20, 20));
    EXPECT_FALSE(maskThumbnail(layer));
    EXPECT_FALSE(vectorMaskThumbnail(layer));

    layer.setMask(PlatformImage(opaque(QSize(20, 20), Qt::white)));
    // Switching a mask off must not remove its thumbnail: only a layer without a mask gives none.
    layer.isMaskEnabled = false;
    const auto mask = maskThumbnail(layer);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->bitmap.size(), QSize(24, 24));
    EXPECT_EQ(alphaAt(*mask, 12, 12), 255);

    ImageEditorShapeContent triangle;
    triangle.kind = ImageEditorShapeKind::path;
    triangle.isPathClosed = true;
    // Starts one anchor short of a triangle. The vector mask is disabled both before and after the
    // third anchor is added, so the missing anchor, not the flag, is what withholds the first
    // thumbnail.
    triangle.pathPoints = {QPointF(0, 0), QPointF(20, 0)};
    layer.vectorMask = triangle;
    layer.isVectorMaskEnabled = false;
    EXPECT_FALSE(vectorMaskThumbnail(layer)); // two anchors draw nothing
    layer.vectorMask.edit().pathPoints.push_back(QPointF(0, 20));
    const auto vector = vectorMaskThumbnail(layer);
    ASSERT_TRUE(vector);
    EXPECT_EQ(vector->bitmap.size(), QSize(24, 24));
    // 20 units fitted into 24 pixels scale by 1.2, so the slanted side runs along x + y = 24.
    // Pixel (2, 2) sums to 4 and is inside; (21, 21) sums to 42 and is outside.
    EXPECT_EQ(alphaAt(*vector, 2, 2), 255); // inside the triangle, top left
    EXPECT_EQ(alphaAt(*vector, 21, 21), 0); // outside, bottom right
}

TEST(LayerDrawingSteps, MaskCutKeepsContentWhereTheMaskIsOpaque)
{
    const PlatformImage content(opaque(QSize(2, 2), Qt::red));
    // One mask column serves both content columns: the opaque upper pixel keeps row 0 and the
    // clear lower one removes row 1.
    QImage maskPixels(1, 2, QImage::Format_ARGB32); // stretched over the content
    maskPixels.setPixel(0, 0, qRgba(255, 255, 255, 255));
    maskPixels.setPixel(0, 1, qRgba(0, 0, 0, 0));
    const PlatformImage mask(maskPixels);
    const auto cut = ImageEditorImageProcessing::renderedImage(
        content.size, [&](QPainter& painter, const QRectF&) { drawMaskedByAlpha(painter, content, mask); });
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->bitmap.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(cut->bitmap.pixel(1, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(alphaAt(*cut, 0, 1), 0);
    EXPECT_EQ(alphaAt(*cut, 1, 1), 0);
}

// A text layer's letters, a large size's filled as shapes, are drawn on
// the window's thread (a hit test reads them) without Qt's global pool.
TEST(LayerDrawingSteps, LargeTextIsDrawnWithoutQtsGlobalPool)
{
    ImageEditorTextContent content;
    content.text = "Wave after wave\nof letters";
    content.fontSize = 180;
    content.isItalic = true;
    // Built before the pool is held, so the check covers the drawing and not the making of the
    // layer.
    const ImageEditorLayer layer = ImageEditorLayer::text("t", content, 0, 0);
    test::HeldThreadPool held(*QThreadPool::globalInstance());
    ASSERT_TRUE(held.holdsEveryThread());
    const int before = test::globalPoolTasksFromMainThread();
    std::optional<PlatformImage> drawn;
    EXPECT_TRUE(held.endsHereWhileHeld(
        [&] {
            drawn = ImageEditorImageProcessing::renderedImage(
                layer.image.size, [&](QPainter& painter, const QRectF&) { drawTextContent(painter, content, layer); });
        },
        5000))
        << "the text waited for Qt's global pool";
    EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
    // Drawing that failed early would also end in time and start no task, so a result is required
    // too.
    ASSERT_TRUE(drawn);
}

TEST(LayerDrawingSteps, TextIsDrawnIntoTheLayerBitmap)
{
    ImageEditorTextContent content;
    content.text = "Hi";
    content.fontSize = 40;
    const ImageEditorLayer layer = ImageEditorLayer::text("t", content, 0, 0);
    const auto drawn = ImageEditorImageProcessing::renderedImage(
        layer.image.size, [&](QPainter& painter, const QRectF&) { drawTextContent(painter, content, layer); });
    ASSERT_TRUE(drawn);
    // Counts pixels with any ink. A lower bound is used because the exact letter shapes depend on
    // the font at hand.
    int inked = 0;
    for (int y = 0; y < drawn->bitmap.height(); ++y) {
        for (int x = 0; x < drawn->bitmap.width(); ++x)
            inked += qAlpha(drawn->bitmap.pixel(x, y)) > 0;
    }
    EXPECT_GT(inked, 20);
}

} // namespace
} // namespace nilt
