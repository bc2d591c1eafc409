/*
 * Checks the paint bucket at two levels. The PaintBucketFill tests run the mask, seed and colour
 * functions on tiny bitmaps whose matching pixels can be counted by hand. The PaintBucket tests
 * send clicks through applyPaintBucket on a whole model and read back pixels, status text, history
 * and undo stack. A click that changes nothing must still set a status, but leave history and undo
 * as they were.
 */
#include "PaintCommitsSupport.h"

#include "document/ImageEditorSelection.h"
#include "paint/ImageEditorPaintBucket.h"
#include "pixels/ImageEditorPaintBucketFill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace nilt {
namespace {

using test::text;
namespace Fill = ImageEditorPaintBucketFill;

// The size in points equals the size in pixels, so a fill point such as (1, 1) names the pixel
// with the same coordinates.
PlatformImage imageOf(int width, int height, QColor ground, const std::function<void(QImage&)>& draw = {})
{
    QImage bitmap(width, height, workingFormat);
    bitmap.fill(ground);
    if (draw)
        draw(bitmap);
    return PlatformImage(QSizeF(width, height), bitmap);
}

// Counts full coverage only: a mask byte of any value but 255 is left out and lowers the count.
int filledCount(const std::vector<std::uint8_t>& mask) { return int(std::ranges::count(mask, 255)); }

// Refused input comes back as an empty mask, which counts as 0 and so fails every expected count
// here. The bytes are passed without a copy, so the image has to outlive the call.
std::vector<std::uint8_t> maskOf(const PlatformImage& image, QPoint seed, double tolerance, bool contiguous)
{
    const QImage& b = image.bitmap;
    const auto mask = Fill::fillMask({b.constBits(), std::size_t(b.sizeInBytes())}, b.width(), b.height(), seed,
                                     tolerance, contiguous);
    return mask.value_or(std::vector<std::uint8_t>{});
}

TEST(PaintBucketFill, MatchingFollowsTheDistanceOfPremultipliedBytes)
{
    // Left half black, right half white, a transparent pixel at the corner
    // that once held a colour (premultiplied it is all zero).
    const PlatformImage image = imageOf(8, 4, Qt::black, [](QImage& b) {
        for (int y = 0; y < 4; ++y)
            for (int x = 4; x < 8; ++x)
                b.setPixelColor(x, y, Qt::white);
        // Distance 0 from another clear pixel and 1 from opaque black, since only alpha differs.
        b.setPixelColor(0, 0, QColor(255, 0, 0, 0));
    });
    // The image has 32 pixels: 16 white, 15 black and the clear corner. From black, tolerance 1
    // takes in the corner at distance 1 but not white at about 1.73, which gives 16. From white,
    // black is 1.73 and the corner 2 away, so a tolerance of 9 held at 1 still gives 16, not 32.
    struct Case {
        const char* name;
        QPoint seed;
        double tolerance;
        bool contiguous;
        int filled;
    } cases[] = {
        {"exact black", {1, 1}, 0, true, 15},
        {"black and white are sqrt 3 apart", {1, 1}, 1, true, 16},
        {"not contiguous", {5, 1}, 0, false, 16},
        {"tolerance above 1 holds at 1", {5, 1}, 9, true, 16},
        {"not a number holds at 0", {5, 1}, std::numeric_limits<double>::quiet_NaN(), true, 16},
        {"transparent seed", {0, 0}, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filledCount(maskOf(image, c.seed, c.tolerance, c.contiguous)), c.filled);
    }
}

TEST(PaintBucketFill, AContiguousFillStopsAtADiagonalGap)
{
    // A white diagonal line cuts the black square in two.
    const PlatformImage image = imageOf(6, 6, Qt::black, [](QImage& b) {
        // White lies where x + y is 5, leaving 15 black pixels on each side. Black pixels such as
        // (2, 2) and (3, 3) touch across the line at a corner, so a fill that also stepped
        // diagonally would reach all 30.
        for (int i = 0; i < 6; ++i)
            b.setPixelColor(i, 5 - i, Qt::white);
    });
    const std::vector<std::uint8_t> mask = maskOf(image, {0, 0}, 0, true);
    EXPECT_EQ(filledCount(mask), 15);
    // The mask is row by row, so this is pixel (5, 5), the corner opposite the seed.
    EXPECT_EQ(mask[5 * 6 + 5], 0);
}

TEST(PaintBucketFill, BadInputGivesNothingRatherThanReadingPastTheBuffer)
{
    // 63 bytes, one short of the 64 that 4 × 4 pixels need.
    std::vector<std::uint8_t> bytes(4 * 4 * 4 - 1, 0);
    EXPECT_FALSE(Fill::fillMask(bytes, 4, 4, {0, 0}, 0, true));
    EXPECT_FALSE(Fill::fillMask(bytes, 0, 4, {0, 0}, 0, true));
    // No bytes is the right length for 0 × 0 pixels, so the empty size has to be refused for
    // itself.
    EXPECT_FALSE(Fill::fillMask({}, 0, 0, {0, 0}, 0, false));

    // Points past the edge clamp; points that are not finite land on 0.
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Fill::seedPixel({100, 3.7}, {10, 10}, 10, 10), QPoint(9, 3));
    EXPECT_EQ(Fill::seedPixel({std::nan(""), inf}, {10, 10}, 10, 10), QPoint(0, 0));
    // Finite but far beyond the range of int, so the clamp has to come before the conversion to a
    // pixel index.
    EXPECT_EQ(Fill::seedPixel({1e300, -1e300}, {10, 10}, 10, 10), QPoint(9, 0));
}

