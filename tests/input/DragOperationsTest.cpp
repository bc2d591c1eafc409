/*
 * Checks the pure geometry and decision functions behind canvas drags by feeding them literal
 * points, rectangles, modifiers and times and comparing the returned values. No view, window or
 * document is built, and no state passes from one call to the next: a lock or a last update time
 * comes in as an argument and goes out as a result. The tests therefore run in any order, and a
 * changed rounding, tie or threshold shows up as a changed number.
 */
#include "input/ImageEditorCanvasDragOperations.h"
#include "input/ImageEditorShiftConstrainedDrag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

namespace Ops = ImageEditorCanvasDragOperations;
using Axis = ImageEditorObjectDragAxis;
using Mode = ImageEditorSelectionMode;
using Intent = ImageEditorMarqueeDragIntent;

TEST(DragOperations, AMarqueePressMovesTheSelectionOnlyInsideItInReplaceModeWithoutShiftOrOption)
{
    struct Case {
        bool inside;
        Mode mode;
        Qt::KeyboardModifiers flags;
        Intent intent;
    };
    // Control and Meta together still move the selection, so a change that tests for "no modifiers
    // at all" would break the second row. Each later row differs from the first in one input,
    // which alone turns the press into a new selection.
    const Case cases[] = {
        {true, Mode::replace, Qt::NoModifier, Intent::moveExistingSelection},
        {true, Mode::replace, Qt::ControlModifier | Qt::MetaModifier, Intent::moveExistingSelection},
        {true, Mode::replace, Qt::ShiftModifier, Intent::createSelection},
        {true, Mode::replace, Qt::AltModifier, Intent::createSelection},
        {true, Mode::add, Qt::NoModifier, Intent::createSelection},
        {false, Mode::replace, Qt::NoModifier, Intent::createSelection},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ops::marqueeDragIntent(c.inside, c.mode, c.flags), c.intent)
            << c.inside << " " << int(c.mode) << " " << c.flags.toInt();
}

TEST(DragOperations, MarqueeMovesAreWholePixelsAndShiftKeepsTheDominantAxis)
{
    // Each component is rounded on its own: 2.5 becomes 3 and -1.4 becomes -1. With Shift the
    // smaller component is then dropped, leaving (3, 0).
    EXPECT_EQ(Ops::marqueeMoveDelta({0, 0}, {2.5, -1.4}, false), QPointF(3, -1));
    EXPECT_EQ(Ops::marqueeMoveDelta({0, 0}, {2.5, -1.4}, true), QPointF(3, 0));
    EXPECT_EQ(Ops::marqueeMoveDelta({0, 0}, {2, 7}, true), QPointF(0, 7));
    EXPECT_EQ(Ops::marqueeMoveDelta({0, 0}, {4, -4}, true), QPointF(4, 0)) << "a tie keeps the horizontal";
}

TEST(DragOperations, TheShiftAxisLockIsChosenOnceTheMoveReachesHalfAPoint)
{
    // Neither component of (0.4, -0.3) reaches 0.5, so no axis is locked yet. In (0.1, 0.5) the
    // vertical one reaches it exactly, which is enough. The equal move (3, -3) goes to the
    // horizontal.
    EXPECT_EQ(Ops::objectDragAxisLock(std::nullopt, true, {0.4, -0.3}), std::nullopt);
    EXPECT_EQ(Ops::objectDragAxisLock(std::nullopt, true, {3, -3}), Axis::horizontal);
    EXPECT_EQ(Ops::objectDragAxisLock(std::nullopt, true, {0.1, 0.5}), Axis::vertical);
    EXPECT_EQ(Ops::objectDragAxisLock(Axis::vertical, true, {30, 1}), Axis::vertical) << "a lock stays";
    EXPECT_EQ(Ops::objectDragAxisLock(Axis::vertical, false, {30, 1}), std::nullopt) << "released with Shift";

    // The step is the total translation minus the part already applied, (10 - 4, 6 - 1) = (6, 5),
    // and the lock then zeroes the other axis.
    EXPECT_EQ(Ops::objectDragConstrainedStep(Axis::horizontal, {10, 6}, {4, 1}), QSizeF(6, 0));
    EXPECT_EQ(Ops::objectDragConstrainedStep(Axis::vertical, {10, 6}, {4, 1}), QSizeF(0, 5));
    EXPECT_EQ(Ops::objectDragConstrainedStep(std::nullopt, {10, 6}, {4, 1}), QSizeF(6, 5));

    // A view distance is scaled by canvas size over view size: 10 * 100 / 200 = 5 across and 10 *
    // 100 / 100 = 10 down. A view rectangle without width has no such scale, hence no delta.
    EXPECT_EQ(Ops::canvasDelta({10, 10}, QRectF(0, 0, 200, 100), {100, 100}), QSizeF(5, 10));
    EXPECT_EQ(Ops::canvasDelta({10, 10}, QRectF(0, 0, 0, 100), {100, 100}), std::nullopt);
}

