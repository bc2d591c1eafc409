// Snapping as the move and resize drags use it: the candidates a document
// offers, the corrected translation or frame, and the guides published.
#include "SnapSupport.h"

#include "layers/ImageEditorLayerMove.h"
#include "layers/ImageEditorLayerResize.h"
#include "pointer/ImageEditorLayerSnapping.h"
#include "pointer/ImageEditorSnapCandidates.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Orientation = ImageEditorGuideOrientation;
using Handle = ImageEditorLayerResizeHandle;
using test::SnapDocument;
using Lists = ImageEditorSnapCandidateLists;

// Snapping returns only the corrected geometry and publishes its guides in liveEdit, so the tests
// read them there. The list is returned by value and shows the guides as the latest snap left
// them.
std::vector<ImageEditorAlignmentGuide> alignment(const SnapDocument& doc)
{
    return doc.viewModel->liveEdit.activeAlignmentGuides.get();
}
std::vector<ImageEditorSpacingGuide> spacing(const SnapDocument& doc)
{
    return doc.viewModel->liveEdit.activeSpacingGuides.get();
}

// The canvas offers its edges and its centre on each axis, rounded to whole pixels: 1001 / 2 =
// 500.5 becomes 501, and the guide at 40.5 becomes 41. The peer adds both edges and its centre, x
// 100, 125 and 150. Its left edge meets the guide at 100, and that line is listed once.
TEST(SnapCandidates, CanvasGuidesAndPeersGiveWholeSortedLinesOnce)
{
    SnapDocument doc(QSizeF(1001, 600));
    EXPECT_EQ(snapCandidates(*doc.viewModel, {}), (Lists{{0, 501, 1001}, {0, 300, 600}}));

    doc.addGuide(Orientation::vertical, 100);
    doc.addGuide(Orientation::horizontal, 40.5);
    const QUuid peer = doc.add(QRectF(100, 20, 50, 50));
    EXPECT_EQ(snapCandidates(*doc.viewModel, {}),
              (Lists{{0, 100, 125, 150, 501, 1001}, {0, 20, 41, 45, 70, 300, 600}}));
    // A moving layer offers no lines.
    EXPECT_EQ(snapCandidates(*doc.viewModel, {peer}).x, (std::vector<double>{0, 100, 501, 1001}));
}

TEST(SnapCandidates, GridSnappingAloneOffersOnlyGridLinesAndBothOffOfferNothing)
{
    // With a spacing of 100 the grid gives x 0, 100 and 200, and the far canvas edge 250 is added.
    // The canvas centre at 125, the guide at 30 and the layer's lines at 10, 35 and 60 are all
    // absent.
    SnapDocument doc(QSizeF(250, 120));
    doc.addGuide(Orientation::vertical, 30);
    doc.add(QRectF(10, 10, 50, 50));
    doc.edit([](ImageEditorDocument& d) {
        d.isGuideSnappingEnabled = false;
        d.isGridSnappingEnabled = true;
        d.gridSpacing = 100;
    });
    EXPECT_EQ(snapCandidates(*doc.viewModel, {}), (Lists{{0, 100, 200, 250}, {0, 100, 120}}));
    // Guide snapping was switched off above and stays off, so this leaves neither kind on, and
    // even the canvas edges disappear.
    doc.edit([](ImageEditorDocument& d) { d.isGridSnappingEnabled = false; });
    EXPECT_EQ(snapCandidates(*doc.viewModel, {}), Lists{});
}

