// The pure rules canvas drags decide with: pen clicks against drags, the
// Shift axis lock, move-tool modifiers and the text box threshold.
#include "input/ImageEditorCanvasDragOperations.h"
#include "input/ImageEditorPenDragActions.h"
#include "pointer/ImageEditorObjectDragEventPolicy.h"
#include "vector/ImageEditorTextBoxGeometry.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Pen = ImageEditorPenDragActions;
namespace Drag = ImageEditorObjectDragEventPolicy;
namespace Ops = ImageEditorCanvasDragOperations;
using Axis = ImageEditorObjectDragAxis;

// Calls the drag decision functions directly with literal points, modifiers and distances, so no
// window, document or event loop takes part. The inputs sit on both sides of the thresholds,
// because whether the limit itself counts differs between rules: a pen press that travelled
// exactly 3 is still a click, while an Option drag of exactly 3 already duplicates. An empty
// optional stands for a point off the canvas, an axis not yet locked or a result the rule refuses.
// The tests share no state, so their order does not matter.
TEST(DragRules, APenClickPlacesACornerAndALongerDragPullsHandlesFromThePress)
{
    const QPointF start(10, 10);
    const QPointF point(14, 13);
    // The distance is its own argument and is not worked out from the two points. They lie 5 apart
    // here, yet the 3 passed in makes this a click.
    const auto click = Pen::makePendingPenCreationAction(start, point, 3);
    ASSERT_TRUE(click);
    EXPECT_EQ(click->anchorPoint, point) << "a click places the anchor where the pointer is";
    EXPECT_FALSE(click->symmetricControlDrag);

    // Just past 3 the anchor moves back to the press, and the handle is the pointer less the
    // press: (14 - 10, 13 - 10) = (4, 3).
    const auto drag = Pen::makePendingPenCreationAction(start, point, 3.01);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->anchorPoint, start);
    EXPECT_EQ(drag->symmetricControlDrag, QSizeF(4, 3));

    EXPECT_FALSE(Pen::makePendingPenCreationAction(start, std::nullopt, 10)) << "off the canvas nothing is placed";
    EXPECT_EQ(Pen::makePendingPenCreationAction(std::nullopt, point, 10)->anchorPoint, point)
        << "a drag that began off the canvas places a corner under the pointer";

    // Converting an existing anchor uses the same limit: 3 pulls no handle, while 4 gives -5 - 10
    // = -15 across.
    EXPECT_FALSE(Pen::makePenAnchorConversionAction(start, QPointF(-5, 10), 3).symmetricControlDrag);
    EXPECT_EQ(Pen::makePenAnchorConversionAction(start, QPointF(-5, 10), 4).symmetricControlDrag, QSizeF(-15, 0))
        << "the conversion follows the unclamped pointer, off the canvas too";
    EXPECT_TRUE(Pen::constrainsPathAnchorDrag(Qt::ShiftModifier, 4));
    EXPECT_FALSE(Pen::constrainsPathAnchorDrag(Qt::ShiftModifier, 3));
    EXPECT_FALSE(Pen::constrainsPathAnchorDrag(Qt::NoModifier, 40));
}