TEST(DragOperations, ShiftConstrainsGradientEndsTo45Degrees)
{
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // The line to (10, 4) rises about 21.8 degrees, just under the 22.5 where the nearest step
    // changes, so it falls flat and keeps its length.
    const QPointF flat = shiftConstrainedDragPoint(QPointF(0, 0), shift, {10, 4});
    EXPECT_NEAR(flat.x(), std::hypot(10, 4), 1e-9);
    EXPECT_NEAR(flat.y(), 0, 1e-9);
    // At about 26.6 degrees the end snaps to the diagonal. Its length of 11.18 is kept, which puts
    // 11.18 / sqrt(2) = 7.906 on both axes.
    const QPointF diagonal = shiftConstrainedDragPoint(QPointF(0, 0), shift, {10, 5});
    EXPECT_NEAR(diagonal.x(), 7.906, 1e-3);
    EXPECT_NEAR(diagonal.y(), 7.906, 1e-3);
    EXPECT_EQ(shiftConstrainedDragPoint(QPointF(2, 2), shift, {2, 2}), QPointF(2, 2));
    EXPECT_EQ(shiftConstrainedDragPoint(std::nullopt, shift, {10, 4}), QPointF(10, 4));
}

TEST(DragOperations, HitTolerancesFollowTheZoom)
{
    // 10 view points in canvas pixels, never below 6 pixels.
    EXPECT_DOUBLE_EQ(Ops::cropHandleHitTolerance(QRectF(0, 0, 100, 100), {100, 100}), 10);
    // Here 10 * 100 / 400 gives 2.5 pixels, and the lower bound lifts it to 6.
    EXPECT_DOUBLE_EQ(Ops::cropHandleHitTolerance(QRectF(0, 0, 400, 400), {100, 100}), 6);
    EXPECT_DOUBLE_EQ(Ops::cropHandleHitTolerance(QRectF(0, 0, 50, 50), {100, 100}), 20);
    EXPECT_DOUBLE_EQ(Ops::cropHandleHitTolerance(QRectF(0, 0, 1, 1), {100, 100}), 1000) << "too small to aim";
    EXPECT_DOUBLE_EQ(Ops::cropHandleHitTolerance(QRectF(0, 0, 100, 100), {0, 0}), 6) << "an empty canvas counts as 1";
    EXPECT_DOUBLE_EQ(Ops::canvasHitTolerance(2), 2);
    for (const double broken : {0.0, -1.0, std::nan("")})
        EXPECT_DOUBLE_EQ(Ops::canvasHitTolerance(broken), 4);
}

TEST(DragOperations, PatchDragsLockToAnAxisWithShiftAndThrottleTheirPreview)
{
    const auto free = Ops::patchDragConstraint({10, 10}, {13.6, 12.2}, false);
    EXPECT_EQ(free.axis, std::nullopt);
    EXPECT_EQ(free.end, QPointF(14, 12));
    const auto locked = Ops::patchDragConstraint({10, 10}, {13.6, 12.2}, true);
    EXPECT_EQ(locked.axis, Axis::horizontal);
    EXPECT_EQ(locked.end, QPointF(14, 10));

    // Samples 10 ms apart recompute at most once, unless the first or forced.
    EXPECT_TRUE(Ops::shouldRecomputePatchPreview(false, false, 5.01, 5.0)) << "the first sample";
    // Times are in seconds: 10 ms after the last preview is too soon, 40 ms is late enough.
    EXPECT_FALSE(Ops::shouldRecomputePatchPreview(true, false, 5.01, 5.0));
    EXPECT_TRUE(Ops::shouldRecomputePatchPreview(true, true, 5.01, 5.0)) << "forced";
    EXPECT_TRUE(Ops::shouldRecomputePatchPreview(true, false, 5.04, 5.0));
}

} // namespace
} // namespace nilt