TEST(SnapCandidates, OnlyVisibleSizedContentLayersArePeersAndComponentsSnapAsOneBox)
{
    SnapDocument doc;
    // Each layer up to the first check fails for one reason only: it is hidden, an adjustment, a
    // filter, too thin at a width of 0.1, or inside a hidden group.
    doc.add(QRectF(10, 10, 50, 50), [](ImageEditorLayer& l) { l.isVisible = false; });
    doc.add(QRectF(10, 10, 50, 50), [](ImageEditorLayer& l) {
        l.kind = ImageEditorLayerKind::Adjustment{ImageEditorAdjustment::invert, 1};
    });
    doc.add(QRectF(10, 10, 50, 50), [](ImageEditorLayer& l) {
        l.kind = ImageEditorLayerKind::Filter{ImageEditorFilter::median, 1};
    });
    doc.add(QRectF(10, 10, 0.1, 50));
    const QUuid hidden = doc.addGroup([](ImageEditorLayer& l) { l.isVisible = false; });
    doc.add(QRectF(10, 10, 50, 50), SnapDocument::inGroup(hidden));
    EXPECT_TRUE(snapPeerRects(*doc.viewModel, {}).empty());

    const QUuid component =
        doc.addGroup([](ImageEditorLayer& l) { l.niltComponentInstance = NiltComponentInstance{}; });
    doc.add(QRectF(0, 0, 10, 10), SnapDocument::inGroup(component));
    // Covers 20..30 on both axes once standardised. With its sibling at 0..10 the component
    // becomes one peer of 30 × 30, and the children are not offered separately.
    doc.add(QRectF(30, 30, -10, -10), SnapDocument::inGroup(component)); // unstandardised
    // A plain layer is standardised as well: 200 wide by -20 means x 180..200.
    const QUuid plain = doc.add(QRectF(200, 200, -20, 30));
    EXPECT_EQ(snapPeerRects(*doc.viewModel, {}), (std::vector<QRectF>{QRectF(0, 0, 30, 30), QRectF(180, 200, 20, 30)}));
    // A moving group takes its direct children along.
    EXPECT_EQ(snapPeerRects(*doc.viewModel, {component}), (std::vector<QRectF>{QRectF(180, 200, 20, 30)}));
    EXPECT_EQ(snapPeerRects(*doc.viewModel, {plain}), (std::vector<QRectF>{QRectF(0, 0, 30, 30)}));
}

TEST(SnapTolerance, IsEightScreenPointsInCanvasPixels)
{
    // The tolerance is 8 / zoom within limits. At zoom 16 that would be 0.5, but it is held at 1;
    // at 0.005 it would be 1600, but it stays at the 800 reached at zoom 0.01.
    const std::pair<double, double> cases[] = {{1, 8}, {2, 4}, {16, 1}, {0.5, 16}, {0.01, 800}, {0.005, 800}};
    for (const auto& [zoom, tolerance] : cases) {
        SnapDocument doc;
        doc.viewModel->tool.zoom = zoom;
        EXPECT_EQ(snapTolerance(*doc.viewModel), tolerance) << "zoom " << zoom;
    }
}

// A box 100 × 30 starting at (20, 200) on an 800 × 600 canvas: its y lines
// stay clear of every y candidate.
class MoveSnap : public ::testing::Test {
protected:
    SnapDocument doc;
    QUuid moving = doc.add(QRectF(20, 200, 100, 30));

    // The translation is the whole distance from the stored frame, which a snap leaves unchanged.
    // Calls in one test therefore do not add up: each starts from x 20 again.
    QSizeF snap(QSizeF translation) { return snapMoveTranslation(*doc.viewModel, {moving}, translation); }
};

TEST_F(MoveSnap, PullsTheBoxOntoTheCanvasEdgeAndPublishesTheLine)
{
    // The left edge lands at 20 - 15 = 5, within 8 of the canvas edge at 0, so the translation
    // grows to -20. With -5 further down the edge is at 15, out of reach.
    EXPECT_EQ(snap(QSizeF(-15, 0)), QSizeF(-20, 0));
    EXPECT_EQ(alignment(doc), (std::vector<ImageEditorAlignmentGuide>{{Orientation::vertical, 0}}));
    EXPECT_TRUE(spacing(doc).empty());
    // Out of reach nothing snaps and the guides go.
    EXPECT_EQ(snap(QSizeF(-5, 0)), QSizeF(-5, 0));
    EXPECT_TRUE(alignment(doc).empty());
}

TEST_F(MoveSnap, ATinyTranslationOrSnappingOffClearsTheGuides)
{
    // Publishes a guide first, so that the empty list after the next call shows a real clearing.
    snap(QSizeF(-15, 0));
    ASSERT_FALSE(alignment(doc).empty());
    EXPECT_EQ(snap(QSizeF(0.05, 0.05)), QSizeF(0.05, 0.05));
    EXPECT_TRUE(alignment(doc).empty());

    snap(QSizeF(-15, 0));
    doc.edit([](ImageEditorDocument& d) { d.isGuideSnappingEnabled = false; });
    // The same translation snapped to -20 while guide snapping was on; now it comes back
    // unchanged.
    EXPECT_EQ(snap(QSizeF(-15, 0)), QSizeF(-15, 0));
    EXPECT_TRUE(alignment(doc).empty());
}

