// What the tool preview overlay shows while a drag or a pen path runs.
#include "OverlaysTestSupport.h"

#include "canvas/ImageEditorToolPreviewOverlayContent.h"
#include "input/ImageEditorShiftConstrainedDrag.h"
#include "selection/ImageEditorMarqueeRect.h"
#include "vector/ImageEditorPenPointGeometry.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

// Shown at half size at the view's origin: view = image / 2.
const QRectF halfCanvas(0, 0, 500, 400);

// Each test fills `state` and the fixture's model by hand, then reads the returned content value,
// so no widget, input event or painter takes part.
class ToolPreviewOverlayTest : public ::testing::Test {
protected:
    ImageEditorToolPreviewOverlayContent content(ImageEditorTool tool,
                                                 Qt::KeyboardModifiers held = Qt::NoModifier) const
    {
        // Modifiers arrive by two routes: `held` is passed as an argument, which the Alt test
        // uses, while the Shift tests set `state.canvasModifierFlags` and leave `held` empty.
        return ImageEditorToolPreviewOverlayGeometry::content(*fixture.viewModel, state, tool, halfCanvas, held);
    }

    test::OverlaysFixture fixture;
    ImageEditorViewState state;
};

TEST_F(ToolPreviewOverlayTest, MarqueeShapeDecidesTheEllipseAndShapeToolsStayRectangles)
{
    state.dragStart = QPointF(100, 100);
    state.dragEnd = QPointF(300, 200);
    fixture.model().tool.marqueeShape = ImageEditorMarqueeShape::ellipse;
    auto marquee = content(ImageEditorTool::marquee);
    ASSERT_TRUE(marquee.dragRect);
    EXPECT_TRUE(marquee.dragRect->isElliptical);
    // The drag spans image (100, 100) to (300, 200), a 200 × 100 rect, which halves to 100 × 50 at
    // (50, 50).
    EXPECT_EQ(marquee.dragRect->viewRect, QRectF(50, 50, 100, 50));
    auto ellipseTool = content(ImageEditorTool::ellipse);
    ASSERT_TRUE(ellipseTool.dragRect);
    // The marquee shape is still ellipse here, so the flag comes from that setting combined with
    // the marquee tool, not from the ellipse tool being active.
    EXPECT_FALSE(ellipseTool.dragRect->isElliptical);
    EXPECT_FALSE(content(ImageEditorTool::brush).dragRect);
}

TEST_F(ToolPreviewOverlayTest, AMarqueeIsClippedToTheCanvasButACropDragIsNot)
{
    state.dragStart = QPointF(900, 700);
    state.dragEnd = QPointF(1200, 1000);
    // The end (1200, 1000) is cut back to the canvas corner (1000, 800), leaving 100 × 100 image
    // pixels, or 50 × 50 in the view. The crop drag keeps its full 300 × 300, shown as 150 × 150.
    EXPECT_EQ(content(ImageEditorTool::marquee).dragRect->viewRect, QRectF(450, 350, 50, 50));
    EXPECT_EQ(content(ImageEditorTool::crop).dragRect->viewRect, QRectF(450, 350, 150, 150));
    // Option draws from the centre, read from the keys held right now.
    state.dragStart = QPointF(500, 400);
    // The drag reaches 100 right and 50 down from the centre, so the rect is twice that: image
    // (400, 350, 200, 100), halved for the view.
    state.dragEnd = QPointF(600, 450);
    EXPECT_EQ(content(ImageEditorTool::marquee, Qt::AltModifier).dragRect->viewRect, QRectF(200, 175, 100, 50));
}

TEST_F(ToolPreviewOverlayTest, ShiftSnapsTheGradientLineButNeverThePatchLine)
{
    state.dragStart = QPointF(100, 100);
    state.dragEnd = QPointF(200, 110);
    state.canvasModifierFlags = Qt::ShiftModifier;
    const auto gradient = content(ImageEditorTool::gradient).dragLine;
    ASSERT_TRUE(gradient);
    // The drag rises only 10 over 100, about 5.7 degrees, so the nearest 45-degree step is
    // horizontal. The length of about 100.5 is kept, which puts the view end near x = 100.25.
    EXPECT_NEAR(gradient->viewEnd.y(), 50, 1e-9); // snapped to the horizontal
    EXPECT_NEAR(gradient->viewEnd.x(), (100 + std::hypot(100.0, 10.0)) / 2, 1e-9);
    // Only the view end is snapped, so code that reads `imageEnd` must not expect the constrained
    // point.
    EXPECT_EQ(gradient->imageEnd, QPointF(200, 110)); // the drag's own end
    const auto patch = content(ImageEditorTool::patchTool).dragLine;
    ASSERT_TRUE(patch);
    // Shift is still set in `state`, yet the end is plainly (200, 110) halved.
    EXPECT_EQ(patch->viewEnd, QPointF(100, 55));
}

