// The coverage drawn only near the selection against the whole-image one.
#include "support/SelectionShapes.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionCoverage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

// The canvas size in canvas units, shared by both ways of making the coverage. Layer frames below
// are placed in the same units.
constexpr QSizeF canvas(120, 90);

// The whole layer's coverage bytes, as the whole-image path gives them.
std::vector<std::uint8_t> wholeCoverage(const ImageEditorSelection& selection, const QRectF& frame, double feather)
{
    // The region is drawn at the frame's own size, one pixel to a unit, which is the grid the
    // boxed coverage uses as well.
    const std::optional<PlatformImage> region = maskRegionImage(selection, false, frame, frame.size(), canvas, feather);
    const std::optional<ImageEditorSelectionMask> mask =
        region ? maskFromImageAlpha(qint64(frame.width()), qint64(frame.height()), *region) : std::nullopt;
    // A failure gives an empty vector. It cannot equal the layer-sized buffer from spread, so it
    // shows as a mismatch.
    return mask ? std::vector<std::uint8_t>(mask->alpha.begin(), mask->alpha.end()) : std::vector<std::uint8_t>{};
}

// The boxed coverage laid into a layer-sized buffer of zeros.
std::vector<std::uint8_t> spread(const ImageEditorBoxedCoverage& coverage, const QRectF& frame)
{
    const int width = int(frame.width());
    std::vector<std::uint8_t> bytes(std::size_t(width * int(frame.height())), 0);
    const QRect& box = coverage.box;
    // The mask's rows are box.width() bytes long, the layer's rows are width bytes long. For a box
    // at (10, 12) in a layer 120 wide, the first byte lands at 12 * 120 + 10 = 1450. Nothing is
    // checked here: the box must lie inside the layer.
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            bytes[std::size_t((box.top() + y) * width + box.left() + x)] =
                coverage.mask.alpha[std::size_t(y * box.width() + x)];
    return bytes;
}

TEST(BoxedLayerCoverage, GivesTheWholeImageBytesWhereverTheSelectionAndLayerLie)
{
    // Edges off the pixel grid give partly covered pixels, so rounding differences between the two
    // paths would show.
    const ImageEditorSelection rect = ImageEditorSelection::fromRect(QRectF(10.3, 12.7, 30.2, 20.6));
    const ImageEditorSelection ellipse = *ImageEditorSelection::ellipse(QRectF(20.5, 15.25, 50, 33));
    // The corners lie left of the canvas and below it, so the outline is cut by two canvas edges.
    const ImageEditorSelection triangle =
        *ImageEditorSelection::fromPolygon({QPointF(-10, 5), QPointF(60.4, 40.1), QPointF(5.6, 95)});
    const QRectF wholeCanvas(QPointF(0, 0), canvas);
    const struct {
        const char* name;
        ImageEditorSelection selection;
        QRectF frame;
        double feather;
    } cases[] = {
        {"fractional rectangle", rect, wholeCanvas, 0},
        {"ellipse on a layer past the canvas", ellipse, QRectF(7, -5, 130, 80), 0},
        {"polygon over the canvas edges", triangle, wholeCanvas, 0},
        {"selection over the layer's edge", ImageEditorSelection::fromRect(QRectF(50, 40, 60, 40)),
         QRectF(0, 0, 70, 60), 0},
        {"inverted, offset layer", test::invertedSelection(rect), QRectF(30, 20, 60, 50), 0},
        {"inverted outline off the canvas, layer past its corner",
         test::invertedSelection(ImageEditorSelection::fromRect(QRectF(-40, -30, 20, 20))), QRectF(3, 27, 150, 150), 0},
        {"small feather", rect, wholeCanvas, 2.5},
        {"feather of the box passes", ellipse, QRectF(-20, 10, 150, 60), 25},
        {"feather past the canvas edge", triangle, QRectF(3, 4, 100, 70), 6},
        {"feathered inverted ellipse", test::invertedSelection(ellipse), wholeCanvas, 4},
        {"raster mask", test::rasterBandSelection(canvas), QRectF(-6, 8, 100, 70), 0},
        {"feathered inverted raster mask", test::invertedSelection(test::rasterBandSelection(canvas)), wholeCanvas, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Passing the frame's own size as the pixel size means an unscaled layer, and the frames
        // in the table start on whole units.
        const std::optional<ImageEditorBoxedCoverage> boxed =
            boxedLayerCoverage(c.selection, c.frame, c.frame.size(), canvas, c.feather);
        ASSERT_TRUE(boxed);
        ASSERT_FALSE(boxed->box.isEmpty());
        // The containment and the byte count must hold before spread runs, because it indexes both
        // buffers by them.
        ASSERT_TRUE(QRect(QPoint(0, 0), c.frame.size().toSize()).contains(boxed->box));
        ASSERT_EQ(boxed->mask.alpha.size(), std::size_t(boxed->box.width() * boxed->box.height()));
        // Bytes outside the box are zero in the spread buffer, so a box drawn too tight fails here
        // just as a wrong byte inside it does.
        EXPECT_EQ(spread(*boxed, c.frame), wholeCoverage(c.selection, c.frame, c.feather));
    }
}

TEST(BoxedLayerCoverage, IsEmptyAwayFromTheSelectionAndLeavesOtherGridsToTheWholeImage)
{
    const ImageEditorSelection rect = ImageEditorSelection::fromRect(QRectF(10, 10, 20, 20));
    // The selection ends at (30, 30) and the layer starts at (60, 50), far beyond a feather of 2.
    // The result is present with an empty box, meaning no coverage; a missing result means the
    // caller has to use the whole-image path.
    const std::optional<ImageEditorBoxedCoverage> away =
        boxedLayerCoverage(rect, QRectF(60, 50, 40, 30), QSizeF(40, 30), canvas, 2);
    ASSERT_TRUE(away);
    EXPECT_TRUE(away->box.isEmpty());

    // A 120 by 90 frame held in 60 by 45 pixels puts two canvas units in a pixel, so there is no
    // one-to-one grid to cut a box from.
    EXPECT_FALSE(boxedLayerCoverage(rect, QRectF(0, 0, 120, 90), QSizeF(60, 45), canvas, 0)) << "scaled layer";
    EXPECT_FALSE(boxedLayerCoverage(rect, QRectF(0.5, 0, 40, 30), QSizeF(40, 30), canvas, 0)) << "half-pixel frame";
    EXPECT_FALSE(boxedLayerCoverage(rect, QRectF(0, 0, 40, 30), QSizeF(40, 30), QSizeF(120.5, 90), 0))
        << "canvas off whole units";
}

} // namespace
} // namespace nilt