TEST_F(MoveSnap, AlignmentWinsATieWithSpacingAndLosesToACloserGap)
{
    // Peers 200 apart in x beside the box; the box, 100 wide, sits centred
    // between them at x = 150.
    doc.add(QRectF(0, 100, 100, 180));
    // Both peers span y 100..280, which overlaps the box's 200..230, so the gap between them
    // counts for it. Their centre line at y 190 is 10 away from the box's top, just beyond the
    // tolerance of 8, which keeps y unsnapped.
    doc.add(QRectF(300, 100, 100, 180));
    doc.addGuide(Orientation::vertical, 150);
    // Left edge at 153: spacing wants -3, the guide at 150 wants -3 too.
    EXPECT_EQ(snap(QSizeF(133, 0)), QSizeF(130, 0));
    EXPECT_EQ(alignment(doc), (std::vector<ImageEditorAlignmentGuide>{{Orientation::vertical, 150}}));
    EXPECT_TRUE(spacing(doc).empty());

    // Replaces the guide at 150 instead of adding one, so the nearest alignment line is now 155
    // and spacing has the smaller correction.
    doc.edit([](ImageEditorDocument& d) { d.guides = {{QUuid::createUuid(), Orientation::vertical, 155}}; });
    // Left edge at 152: spacing -2 beats the guide's +3.
    EXPECT_EQ(snap(QSizeF(132, 0)), QSizeF(130, 0));
    EXPECT_TRUE(alignment(doc).empty());
    // One guide for each of the two equal gaps, 100..150 and 250..300, drawn at y 215, the middle
    // of the box.
    EXPECT_EQ(spacing(doc), (std::vector<ImageEditorSpacingGuide>{{Orientation::horizontal, {100, 215}, {150, 215}},
                                                                  {Orientation::horizontal, {250, 215}, {300, 215}}}));
}

TEST_F(MoveSnap, SpacingGuidesFollowTheOtherAxisSnap)
{
    doc.add(QRectF(0, 100, 100, 180));
    doc.add(QRectF(300, 100, 100, 180));
    // The box's top at 200 is 2 away from this line. The axes snap independently, so y takes an
    // alignment while x takes the spacing, and guides of both kinds are published together.
    doc.addGuide(Orientation::horizontal, 198);
    // x: spacing +4 (left edge 146 to 150); y: the guide at 198, -2.
    EXPECT_EQ(snap(QSizeF(126, 0)), QSizeF(130, -2));
    EXPECT_EQ(alignment(doc), (std::vector<ImageEditorAlignmentGuide>{{Orientation::horizontal, 198}}));
    // The y of 213 is the box's middle after the snap, 215 - 2. Spacing guides built before the y
    // correction was known would be drawn 2 pixels off the box.
    EXPECT_EQ(spacing(doc), (std::vector<ImageEditorSpacingGuide>{{Orientation::horizontal, {100, 213}, {150, 213}},
                                                                  {Orientation::horizontal, {250, 213}, {300, 213}}}));
}

TEST_F(MoveSnap, GridSnappingAloneNeverSnapsBySpacing)
{
    doc.add(QRectF(0, 100, 100, 180));
    doc.add(QRectF(300, 100, 100, 180));
    // The grid lines fall on multiples of 64. The translation below also moves the box 10 in y,
    // since its top at 200 would be only 8 from the line at 192; at 210 it is 18 away.
    doc.edit([](ImageEditorDocument& d) {
        d.isGuideSnappingEnabled = false;
        d.isGridSnappingEnabled = true;
        d.gridSpacing = 64;
    });
    // Left edge at 130, the grid line 128 is 2 away; y stays clear of 192
    // and 256.
    EXPECT_EQ(snap(QSizeF(110, 10)), QSizeF(108, 10));
    EXPECT_EQ(alignment(doc), (std::vector<ImageEditorAlignmentGuide>{{Orientation::vertical, 128}}));
    EXPECT_TRUE(spacing(doc).empty());
}

// Where a running move shows the box: the document waits for the release.
QRectF preview(const ImageEditorViewModel& vm) { return vm.liveEdit.movingObjectPreviewFrame.get().value_or(QRectF()); }

