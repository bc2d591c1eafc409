// The canvas host's pointer decisions as plain values, and where the
// transform box places its handles.
#include "canvas/ImageEditorTransformBoxOverlayContent.h"
#include "pointer/ImageEditorObjectDragEventPolicy.h"
#include "pointer/ImageEditorPointerEventPolicies.h"
#include "pointer/ImageEditorPrimaryToolPointerCapture.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Kind = ImageEditorPrimaryToolPointerCaptureKind;
namespace Drag = ImageEditorObjectDragEventPolicy;

// The distance is a straight line and the limit is inclusive. For (2.2, 2.1) the squares add up to
// 4.84 + 4.41 = 9.25, whose root is about 3.04, so the drag starts although neither axis has
// reached 3 by itself. Comparing each axis separately would fail that case.
TEST(PointerPolicies, ActivationStartsAtExactlyThreePoints)
{
    EXPECT_TRUE(Drag::hasReachedActivationDistance({0, 0}, {3, 0}));
    EXPECT_FALSE(Drag::hasReachedActivationDistance({0, 0}, {2, 2})); // 2.83
    EXPECT_TRUE(Drag::hasReachedActivationDistance({0, 0}, {2.2, 2.1})); // 3.04
    // A start away from the origin shows that the offset counts, not the position: 12.9 - 10 is
    // 2.9, just short.
    EXPECT_FALSE(Drag::hasReachedActivationDistance({10, 10}, {12.9, 10})); // 2.9
}

// Shift may be held when a move press begins, but Control, Alt and Meta each refuse it. The second
// argument refuses on its own, even with no key down.
TEST(PointerPolicies, ModifiersOfAMovePress)
{
    EXPECT_TRUE(Drag::canBeginCandidate(Qt::ShiftModifier, false));
    EXPECT_FALSE(Drag::canBeginCandidate(Qt::NoModifier, true));
    for (const auto held : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
        EXPECT_FALSE(Drag::canBeginCandidate(held, false));
    // Testing the Alt bit alone would not be enough: Shift may accompany it, while Control turns
    // the clone off.
    EXPECT_TRUE(Drag::isCloneModifier(Qt::AltModifier | Qt::ShiftModifier));
    EXPECT_FALSE(Drag::isCloneModifier(Qt::AltModifier | Qt::ControlModifier));
}

TEST(PointerPolicies, ReleaseOfACandidateOrAMove)
{
    using D = Drag::ReleaseDecision;
    // The three expected values are, in order: finish the move, treat it as a click, take the
    // event. A move finishes with or without the candidate flag, and a primary release with
    // neither flag is left alone.
    const struct {
        bool primary, candidate, moving, rejected;
        D expected;
    } cases[] = {
        {true, true, false, false, {false, true, true}}, // a click
        {true, true, true, false, {true, false, true}}, // a move finishes, no click
        {true, true, false, true, {false, false, true}}, // refused: nothing, still taken
        {true, false, true, false, {true, false, true}},   {true, false, false, false, {false, false, false}},
        {false, true, true, false, {false, false, false}}, // not a primary-button release
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drag::releaseDecision(c.primary, c.candidate, c.moving, c.rejected), c.expected);
    EXPECT_FALSE(Drag::shouldCancelMove(false, false));
    EXPECT_TRUE(Drag::shouldCancelMove(false, true));
}

// With a transaction, only the first result is set and the capture kind no longer matters. Without
// one, the kind picks the third result for a primary tool or the second for a range tool. The last
// result follows the last argument in each case, independent of the rest.
TEST(PointerPolicies, CancellingTheCaptureGoesThroughTheTransactionWhenThereIsOne)
{
    using ImageEditorPrimaryPointerResetPolicy::decision;
    using D = ImageEditorPrimaryPointerResetPolicy::Decision;
    EXPECT_EQ(decision(true, Kind::primaryTool, false), (D{true, false, false, false}));
    EXPECT_EQ(decision(false, Kind::primaryTool, true), (D{false, false, true, true}));
    EXPECT_EQ(decision(false, Kind::rangeTool, false), (D{false, true, false, false}));
    EXPECT_EQ(decision(true, Kind::rangeTool, true), (D{true, false, false, true}));
}

TEST(PointerPolicies, DoubleClicksAndTheLayerChooser)
{
    using ImageEditorMoveToolDoubleClickPolicy::isDoubleClick;
    EXPECT_TRUE(isDoubleClick(NiltLeftSidebarTab::tools, ImageEditorTool::move, 2, Qt::NoModifier));
    EXPECT_FALSE(isDoubleClick(NiltLeftSidebarTab::tools, ImageEditorTool::move, 3, Qt::ShiftModifier));
    EXPECT_FALSE(isDoubleClick(NiltLeftSidebarTab::components, ImageEditorTool::move, 3, Qt::NoModifier));
    EXPECT_FALSE(isDoubleClick(NiltLeftSidebarTab::tools, ImageEditorTool::brush, 2, Qt::NoModifier));

    using ImageEditorCanvasLayerChooserEventPolicy::opensChooser;
    // The right button opens the chooser even with Shift held, while the left button needs Meta
    // and tolerates Alt beside it. Control does not stand in for Meta.
    EXPECT_TRUE(opensChooser(QEvent::MouseButtonPress, Qt::RightButton, Qt::ShiftModifier));
    EXPECT_TRUE(opensChooser(QEvent::MouseButtonPress, Qt::LeftButton, Qt::MetaModifier | Qt::AltModifier));
    EXPECT_FALSE(opensChooser(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MetaModifier));
    EXPECT_FALSE(opensChooser(QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier));
}

TEST(PointerPolicies, CaptureKindOfATool)
{
    using ImageEditorPrimaryToolPointerCapture::kind;
    EXPECT_EQ(kind(NiltLeftSidebarTab::tools, ImageEditorTool::brush, false), Kind::primaryTool);
    EXPECT_EQ(kind(NiltLeftSidebarTab::tools, ImageEditorTool::gradient, false), Kind::rangeTool);
    EXPECT_EQ(kind(NiltLeftSidebarTab::tools, ImageEditorTool::text, true), Kind::none);
    EXPECT_EQ(kind(NiltLeftSidebarTab::components, ImageEditorTool::brush, false), Kind::none);
    // These tools have no capture of their own, even on the tools tab.
    for (const auto tool : {ImageEditorTool::move, ImageEditorTool::crop, ImageEditorTool::lasso, ImageEditorTool::pen})
        EXPECT_EQ(kind(NiltLeftSidebarTab::tools, tool, false), Kind::none);
}

TEST(PointerPolicies, ResizeHandlesSitOnTheBoxInTopDownCoordinates)
{
    using Handle = ImageEditorLayerResizeHandle;
    using ImageEditorTransformBoxOverlayGeometry::handlePoint;
    // The box spans x 10 to 40 and y 20 to 60, so edge handles land on the midpoints 25 and 40.
    // The bottom is the larger y.
    const QRectF box(10, 20, 30, 40);
    EXPECT_EQ(handlePoint(Handle::bottomRight, box), QPointF(40, 60));
    EXPECT_EQ(handlePoint(Handle::left, box), QPointF(10, 40));
    EXPECT_EQ(handlePoint(Handle::top, box), QPointF(25, 20));
    // This rectangle covers the same area as the box, written from its far corner. Reading its raw
    // right and top would give (10, 60), so the sides must be normalized first.
    EXPECT_EQ(handlePoint(Handle::topRight, QRectF(40, 60, -30, -40)), QPointF(40, 20)); // unstandardized
}

} // namespace
} // namespace nilt