TEST(DragRules, TheShiftAxisLockIsChosenOnceAndStepsDropTheLockedAxis)
{
    struct Case {
        std::optional<Axis> current;
        bool shift;
        QSizeF delta;
        std::optional<Axis> expected;
    };
    // Letting go of Shift clears a lock, and a held lock survives a delta that favours the other
    // axis. A new lock needs some travel: (0.4, -0.3) picks nothing, (0.2, -0.5) picks vertical.
    // Equal travel goes to horizontal, and a NaN must not choose an axis.
    const Case cases[] = {
        {std::nullopt, false, {30, 2}, std::nullopt},          {Axis::vertical, false, {30, 2}, std::nullopt},
        {std::nullopt, true, {0.4, -0.3}, std::nullopt},       {std::nullopt, true, {3, -3}, Axis::horizontal},
        {std::nullopt, true, {0.2, -0.5}, Axis::vertical},     {Axis::vertical, true, {30, 2}, Axis::vertical},
        {std::nullopt, true, {std::nan(""), 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ops::objectDragAxisLock(c.current, c.shift, c.delta), c.expected)
            << "shift " << c.shift << " delta " << c.delta.width() << ", " << c.delta.height();
    }
    // The step is the second argument less the third, 10 - 4 and 7 - 1, with the locked-out axis
    // set to zero.
    EXPECT_EQ(Ops::objectDragConstrainedStep(Axis::horizontal, {10, 7}, {4, 1}), QSizeF(6, 0));
    EXPECT_EQ(Ops::objectDragConstrainedStep(Axis::vertical, {10, 7}, {4, 1}), QSizeF(0, 6));
    EXPECT_EQ(Ops::objectDragConstrainedStep(std::nullopt, {10, 7}, {4, 1}), QSizeF(6, 6));
}

TEST(DragRules, OnlyOptionAloneDuplicatesAndOnlyCommandPicks)
{
    const QPointF start(0, 0);
    // (2, 2) is about 2.83 from the start, so the drag is still waiting to reach 3.
    EXPECT_EQ(Drag::cloneDragDecision(Qt::AltModifier, start, {2, 2}), Drag::CloneDragDecision::pending);
    EXPECT_EQ(Drag::cloneDragDecision(Qt::AltModifier | Qt::ShiftModifier, start, {3, 0}),
              Drag::CloneDragDecision::activate)
        << "Shift does not count";
    EXPECT_EQ(Drag::cloneDragDecision(Qt::AltModifier | Qt::ControlModifier, start, {30, 0}),
              Drag::CloneDragDecision::unavailable);
    EXPECT_EQ(Drag::cloneDragDecision(Qt::NoModifier, start, {30, 0}), Drag::CloneDragDecision::unavailable);

    // On macOS Qt reports the Command key as ControlModifier.
    EXPECT_EQ(Drag::commandPickMode(Qt::ControlModifier), Drag::CommandPickMode::select);
    EXPECT_EQ(Drag::commandPickMode(Qt::ControlModifier | Qt::ShiftModifier), Drag::CommandPickMode::extend);
    EXPECT_EQ(Drag::commandPickMode(Qt::ControlModifier | Qt::AltModifier), Drag::CommandPickMode::none);
    EXPECT_EQ(Drag::commandPickMode(Qt::ShiftModifier), Drag::CommandPickMode::none);
}

TEST(DragRules, ATextDragMakesABoxOnlyWhenLongAndLargeEnough)
{
    const QPointF start(10, 10);
    // The third argument is judged apart from the points and by magnitude, so -6 is long enough
    // where 5.9 is not.
    EXPECT_EQ(ImageEditorTextBoxGeometry::dragResult(start, QPointF(30, 0), {6, -6}), QRectF(10, 0, 20, 10))
        << "the box is standardized";
    EXPECT_FALSE(ImageEditorTextBoxGeometry::dragResult(start, QPointF(30, 30), {5.9, 40})) << "too short across";
    // 18.9 - 10 leaves a box 8.9 wide, refused although the travel of 40 is ample.
    EXPECT_FALSE(ImageEditorTextBoxGeometry::dragResult(start, QPointF(18.9, 30), {40, 40})) << "under 9 pixels";
    EXPECT_FALSE(ImageEditorTextBoxGeometry::dragResult(std::nullopt, QPointF(30, 30), {40, 40}));
}

TEST(DragRules, AMarqueeMoveKeepsToItsDominantAxisUnderShiftAndWholePixels)
{
    EXPECT_EQ(Ops::marqueeMoveDelta({0, 0}, {10.4, -3.5}, false), QPointF(10, -4));
    // Shift compares magnitudes, 10.4 against 3.5, and drops the smaller axis entirely.
    EXPECT_EQ(Ops::marqueeMoveDelta({0, 0}, {10.4, -3.5}, true), QPointF(10, 0));
    EXPECT_EQ(Ops::marqueeMoveDelta({0, 0}, {5, 5}, true), QPointF(5, 0)) << "a tie stays horizontal";
    EXPECT_EQ(Ops::marqueeMoveDelta({0, 0}, {2, -7}, true), QPointF(0, -7));
}

} // namespace
} // namespace nilt