// The drag itself: the box follows the pointer's own travel, so it lets go
// of a line as soon as the pointer leaves the line's reach.
TEST_F(MoveSnap, ADragSnapsEachStepFromThePointersTravelAndKeepsTheLastPosition)
{
    doc.select({moving});
    ImageEditorViewModel& vm = *doc.viewModel;
    ASSERT_TRUE(beginLayerMove(vm));
    // The sizes passed in are steps, not totals. This one puts the left edge at 3, which snaps to
    // 0.
    moveSelectedLayersBy(vm, true, std::nullopt, QSizeF(-17, 0));
    EXPECT_EQ(preview(vm), QRectF(0, 200, 100, 30));
    // The travel is now -19, which means x 1 and again a snap to 0.
    moveSelectedLayersBy(vm, true, std::nullopt, QSizeF(-2, 0));
    EXPECT_EQ(preview(vm), QRectF(0, 200, 100, 30));
    // The travel comes to -17 - 2 + 20 = 1, so the box stands at 21. Counted from the snapped
    // position the same step would have given 20.
    moveSelectedLayersBy(vm, true, std::nullopt, QSizeF(20, 0));
    EXPECT_EQ(preview(vm), QRectF(21, 200, 100, 30));
    EXPECT_TRUE(alignment(doc).empty());
    finishLayerMove(vm);
    EXPECT_EQ(doc.frameOf(moving), QRectF(21, 200, 100, 30));
    EXPECT_TRUE(vm.liveEdit.activeAlignmentGuides.get().empty());

    // A second drag starts its travel from zero again.
    ASSERT_TRUE(beginLayerMove(vm));
    // The drag starts from the committed x of 21, so -18 leads to 3, within reach of the canvas
    // edge.
    moveSelectedLayersBy(vm, true, std::nullopt, QSizeF(-18, 0));
    EXPECT_EQ(preview(vm), QRectF(0, 200, 100, 30));
    finishLayerMove(vm);
}

TEST_F(MoveSnap, AnAxisLockKeepsTheOtherAxisUnsnappedAndDropsItsGuides)
{
    // Only 2 below the box's top at y 200, so an unlocked drag would pull the box down to it.
    // Under the horizontal lock y stays at 200 and just the vertical guide is published.
    doc.addGuide(Orientation::horizontal, 202);
    doc.select({moving});
    ImageEditorViewModel& vm = *doc.viewModel;
    ASSERT_TRUE(beginLayerMove(vm));
    moveSelectedLayersBy(vm, true, ImageEditorObjectDragAxis::horizontal, QSizeF(-17, 0));
    EXPECT_EQ(preview(vm), QRectF(0, 200, 100, 30));
    EXPECT_EQ(alignment(doc), (std::vector<ImageEditorAlignmentGuide>{{Orientation::vertical, 0}}));
    finishLayerMove(vm);
}

class ResizeSnap : public ::testing::Test {
protected:
    SnapDocument doc;
    QUuid resized = doc.add(QRectF(0, 200, 100, 50));

    // snapResizeFrame takes no layer ids, so the layer has to be named here before a test calls
    // it. Its own stored lines at x 0, 50 and 100 must not count as candidates, or the resized
    // frame would snap to where the layer used to be.
    ResizeSnap() { doc.viewModel->liveEdit.resizingLayerIDs = {resized}; }

    // Mind the order of the two flags: this helper takes fromCenter before suppress, while
    // snapResizeFrame expects them the other way round.
    QRectF snap(Handle handle, const QRectF& frame, bool fromCenter = false, bool suppress = false)
    {
        return snapResizeFrame(*doc.viewModel, handle, suppress, fromCenter, frame);
    }
};

TEST_F(ResizeSnap, TheMovingEdgeSnapsToALine)
{
    doc.addGuide(Orientation::vertical, 200);
    EXPECT_EQ(snap(Handle::right, QRectF(0, 200, 196, 50)), QRectF(0, 200, 200, 50));
    EXPECT_EQ(alignment(doc), (std::vector<ImageEditorAlignmentGuide>{{Orientation::vertical, 200}}));
    // The bottom row moves the lower y edge (handles are named y-up).
    doc.addGuide(Orientation::horizontal, 195);
    // The lower y edge goes from 197 to 195 and the opposite edge stays at 250, so the height
    // grows from 53 to 55.
    EXPECT_EQ(snap(Handle::bottomRight, QRectF(0, 197, 196, 53)), QRectF(0, 195, 200, 55));
    EXPECT_EQ(alignment(doc),
              (std::vector<ImageEditorAlignmentGuide>{{Orientation::vertical, 200}, {Orientation::horizontal, 195}}));
}

