/*
 * Checks which slice or hotspot a point hits and how dragging one changes its frame. A drag runs
 * as begin, update and finish over one shared view state: begin finds and selects the object under
 * a document point, update turns a distance in view points into a preview frame, and finish writes
 * that frame to the document and clears the drag. Until finish the document keeps the old frame.
 * The zoom sets how many image pixels a view distance covers.
 */
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorDeliveryObjectDrag.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "workspace/state/ImageEditorDeliveryDrag.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Drag = ImageEditorDeliveryObjectDrag;
using Reference = ImageEditorDeliveryObjectReference;

// Formats numbers with Qt's default of six significant digits, so frames compared as text ignore
// tiny floating-point differences and a failure shows readable numbers.
QString text(const QRectF& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

class DeliveryObjectDrag : public ::testing::Test {
protected:
    DeliveryObjectDrag() : viewModel(test::makeViewModel(QSizeF(400, 300)))
    {
        viewModel->document.modify([&](ImageEditorDocument& document) {
            // The frames overlap on purpose, and list order decides which lies on top. The slices
            // share 50 to 100 on both axes, the hotspots share 90 to 120, and both hotspots begin
            // inside both slices.
            document.slices = {ImageEditorSlice(slice1, QStringLiteral("one"), QRectF(0, 0, 100, 100), std::nullopt),
                               ImageEditorSlice(slice2, QStringLiteral("two"), QRectF(50, 50, 100, 100), std::nullopt)};
            document.hotspots = {ImageEditorHotspot{hotspot1, QStringLiteral("h1"), QRectF(80, 80, 40, 40), {}},
                                 ImageEditorHotspot{hotspot2, QStringLiteral("h2"), QRectF(90, 90, 40, 40), {}}};
        });
    }

    // The zoom at which one view point is `pointsPerPixel` image pixels.
    void zoomTo(double viewPointsPerPixel)
    {
        // The fit at zoom 1 already has a scale of its own, which is divided out. If the canvas
        // were fitted 800 wide, that scale would be 2, and asking for 2 view points per pixel
        // would give zoom 1. The size here must match the one the constructor uses.
        const QRectF fitted = ImageEditorCanvasGeometry::canvasRect(QSizeF(400, 300), viewSize, 1, QSizeF(0, 0));
        viewModel->tool.zoom = viewPointsPerPixel / (fitted.width() / 400);
    }
    std::size_t historyCount() const { return viewModel->document.get().history.size(); }

    // The ids are new in every run, so no expectation may depend on how they sort or hash.
    const QUuid slice1 = QUuid::createUuid();
    const QUuid slice2 = QUuid::createUuid();
    const QUuid hotspot1 = QUuid::createUuid();
    const QUuid hotspot2 = QUuid::createUuid();
    std::shared_ptr<ImageEditorViewModel> viewModel;
    ImageEditorViewState state;
    QSizeF viewSize{1000, 700};
};

// Fault: overlapping slices and hotspots were clicked in an order that came
// from hashing their identifiers. Clicks, drags and the cursor now share one
// order: hotspots over slices, later over earlier.
TEST_F(DeliveryObjectDrag, TheHitOrderIsHotspotsOverSlicesAndLaterOverEarlier)
{
    struct Case {
        QPointF point;
        std::optional<Reference> expected;
    };
    // (60, 60) lies in both slices, (85, 85) in both slices and the first hotspot, and (95, 95) in
    // all four frames. The second slice ends at 150, which is why 149.99 still hits and 150 does
    // not.
    const std::vector<Case> cases{
        {{10, 10}, Reference::slice(slice1)},
        {{60, 60}, Reference::slice(slice2)}, // both slices: the later
        {{85, 85}, Reference::hotspot(hotspot1)}, // slice and hotspot: the hotspot
        {{95, 95}, Reference::hotspot(hotspot2)}, // both hotspots: the later
        {{150, 60}, std::nullopt}, // the right edge is outside
        {{149.99, 149.99}, Reference::slice(slice2)},
        {{300, 10}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drag::deliveryObjectReference(*viewModel, c.point), c.expected) << c.point.x() << "," << c.point.y();
}

TEST_F(DeliveryObjectDrag, ADragMovesTheFrameOnceWithOneHistoryEntryThatUndoes)
{
    zoomTo(2);
    // A full copy, so the slices from before the drag can be compared after the undo.
    const ImageEditorDocument before = viewModel->document.get();
    const std::size_t entries = historyCount();
    ASSERT_TRUE(Drag::beginDeliveryObjectDrag(*viewModel, state, QPointF(10, 10)));
    // Beginning a drag also selects: the slice becomes the export settings' slice, and no hotspot
    // is selected.
    EXPECT_EQ(viewModel->documentLevel.exportSettings.get().sliceID, slice1);
    EXPECT_FALSE(viewModel->workspace.selectedHotspotID.get());
    // Every sample measures from the drag's start: at 200 % 20 points is 10 pixels.
    Drag::updateDeliveryObjectDrag(*viewModel, state, QSizeF(60, 60), viewSize);
    // This distance replaces the previous one: 20 and 40 view points at 2 per pixel give (10, 20).
    // Added to the first sample they would give (40, 50).
    Drag::updateDeliveryObjectDrag(*viewModel, state, QSizeF(20, 40), viewSize);
    EXPECT_EQ(text(state.deliveryDrag->previewFrame), text(QRectF(10, 20, 100, 100)));
    EXPECT_EQ(viewModel->document.get().slices[0].frame, QRectF(0, 0, 100, 100)); // not yet
    Drag::finishDeliveryObjectDrag(*viewModel, state);
    EXPECT_FALSE(state.deliveryDrag);
    EXPECT_EQ(text(viewModel->document.get().slices[0].frame), text(QRectF(10, 20, 100, 100)));
    // Two updates and one finish make a single entry, so one undo restores the frame.
    EXPECT_EQ(historyCount(), entries + 1);
    viewModel->undo();
    EXPECT_EQ(viewModel->document.get().slices, before.slices);
}

TEST_F(DeliveryObjectDrag, AReleaseWhereItBeganWritesNoHistory)
{
    const std::size_t entries = historyCount();
    ASSERT_TRUE(Drag::beginDeliveryObjectDrag(*viewModel, state, QPointF(95, 95)));
    EXPECT_EQ(viewModel->workspace.selectedHotspotID.get(), hotspot2);
    // No zoom is set in this test, because the last distance is zero and gives the starting frame
    // at any scale.
    Drag::updateDeliveryObjectDrag(*viewModel, state, QSizeF(30, 0), viewSize);
    Drag::updateDeliveryObjectDrag(*viewModel, state, QSizeF(0, 0), viewSize);
    Drag::finishDeliveryObjectDrag(*viewModel, state);
    EXPECT_EQ(historyCount(), entries);
    // Finishing clears the drag even when there was nothing to write.
    EXPECT_FALSE(state.deliveryDrag);
    // Nothing lies under this point, so no drag begins.
    EXPECT_FALSE(Drag::beginDeliveryObjectDrag(*viewModel, state, QPointF(300, 10)));
}

TEST_F(DeliveryObjectDrag, FramesStayOnTheCanvasAndAreStoredStandardised)
{
    struct Case {
        QRectF stored;
        QPointF offset;
        QRectF moved;
    };
    // Offsets are in image pixels on a 400 by 300 canvas. In the second row the 50 wide frame
    // stops at 400 - 50 = 350 and at the top edge 0. In the third, the stored frame really covers
    // 10 to 60, so moving it by 5 puts its left side at 15.
    const std::vector<Case> cases{
        {{0, 0, 600, 500}, {30, 30}, {0, 0, 400, 300}}, // larger than the canvas: pinned at the origin
        {{10, 10, 50, 50}, {1000, -1000}, {350, 0, 50, 50}}, // far past the edges: flush with them
        {{60, 60, -50, -50}, {5, 0}, {15, 10, 50, 50}}, // negative sides: standardised first
        {{10.25, 10, 50, 50}, {0.5, 0}, {10.75, 10, 50, 50}}, // not rounded
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(movedDeliveryFrame(*viewModel, c.stored, c.offset)), text(c.moved))
            << text(c.stored).toStdString();

    // Written straight into the document, to show that a frame with negative sides can still be
    // hit and dragged.
    viewModel->document.modify(
        [](ImageEditorDocument& document) { document.slices[0].frame = QRectF(60, 60, -50, -50); });
    // The point lies within 10 to 60, the area the reversed frame covers, and outside the second
    // slice, which starts at 50.
    ASSERT_TRUE(Drag::beginDeliveryObjectDrag(*viewModel, state, QPointF(20, 20)));
    // At one view point per pixel the distance of 5 below moves the frame by 5 pixels.
    zoomTo(1);
    Drag::updateDeliveryObjectDrag(*viewModel, state, QSizeF(5, 0), viewSize);
    Drag::finishDeliveryObjectDrag(*viewModel, state);
    // The finished drag stores positive sides: left 10 + 5 = 15, top 10, and 50 by 50.
    EXPECT_EQ(text(viewModel->document.get().slices[0].frame), text(QRectF(15, 10, 50, 50)));
}

} // namespace
} // namespace nilt
