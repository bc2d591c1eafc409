// The overlays as the real canvas draws them: in the layer stack, in order,
// with the ants animating.
#include "OverlaysATestSupport.h"
#include "support/CanvasViewHarness.h"

#include "document/ImageEditorSelection.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/canvas/ImageEditorZoomBar.h"
#include "ui/canvas/overlays/ImageEditorAirbrushPreviewOverlays.h"
#include "ui/canvas/overlays/ImageEditorMaskPreviewOverlay.h"
#include "ui/canvas/overlays/ImageEditorSelectionOutlineOverlay.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Checks the selection ants and their neighbours in the layer stack of a real canvas, with
// transform controls hidden. One test looks overlays up by type and compares their positions; the
// other compares frames taken before and after a selection is made. Document edits need a settle
// before the canvas is asked about them.
class CanvasStackTest : public ::testing::Test {
protected:
    static void settle() { test::settlePublishedChanges(); }
    QImage frame() { return harness.frame(); }
    template <typename T>
    int indexOf()
    {
        // Gives the position of the first item that is a T or derives from it, or -1 when there is
        // none.
        const auto& items = canvas.layerStack().items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (dynamic_cast<T*>(items[i].get()))
                return int(i);
        return -1;
    }

    test::OverlayFixture fixture;
    test::CanvasViewHarness harness{fixture, test::CanvasViewHarness::TransformControls::hidden};
    ImageEditorCanvasView& canvas = harness.canvas;
};

TEST_F(CanvasStackTest, OverlaysSitInTheirPlacesOfTheStack)
{
    const int mask = indexOf<ImageEditorMaskPreviewOverlay>();
    const int ants = indexOf<ImageEditorSelectionOutlineOverlay>();
    const int airbrush = indexOf<ImageEditorPaintAirbrushPreviewOverlay>();
    // Must come before the comparisons: with the mask missing at -1, ants at 0 would still pass as
    // the next item. From a mask at 0 or above, the other two checks also prove that their
    // overlays were found.
    ASSERT_GE(mask, 0);
    EXPECT_EQ(ants, mask + 1);
    EXPECT_GT(airbrush, ants);
}

TEST_F(CanvasStackTest, SelectionAntsAreDrawnOnTheCanvasAndAnimate)
{
    // Has to be taken before the selection exists, as it is the reference for both pixel checks
    // below.
    const QImage before = frame();
    // Without a selection the stack asks for no animation at all.
    EXPECT_FALSE(canvas.layerStack().animationInterval(canvas.overlayContext()));
    fixture.editDocument([](ImageEditorDocument& d) {
        d.selection = ImageEditorSelection::fromRect({100, 100, 600, 300});
    });
    settle();
    EXPECT_EQ(canvas.layerStack().animationInterval(canvas.overlayContext()), 0.05);

    const QImage after = frame();
    const QRectF outline = ImageEditorCanvasGeometry::viewRect(QRectF(100, 100, 600, 300), canvas.displayedCanvasRect(),
                                                               QSizeF(1000, 500));
    // Somewhere along the top edge the white page now carries ant dashes.
    const int y = int(std::floor(outline.top()));
    int changed = 0;
    // Two pixels are skipped at either end to keep clear of the corners. Dashes move with time, so
    // changed pixels are counted against a threshold and no exact pattern is expected.
    for (int x = int(outline.left()) + 2; x < int(outline.right()) - 2; ++x)
        changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changed, 20);
    // The page inside the selection is left alone.
    EXPECT_EQ(after.pixel(outline.center().toPoint()), before.pixel(outline.center().toPoint()));
}

} // namespace
} // namespace nilt