TEST_F(ResizeSnap, TheCentreSnapsByMovingTheEdgeTwiceAsFarUnlessResizingFromTheCentre)
{
    doc.addGuide(Orientation::vertical, 103);
    // The centre at 100 is 3 short of the guide. The right edge is fixed at 150, so the left edge
    // must move by 6, to 56, which makes the width 94 and the centre 103.
    EXPECT_EQ(snap(Handle::left, QRectF(50, 200, 100, 50)), QRectF(56, 200, 94, 50));
    EXPECT_EQ(alignment(doc), (std::vector<ImageEditorAlignmentGuide>{{Orientation::vertical, 103}}));

    // Here the centre at 100 is the fixed point of the resize and cannot move to 103, and the
    // edges at 80 and 120 are too far from the guide to snap.
    EXPECT_EQ(snap(Handle::left, QRectF(80, 200, 40, 50), true), QRectF(80, 200, 40, 50));
    EXPECT_TRUE(alignment(doc).empty());
}

TEST_F(ResizeSnap, FromTheCentreTheHalfWidthStaysAtLeastTwo)
{
    doc.addGuide(Orientation::vertical, 101);
    // The left edge at 95 is within reach of 101, but that lies beyond the centre at 100. The snap
    // stops at a half-width of 2, giving x 98..102, so the frame never turns inside out.
    EXPECT_EQ(snap(Handle::left, QRectF(95, 200, 10, 50), true), QRectF(98, 200, 4, 50));
}

TEST_F(ResizeSnap, TooSmallSuppressedOrOffGivesTheFrameBackWithoutGuides)
{
    doc.addGuide(Orientation::vertical, 200);
    // Seeds a spacing guide by hand, so that the check below sees it cleared even though the
    // frame, only 3 wide, is returned as it came.
    doc.viewModel->liveEdit.activeSpacingGuides = {{Orientation::vertical, {0, 0}, {0, 5}}};
    EXPECT_EQ(snap(Handle::top, QRectF(300, 200, 3, 50)), QRectF(300, 200, 3, 50));
    EXPECT_TRUE(alignment(doc).empty());
    EXPECT_TRUE(spacing(doc).empty());

    // The last argument suppresses snapping. The same frame snaps to a width of 200 in
    // TheMovingEdgeSnapsToALine.
    EXPECT_EQ(snap(Handle::right, QRectF(0, 200, 196, 50), false, true), QRectF(0, 200, 196, 50));
    EXPECT_TRUE(alignment(doc).empty());
}

TEST(ResizeDrag, AHandleDragSnapsItsEdgeUnlessTheAspectRatioIsKept)
{
    SnapDocument doc;
    const QUuid id = doc.add(QRectF(0, 200, 100, 50));
    doc.addGuide(Orientation::vertical, 200);
    doc.select({id});
    ImageEditorViewModel& vm = *doc.viewModel;
    beginLayerResize(vm);
    // The real drag fills in the ids that the ResizeSnap fixture sets by hand.
    ASSERT_EQ(vm.liveEdit.resizingLayerIDs, std::set<QUuid>{id});
    updateLayerResize(vm, Handle::right, QPointF(196, 225), false, false);
    // No finishing call is needed before this check: a resize writes each step into the document,
    // whereas a running move shows only a preview frame.
    EXPECT_EQ(doc.frameOf(id), QRectF(0, 200, 200, 50));
    EXPECT_EQ(alignment(doc), (std::vector<ImageEditorAlignmentGuide>{{Orientation::vertical, 200}}));
    // Shift keeps the proportions, which a snapped edge would break.
    updateLayerResize(vm, Handle::right, QPointF(196, 225), true, false);
    // The width follows the pointer's 196 and not the 200 that the previous step had snapped to,
    // and the guide from that step is removed.
    EXPECT_EQ(doc.frameOf(id).width(), 196);
    EXPECT_TRUE(alignment(doc).empty());
}

} // namespace
} // namespace nilt