TEST(PaintBucketFill, TheColourGoesOverTheOldPixelsAtTheOpacity)
{
    const PlatformImage white = imageOf(2, 2, Qt::white);
    const auto half = paintBucketFilledImage(white, RGBAColor{1, 0, 0, 1}, true, {0, 0}, 0.5, 0);
    ASSERT_TRUE(half);
    // Green and blue are half of white's 255 plus half of red's 0, which is 127.5; red stays 255
    // in both.
    EXPECT_EQ(half->bitmap.pixel(1, 1), qRgba(255, 128, 128, 255)) << "127.5 rounds up";
    EXPECT_EQ(half->size, white.size);

    const auto full = paintBucketFilledImage(white, RGBAColor{0, 0, 1, 1}, true, {0, 0}, 1, 0);
    EXPECT_EQ(full->bitmap.pixel(0, 0), qRgba(0, 0, 255, 255));
    // A fully clear colour still returns an image, equal to the old one; no image at all is the
    // answer for an empty source.
    const auto none = paintBucketFilledImage(white, RGBAColor{0, 0, 1, 0}, true, {0, 0}, 1, 0);
    EXPECT_EQ(none->bitmap, white.bitmap);
    EXPECT_FALSE(paintBucketFilledImage(PlatformImage(), RGBAColor::black(), true, {0, 0}, 1, 0));
}

// A black ring on white: its inside, its outside.
void ring(QPainter& painter)
{
    // The outline runs from 10 to 30 on both axes, so (12, 28) is just inside a corner and (40,
    // 40) is outside.
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(QRect(10, 10, 20, 20));
}

TEST(PaintBucket, AClickFillsTheClosedShapeAndNotItsOutside)
{
    test::PaintFixture f(48, 48, ring);
    f.model.colors.foregroundColor = RGBAColor{0, 0.5, 1, 1};
    // Far below the 1.73 between black and white, so the ring stops the fill and keeps its own
    // colour.
    f.model.selectionSettings.tolerance = 0.1;
    applyPaintBucket(f.model, QPointF(20, 20));
    EXPECT_EQ(f.pixel(20, 20), QColor(0, 128, 255));
    EXPECT_EQ(f.pixel(12, 28), QColor(0, 128, 255));
    EXPECT_EQ(f.pixel(40, 40), QColor(Qt::white));
    EXPECT_EQ(f.pixel(10, 20), QColor(Qt::black));
    EXPECT_EQ(f.status(), text("imageEditor.status.paintBucketFilled"));
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.paintBucket"));
    EXPECT_EQ(f.model.undoStack.size(), 1u);

    // With contiguity off, a successful fill reports under a key of its own.
    f.model.selectionSettings.isPaintBucketContiguous = false;
    f.model.colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    applyPaintBucket(f.model, QPointF(2, 2));
    EXPECT_EQ(f.status(), text("imageEditor.status.paintBucketMatched"));
    EXPECT_EQ(f.pixel(40, 40), QColor(Qt::red));
}

TEST(PaintBucket, ClicksThatCannotFillSayWhyAndRecordNothing)
{
    test::PaintFixture f(48, 48, ring);
    // The layer covers the left half of the canvas only.
    f.edit([](ImageEditorLayer& layer) { layer.frame = QRectF(0, 0, 24, 48); });
    f.fixture.editDocument([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect({0, 0, 8, 8}); });
    // Emptied after the setup, so the check at the end sees just what the clicks add.
    f.model.undoStack.clear();
    const std::size_t entries = f.historyCount();
    // The frame spans x from 0 up to but not including 24, so a click at exactly 24 misses. The
    // first two points are off the selection as well, yet the layer is named: that check wins.
    // (12, 12) is on the layer and misses only the selection.
    struct Case {
        const char* name;
        std::optional<QPointF> point;
        const char* status;
    } cases[] = {
        {"right edge of the frame", QPointF(24, 4), "imageEditor.status.paintBucketOutsideLayer"},
        {"beside the layer", QPointF(30, 4), "imageEditor.status.paintBucketOutsideLayer"},
        {"off the selection", QPointF(12, 12), "imageEditor.status.paintBucketOutsideSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(canApplyPaintBucket(f.model, c.point));
        applyPaintBucket(f.model, c.point);
        EXPECT_EQ(f.status(), text(c.status));
    }
    // A point on both layer and selection is accepted, so the refusals come from the points and
    // not from the setup. This asks without filling, so the counts below still hold.
    EXPECT_TRUE(canApplyPaintBucket(f.model, QPointF(4, 4)));
    EXPECT_EQ(f.historyCount(), entries);
    EXPECT_TRUE(f.model.undoStack.empty());
}

TEST(PaintBucket, AFillThatChangesNoVisiblePixelRecordsNoUndoStep)
{
    // Already the colour.
    test::PaintFixture f(16, 16);
    f.model.colors.foregroundColor = RGBAColor::white();
    applyPaintBucket(f.model, QPointF(4, 4));
    EXPECT_EQ(f.status(), text("imageEditor.status.paintBucketUnchanged"));

    // A change only to locked transparent pixels: the fill reaches them,
    // the lock takes it all back.
    f.edit([](ImageEditorLayer& layer) {
        QImage clear(16, 16, workingFormat);
        clear.fill(Qt::transparent);
        layer.image = PlatformImage(QSizeF(16, 16), clear);
        layer.locksTransparentPixels = true;
    });
    // Taken after the edit above, so an entry made by the setup would not count against the click.
    const std::size_t entries = f.historyCount();
    f.model.colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    applyPaintBucket(f.model, QPointF(4, 4));
    EXPECT_EQ(f.status(), text("imageEditor.status.paintBucketUnchanged"));
    EXPECT_EQ(f.historyCount(), entries);
    // Covers both clicks, as nothing has emptied the stack since the fixture was built.
    EXPECT_TRUE(f.model.undoStack.empty());
}

} // namespace
} // namespace nilt