TEST_F(ToolPreviewOverlayTest, PenRubberBandFollowsThePointerOnlyInsideTheCanvas)
{
    fixture.model().readouts.pendingPenPathAnchors =
        std::vector<ImageEditorPathAnchor>{{QPointF(100, 100), std::nullopt, std::nullopt}};
    state.isPointerInsideCanvas = true;
    // The hover point is already in view coordinates and comes back unchanged as the band's end,
    // whereas the anchors are stored in image coordinates and are halved.
    state.hoverViewPoint = QPointF(150, 60); // image (300, 120)
    auto pen = content(ImageEditorTool::pen).penPath;
    ASSERT_TRUE(pen && pen->rubberBandEnd);
    EXPECT_EQ(*pen->rubberBandEnd, QPointF(150, 60));
    EXPECT_EQ(pen->anchors.front().point, QPointF(50, 50));
    EXPECT_FALSE(content(ImageEditorTool::move).penPath) << "the pen path shows with the pen only";

    // Shift holds the segment to 45-degree steps from the last anchor.
    state.canvasModifierFlags = Qt::ShiftModifier;
    pen = content(ImageEditorTool::pen).penPath;
    // From the anchor at view (50, 50) the pointer lies 100 right and 10 down, so the segment
    // turns to the horizontal and ends at y = 50.
    EXPECT_NEAR(pen->rubberBandEnd->y(), 50, 1e-9);

    // The inside flag is still true here, and next the point is valid but the flag is false.
    // Either one alone is enough to drop the band, while the path itself remains.
    state.hoverViewPoint = QPointF(700, 60); // right of the displayed canvas
    EXPECT_FALSE(content(ImageEditorTool::pen).penPath->rubberBandEnd);
    state.isPointerInsideCanvas = false;
    state.hoverViewPoint = QPointF(150, 60);
    EXPECT_FALSE(content(ImageEditorTool::pen).penPath->rubberBandEnd);
}

TEST_F(ToolPreviewOverlayTest, APlacementAloneShowsThePenPathWithItsHandles)
{
    EXPECT_FALSE(content(ImageEditorTool::pen).penPath);
    // No anchor has been committed yet. The drag of (40, 0) is mirrored about (100, 100), giving
    // image controls at (60, 100) and (140, 100), which halve to the values below.
    state.pendingPenCreationAction = ImageEditorPendingPenGestureAction{QPointF(100, 100), QSizeF(40, 0)};
    const auto pen = content(ImageEditorTool::pen).penPath;
    ASSERT_TRUE(pen && pen->placement);
    EXPECT_TRUE(pen->anchors.empty());
    EXPECT_EQ(pen->placement->inControl, QPointF(30, 50));
    EXPECT_EQ(pen->placement->outControl, QPointF(70, 50));
}

TEST(PenPointGeometry, SymmetricControlsShrinkTogetherToStayOnTheCanvas)
{
    const auto controls =
        ImageEditorPenPointGeometry::symmetricControlPoints(QPointF(10, 50), QSizeF(40, 20), QSizeF(100, 100));
    ASSERT_TRUE(controls);
    // The in control would leave on the left: everything scales by 10 / 40.
    EXPECT_EQ(controls->first, QPointF(0, 45));
    EXPECT_EQ(controls->second, QPointF(20, 55));
    // A drag of zero length gives no controls at all, not two controls lying on the anchor.
    EXPECT_FALSE(ImageEditorPenPointGeometry::symmetricControlPoints(QPointF(10, 50), QSizeF(0, 0), QSizeF(100, 100)));
}

TEST(MarqueeRect, SquaresKeepToTheRoomTheCanvasLeaves)
{
    const QSizeF canvas(100, 100);
    using Shape = ImageEditorMarqueeShape;
    struct Case {
        const char* name;
        Shape shape;
        bool fromCenter;
        bool constrain;
        QPointF start;
        QPointF end;
        QRectF expected;
    };
    // The longer side sets a square, so 30 × 20 becomes 30 × 30, until the canvas runs out: at x =
    // 90 only 10 remain, hence 10 × 10. From the centre the nearest edge limits both halves: a
    // reach of 40 from x = 20 is held to 20, giving a 40-wide circle.
    const Case cases[] = {
        {"free", Shape::rectangle, false, false, {10, 10}, {40, 30}, {10, 10, 30, 20}},
        {"free, backwards", Shape::rectangle, false, false, {40, 30}, {10, 10}, {10, 10, 30, 20}},
        {"square shape", Shape::square, false, false, {10, 10}, {40, 30}, {10, 10, 30, 30}},
        {"shift square near the edge", Shape::rectangle, false, true, {90, 10}, {99, 60}, {90, 10, 10, 10}},
        {"from the centre", Shape::rectangle, true, false, {50, 50}, {60, 55}, {40, 45, 20, 10}},
        {"circle from the centre", Shape::circle, true, false, {20, 50}, {60, 50}, {0, 30, 40, 40}},
        {"end off the canvas", Shape::rectangle, false, false, {90, 90}, {200, 200}, {90, 90, 10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marqueeRect(c.shape, c.fromCenter, c.constrain, c.start, c.end, canvas), c.expected) << c.name;
}

TEST(ShiftConstrainedDrag, TurnsToTheNearest45DegreesKeepingTheLength)
{
    const QPointF start(0, 0);
    EXPECT_EQ(shiftConstrainedDragPoint(start, Qt::NoModifier, QPointF(10, 3)), QPointF(10, 3));
    // Without a start there is nothing to measure an angle from, so the point passes through even
    // with Shift held.
    EXPECT_EQ(shiftConstrainedDragPoint(std::nullopt, Qt::ShiftModifier, QPointF(10, 3)), QPointF(10, 3));
    // (10, 9) lies at about 42 degrees and turns to 45, so both coordinates become about 9.51
    // while the length stays at the square root of 181.
    const QPointF diagonal = shiftConstrainedDragPoint(start, Qt::ShiftModifier, QPointF(10, 9));
    EXPECT_NEAR(diagonal.x(), diagonal.y(), 1e-9);
    EXPECT_NEAR(std::hypot(diagonal.x(), diagonal.y()), std::hypot(10.0, 9.0), 1e-9);
    // A drag that has not moved has no direction and must come back as the start.
    EXPECT_EQ(shiftConstrainedDragPoint(start, Qt::ShiftModifier, start), start);
}

} // namespace
} // namespace nilt
