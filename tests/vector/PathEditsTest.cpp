// The path edits of the selected path layer without a window: handle edits,
// subpath commands, stepping, opening, closing, reversing and deleting, the
// numeric anchor moves, and the pen continuing and joining open paths.
#include "support/ViewModelTestSupport.h"

#include "document/vector/ImageEditorPathComponentMask.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPathHandleEdits.h"
#include "vector/ImageEditorPathStepping.h"
#include "vector/ImageEditorPathSubpathOperations.h"
#include "vector/ImageEditorPenCancel.h"
#include "vector/ImageEditorPenPathContinuation.h"
#include "vector/ImageEditorPenPathFinishing.h"
#include "vector/ImageEditorPenPaths.h"
#include "vector/ImageEditorPenPointGeometry.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "vector/ImageEditorSelectedPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

using Role = ImageEditorPathControlRole;
using Op = ImageEditorPathComponentOperation;

// Calls the path editing functions on a view model without a window and reads the outcome from the
// document, the readouts and the status text. A test stores a path with addPath, points the
// readouts at a subpath, anchor and control role, runs an edit, then compares canvas positions and
// the length of the history. Most helpers follow pathID, which addPath moves to the newest path,
// so a test with several paths keeps the earlier ids itself. An unchanged history length is how
// the tests recognise an edit that was refused or had no effect.
ImageEditorPathAnchor corner(double x, double y) { return {QPointF(x, y), std::nullopt, std::nullopt}; }

class PathEdits : public ::testing::Test {
protected:
    // The canvas size is the limit that the clamping tests run into: x stops at 400 and y at 300.
    // A test that needs other limits replaces the view model before using it.
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(400, 300));
    // The layer that content(), canvas(), setContent() and lockPixels() work on. addPath
    // overwrites it even when it leaves the new layer unselected.
    QUuid pathID;

    // A path layer whose subpaths are given in canvas pixels; its frame is
    // fitted around them as the path tools store it. Selected, anchor none.
    QUuid addPath(std::vector<ImageEditorSubpath> subpaths, bool closed, bool select = true)
    {
        ImageEditorShapeContent content;
        content.kind = ImageEditorShapeKind::path;
        content.isPathClosed = closed;
        content.strokeWidth = 2;
        content.fillOpacity = closed ? 1 : 0;
        // The first subpath is held apart from the others, so the list must have at least one
        // entry: front() and begin() + 1 are not valid on an empty vector.
        content.pathAnchors = subpaths.front();
        content.pathSubpaths.assign(subpaths.begin() + 1, subpaths.end());
        ImageEditorLayer layer = ImageEditorLayer::shape(QStringLiteral("Path"), content, QRectF(0, 0, 400, 300));
        ImageEditorDocument document = viewModel->document.get();
        document.layers.push_back(layer);
        if (select) {
            document.selectedLayerID = layer.id;
            document.selectedLayerIDs = {layer.id};
        }
        viewModel->document = std::move(document);
        // Stored once through the path store, so the frame is the tools' own.
        viewModel->document.modify([&](ImageEditorDocument& edited) {
            // The layer was pushed last, so its index is the layer count minus one.
            storeCanvasPathSubpaths(edited, qsizetype(viewModel->document.get().layers.size()) - 1, content, subpaths);
        });
        viewModel->readouts.selectedPathSubpathIndex = 0;
        viewModel->readouts.selectedPathAnchorIndex = std::nullopt;
        pathID = layer.id;
        return layer.id;
    }
    // The id must belong to a layer in the document, because the iterator from find is
    // dereferenced as it is. Read from the result at once or copy it; the reference is not meant
    // to be held across an edit.
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        const auto& layers = viewModel->document.get().layers;
        return *std::ranges::find(layers, id, &ImageEditorLayer::id);
    }
    // Computed from the stored layer on each call, so a comparison sees what an edit really wrote.
    // The result is a copy, which tests change and store again.
    std::vector<ImageEditorSubpath> canvas(const QUuid& id) const { return canvasPathSubpaths(layer(id)); }
    std::vector<ImageEditorSubpath> canvas() const { return canvas(pathID); }
    ImageEditorShapeContent content() const { return *layer(pathID).shapeContent(); }
    // Writes the readouts directly without checking them against the path. That lets the stepping
    // test plant stale selections such as anchor 7 of three or subpath 9 of two.
    void selectAnchor(qint64 subpath, std::optional<qint64> anchor, Role role = Role::anchor)
    {
        viewModel->readouts.selectedPathSubpathIndex = subpath;
        viewModel->readouts.selectedPathAnchorIndex = anchor;
        viewModel->readouts.selectedPathControlRole = role;
    }
    // Tests take this number after their setup and compare it after the edit, so entries made by
    // the setup do not matter.
    std::size_t history() const { return viewModel->document.get().history.size(); }
    QString status() const { return viewModel->workspace.statusText.get(); }
    // Replaces the shape content and leaves the layer's frame alone, unlike the path store, which
    // refits it. It suits changes to operations, which move no anchors. It also bypasses the
    // checks of the editing functions, so a test can plant a list they would refuse.
    void setContent(const ImageEditorShapeContent& content)
    {
        ImageEditorDocument document = viewModel->document.get();
        document.layers.edit(std::ranges::find(document.layers, pathID, &ImageEditorLayer::id)).kind =
            ImageEditorLayerKind::Shape{content};
        viewModel->document = std::move(document);
    }
    // Locks the layer of pathID, which is the newest path, whether or not it is selected.
    void lockPixels()
    {
        ImageEditorDocument document = viewModel->document.get();
        document.layers.edit(std::ranges::find(document.layers, pathID, &ImageEditorLayer::id)).locksPixels = true;
        viewModel->document = std::move(document);
    }
};

// The assertion leaves this helper alone, not the calling test: a missing point is reported once,
// its coordinates are not read, and the test goes on. The tolerance allows for rounding in the
// stored positions.
void expectPoint(const std::optional<QPointF>& actual, QPointF expected)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual->y(), expected.y(), 1e-6);
}

TEST_F(PathEdits, SmoothingFollowsTheNeighboursAndStopsWhenNothingChanges)
{
    addPath({{corner(10, 10), corner(70, 10), corner(130, 70)}}, false);
    selectAnchor(0, 1);
    const std::size_t entries = history();
    smoothSelectedPathAnchor(*viewModel);
    ImageEditorPathAnchor middle = canvas().front()[1];
    // The chord (120, 60) over six: the in-handle is clamped onto the canvas
    // only where it would leave it, which it does not here.
    expectPoint(middle.inControl, QPointF(50, 0));
    // A sixth of the chord is (20, 10): added to (70, 10) it gives this handle, subtracted it
    // gives the in-handle, whose y of 0 lies exactly on the canvas edge.
    expectPoint(middle.outControl, QPointF(90, 20));
    EXPECT_EQ(viewModel->readouts.selectedPathControlRole.get(), Role::outHandle);
    EXPECT_EQ(history(), entries + 1);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.pathHandlesSmoothed")));

    smoothSelectedPathAnchor(*viewModel);
    EXPECT_EQ(history(), entries + 1) << "the same handles again record nothing";

    // The first anchor of an open path: the chord runs from itself.
    selectAnchor(0, 0);
    smoothSelectedPathAnchor(*viewModel);
    const ImageEditorPathAnchor first = canvas().front()[0];
    // The chord from (10, 10) to (70, 10) is (60, 0), a sixth of it (10, 0). Both handles are set
    // although no segment enters the first anchor.
    expectPoint(first.outControl, QPointF(20, 10));
    expectPoint(first.inControl, QPointF(0, 10));
}

TEST_F(PathEdits, SmoothingAClosedPathWrapsAndClampsOntoTheCanvas)
{
    addPath({{corner(0, 0), corner(60, 0), corner(120, 60)}}, true);
    selectAnchor(0, 1);
    smoothSelectedPathAnchor(*viewModel);
    const ImageEditorPathAnchor middle = canvas().front()[1];
    expectPoint(middle.inControl, QPointF(40, 0)); // (40, -10) clamped
    // Each handle is clamped by itself: this one keeps its full offset of (20, 10) while the other
    // lost its y part. Smoothing therefore does not promise mirrored handles at the canvas edge.
    expectPoint(middle.outControl, QPointF(80, 10));

    selectAnchor(0, 0);
    smoothSelectedPathAnchor(*viewModel);
    // Neighbours the last (120, 60) and the second (60, 0).
    expectPoint(canvas().front()[0].outControl, QPointF(0, 0));
    expectPoint(canvas().front()[0].inControl, QPointF(10, 10));
}

TEST_F(PathEdits, SymmetricHandlesMirrorTheChosenHandleAndFitTheCanvas)
{
    addPath({{corner(100, 100), {QPointF(200, 100), QPointF(190, 100), std::nullopt}, corner(300, 100)}}, false);
    selectAnchor(0, 1);
    ASSERT_TRUE(canMakeSelectedPathHandlesSymmetric(*viewModel));
    makeSelectedPathHandlesSymmetric(*viewModel);
    ImageEditorPathAnchor anchor = canvas().front()[1];
    // The anchor itself is selected, and the in-handle is the one it has, so that handle is
    // mirrored: 200 + (200 - 190) = 210.
    expectPoint(anchor.outControl, QPointF(210, 100));
    EXPECT_EQ(viewModel->readouts.selectedPathControlRole.get(), Role::outHandle);

    // Out-handle selected keeps it; in-handle selected keeps that one.
    ImageEditorSubpath subpath = canvas().front();
    subpath[1].inControl = QPointF(180, 90);
    viewModel->document.modify([&](ImageEditorDocument& edited) {
        replaceCanvasPathSubpath(edited, *viewModel->document.get().selectedLayerIndex(), content(), subpath, 0);
    });
    // The previous call left the out-handle selected. Without this selection the out-handle at
    // (210, 100) would be kept and the in-handle just stored would be replaced.
    selectAnchor(0, 1, Role::inHandle);
    makeSelectedPathHandlesSymmetric(*viewModel);
    anchor = canvas().front()[1];
    expectPoint(anchor.inControl, QPointF(180, 90));
    // The in-handle lies at (-20, -10) from the anchor; the same offset turned round gives (200 +
    // 20, 100 + 10).
    expectPoint(anchor.outControl, QPointF(220, 110));

    // 5 units from the left edge with an out-handle 20 to the right: both
    // are shortened to 5.
    addPath({{corner(5, 50), corner(60, 50)}}, false);
    subpath = canvas().front();
    subpath[0].outControl = QPointF(25, 50);
    viewModel->document.modify([&](ImageEditorDocument& edited) {
        replaceCanvasPathSubpath(edited, *viewModel->document.get().selectedLayerIndex(), content(), subpath, 0);
    });
    // An end anchor of an open path qualifies here because it has a handle of its own to mirror.
    selectAnchor(0, 0);
    makeSelectedPathHandlesSymmetric(*viewModel);
    anchor = canvas().front()[0];
    // The mirrored handle has 5 units of room for a length of 20, so the scale is 5 / 20 = 0.25.
    // It applies to both sides, which keeps the pair symmetric where separate clamping would not.
    expectPoint(anchor.inControl, QPointF(0, 50));
    expectPoint(anchor.outControl, QPointF(10, 50));

    // The bare last anchor of an open path has nothing to mirror.
    selectAnchor(0, 1);
    EXPECT_FALSE(canMakeSelectedPathHandlesSymmetric(*viewModel));
    const std::size_t entries = history();
    makeSelectedPathHandlesSymmetric(*viewModel);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.pathHandlesNeedNeighbours")));
    EXPECT_EQ(history(), entries);
}

// The scale has to suit the offset and its mirror image at once, so the tighter side decides.
TEST_F(PathEdits, FitScaleKeepsBothSidesOnTheCanvas)
{
    viewModel = test::makeViewModel(QSizeF(100, 100));
    struct Case {
        QPointF anchor, offset;
        double scale;
    };
    // On a canvas of 100 by 100, anchor (10, 50) with offset (20, 0) has 10 units for the mirrored
    // side: 10 / 20 = 0.5. For (50, 95) with (0, -10) the mirrored end points down, where 5 units
    // remain: 5 / 10 = 0.5. Room to spare does not lengthen a handle, a zero offset gives 1, and
    // an anchor already off the canvas gives 0.
    for (const Case& c : {Case{{10, 50}, {0, 0}, 1}, Case{{10, 50}, {20, 0}, 0.5}, Case{{50, 50}, {10, 10}, 1},
                          Case{{50, 95}, {0, -10}, 0.5}, Case{{-5, 50}, {10, 0}, 0}, Case{{50, 50}, {100, 0}, 0.5}})
        EXPECT_DOUBLE_EQ(symmetricHandleFitScale(*viewModel, c.anchor, c.offset), c.scale)
            << c.anchor.x() << "," << c.anchor.y();
}

TEST_F(PathEdits, ClearingHandlesMakesACornerOnceAndLockedLayersStayUntouched)
{
    addPath({{corner(10, 10), {QPointF(60, 10), QPointF(50, 10), QPointF(70, 10)}, corner(110, 60)}}, false);
    selectAnchor(0, 1, Role::outHandle);
    const std::size_t entries = history();
    clearSelectedPathAnchorHandles(*viewModel);
    EXPECT_FALSE(canvas().front()[1].inControl || canvas().front()[1].outControl);
    EXPECT_EQ(viewModel->readouts.selectedPathControlRole.get(), Role::anchor);
    // The anchor is a corner by now, so the second call finds nothing to remove and the count
    // stays at one entry for the two calls.
    clearSelectedPathAnchorHandles(*viewModel);
    EXPECT_EQ(history(), entries + 1);

    // The anchor has just lost its handles, so an out-handle found after this could come only from
    // the smoothing.
    lockPixels();
    smoothSelectedPathAnchor(*viewModel);
    EXPECT_FALSE(canvas().front()[1].outControl) << "a locked layer is not smoothed";
    EXPECT_EQ(history(), entries + 1);
}

TEST_F(PathEdits, SteppingWalksAnchorsOverSubpathsAndSubpathsRound)
{
    addPath({{corner(10, 10), corner(50, 10), corner(50, 50)}, {corner(100, 100), corner(150, 100)}}, false);
    using Pair = std::pair<qint64, std::optional<qint64>>;
    const auto selection = [&] {
        return Pair{viewModel->readouts.selectedPathSubpathIndex.get(),
                    viewModel->readouts.selectedPathAnchorIndex.get()};
    };
    // Anchor 2 is the last of its subpath, so the steps go into subpath 1, through its two
    // anchors, and wrap round to the very first anchor.
    selectAnchor(0, 2);
    for (const Pair& expected : {Pair{1, 0}, Pair{1, 1}, Pair{0, 0}}) {
        selectNextPathAnchor(*viewModel);
        EXPECT_EQ(selection(), expected);
    }
    selectAnchor(0, std::nullopt);
    // Stepping back without an anchor goes to the end of the whole path, here anchor 1 of subpath
    // 1, although the selected subpath is 0.
    selectPreviousPathAnchor(*viewModel);
    EXPECT_EQ(selection(), (Pair{1, 1})) << "without a selection: the last anchor";
    // Subpath 0 has three anchors, so index 7 matches none of them.
    selectAnchor(0, 7);
    selectNextPathAnchor(*viewModel);
    EXPECT_EQ(selection(), (Pair{0, 0})) << "a stale selection starts over";

    selectAnchor(0, 1, Role::inHandle);
    ASSERT_TRUE(canCyclePathSubpaths(*viewModel));
    // With two subpaths, going back from 0 wraps to 1. The step also drops the handle selection,
    // since it lands on anchor 0 of the new subpath and not on the same control.
    selectPreviousPathSubpath(*viewModel);
    EXPECT_EQ(selection(), (Pair{1, 0}));
    EXPECT_EQ(viewModel->readouts.selectedPathControlRole.get(), Role::anchor);
    // The message counts from one: subpath index 1 is shown as 2 of 2.
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.pathSubpathSelected"), qint64(2), qint64(2)));
    selectAnchor(9, std::nullopt);
    selectNextPathSubpath(*viewModel);
    EXPECT_EQ(selection(), (Pair{1, 0})) << "an index past the end counts as 0";

    addPath({{corner(10, 10), corner(50, 10)}}, false);
    EXPECT_FALSE(canCyclePathSubpaths(*viewModel));
    // With a single subpath the step leaves the selection as it is.
    selectNextPathSubpath(*viewModel);
    EXPECT_EQ(viewModel->readouts.selectedPathSubpathIndex.get(), 0);
}

TEST_F(PathEdits, MovingASubpathStaysOnTheCanvas)
{
    addPath({{corner(0, 20), corner(40, 20), corner(40, 60)}, {corner(100, 100), corner(150, 120)}}, false);
    selectAnchor(0, 0);
    const std::size_t entries = history();
    // The subpath already touches x = 0, so the -10 shrinks to 0, while the 5 in y has room and is
    // applied in full. The limit works per axis and for the subpath as a whole, so its shape is
    // kept.
    moveSelectedSubpath(*viewModel, -10, 5);
    auto subpaths = canvas();
    EXPECT_EQ(subpaths[0][0].point, QPointF(0, 25)) << "only the room on the left limits x";
    EXPECT_EQ(subpaths[1][0].point, QPointF(100, 100)) << "the other subpath stays";
    EXPECT_EQ(history(), entries + 1);
    // The left edge still leaves no room, so after limiting this is the same as the zero move that
    // follows.
    moveSelectedSubpath(*viewModel, -10, 0);
    moveSelectedSubpath(*viewModel, 0, 0);
    EXPECT_EQ(history(), entries + 1) << "moves that cannot move record nothing";
}

TEST_F(PathEdits, DuplicatingPlacesTheCopyBesideItsSourceWithItsOperation)
{
    struct Case {
        ImageEditorSubpath source;
        QPointF offset;
    };
    // The usual step is 8 right and 8 down. The second source has no room on either axis and its
    // copy goes up and left instead. The third has no room to the right alone: x falls to 0, and
    // the 8 in y is enough to set the copy apart, so it is not turned round.
    const std::vector<Case> cases{
        {{corner(100, 100), corner(140, 130)}, QPointF(8, 8)},
        {{corner(360, 260), corner(400, 300)}, QPointF(-8, -8)}, // touches right and bottom
        {{corner(360, 100), corner(400, 130)}, QPointF(0, 8)}, // touches the right only
    };
    for (const Case& c : cases) {
        // Paths of earlier rounds stay in the document; the helpers follow the newest one through
        // pathID.
        addPath({{corner(10, 10), corner(30, 10), corner(20, 30)}, c.source}, true);
        ImageEditorShapeContent withOps = content();
        withOps.pathComponentOperations = {Op::exclude, Op::subtract};
        setContent(withOps);
        // Anchor 1 is chosen so that the selection of anchor 0 on the copy, checked below, is a
        // real change.
        selectAnchor(1, 1);
        duplicateSelectedSubpath(*viewModel);
        const auto subpaths = canvas();
        ASSERT_EQ(subpaths.size(), 3u);
        EXPECT_NEAR(subpaths[2][0].point.x() - c.source[0].point.x(), c.offset.x(), 1e-9);
        EXPECT_NEAR(subpaths[2][0].point.y() - c.source[0].point.y(), c.offset.y(), 1e-9);
        // The copy becomes subpath 2 and repeats the subtract of its source. The entries before it
        // must not shift, or the existing subpaths would change how they combine.
        EXPECT_EQ(content().pathComponentOperations, (std::vector<Op>{Op::exclude, Op::subtract, Op::subtract}));
        EXPECT_EQ(viewModel->readouts.selectedPathSubpathIndex.get(), 2);
        EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 0);
    }
}

TEST_F(PathEdits, ReorderingCarriesOperationsAndRefusesAContinuationFirst)
{
    addPath({{corner(10, 10), corner(30, 10), corner(20, 30)}, {corner(100, 100), corner(140, 100), corner(120, 130)}},
            true);
    selectAnchor(1, 0);
    ASSERT_TRUE(canMoveSelectedSubpathBackward(*viewModel));
    // The two subpaths change places and the selection follows the moved one from index 1 to 0.
    reorderSelectedSubpath(*viewModel, -1);
    EXPECT_EQ(canvas()[0][0].point, QPointF(100, 100));
    EXPECT_TRUE(content().pathComponentOperations.empty()) << "an empty list stays empty";
    EXPECT_EQ(viewModel->readouts.selectedPathSubpathIndex.get(), 0);

    setSelectedSubpathComponentOperation(*viewModel, Op::continuePrevious);
    EXPECT_TRUE(content().pathComponentOperations.empty()) << "subpath 0 has nothing to continue";
    selectAnchor(1, 0);
    setSelectedSubpathComponentOperation(*viewModel, Op::continuePrevious);
    // Setting one operation on an empty list has to fill in the entry before it as well; subpath 0
    // gets exclude.
    EXPECT_EQ(content().pathComponentOperations, (std::vector<Op>{Op::exclude, Op::continuePrevious}));
    EXPECT_FALSE(canReorderSelectedSubpath(*viewModel, -1)) << "it would become the first subpath";
    // Index 1 + 2 = 3 lies past the two subpaths.
    EXPECT_FALSE(canReorderSelectedSubpath(*viewModel, 2));
    selectAnchor(0, 0);
    // Moving subpath 0 forward would push its neighbour to the front, so the check has to look at
    // the subpath that gives way, not just at the one that moves.
    EXPECT_FALSE(canMoveSelectedSubpathForward(*viewModel)) << "the continuation would come first";
}

TEST_F(PathEdits, ComponentOperationsNeedAClosedPathAndReadContinuationFirstAsExclude)
{
    addPath({{corner(10, 10), corner(30, 10), corner(20, 30)}, {corner(100, 100), corner(140, 100)}}, false);
    selectAnchor(1, 0);
    EXPECT_FALSE(selectedSubpathComponentOperation(*viewModel)) << "an open path has no components";
    const std::size_t entries = history();
    // On an open path the call leaves without a history entry, in line with the query above that
    // returns no operation.
    setSelectedSubpathComponentOperation(*viewModel, Op::combine);
    EXPECT_EQ(history(), entries);

    // Closing asks for three anchors in the selected subpath. Subpath 0 has them; subpath 1 has
    // two and could not close the path.
    selectAnchor(0, 0);
    togglePathClosed(*viewModel);
    ASSERT_TRUE(content().isPathClosed);
    ImageEditorShapeContent stored = content();
    // Planted through setContent because the editing function refuses a continuation on the first
    // subpath. A document can still hold such a list, so reading it must give a usable operation.
    stored.pathComponentOperations = {Op::continuePrevious};
    setContent(stored);
    selectAnchor(0, 0);
    EXPECT_EQ(selectedSubpathComponentOperation(*viewModel), Op::exclude);
    EXPECT_FALSE(canApplySubpathComponentOperation(*viewModel, Op::continuePrevious));
    const QRectF frame = layer(pathID).frame;
    selectAnchor(1, 0);
    // The stored list has one entry for two subpaths at this point, and the new operation still
    // has to land on index 1.
    setSelectedSubpathComponentOperation(*viewModel, Op::intersect);
    EXPECT_EQ(normalizedPathComponentOperations(content())[1], Op::intersect);
    EXPECT_EQ(layer(pathID).frame, frame) << "the geometry is not touched";
    lockPixels();
    EXPECT_FALSE(canSetSubpathComponentOperation(*viewModel));
}

TEST_F(PathEdits, OpeningAndClosingSetTheFillAndNeedEnoughAnchors)
{
    // With the tool opacity at 0 the lower limit shows: the fill on closing is the larger of 0 and
    // 0.15. An opacity above 0.15 would hide it.
    viewModel->brush.opacity = 0;
    addPath({{corner(10, 10), corner(60, 10), corner(60, 60)}, {corner(100, 100), corner(150, 100)}}, true);
    ASSERT_TRUE(canToggleSelectedPathClosed(*viewModel));
    togglePathClosed(*viewModel);
    EXPECT_FALSE(content().isPathClosed);
    EXPECT_EQ(content().fillOpacity, 0);
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 0) << "an absent anchor selection picks anchor 0";
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.pathOpened")));
    togglePathClosed(*viewModel);
    EXPECT_TRUE(content().isPathClosed) << "the flag is the whole path's";
    EXPECT_DOUBLE_EQ(content().fillOpacity, 0.15) << "a fill at the tool opacity, at least 0.15";

    // An open path whose selected subpath has two anchors cannot close; a
    // closed one with two can open.
    selectAnchor(1, 0);
    EXPECT_TRUE(canToggleSelectedPathClosed(*viewModel));
    togglePathClosed(*viewModel);
    EXPECT_FALSE(canToggleSelectedPathClosed(*viewModel));
    const std::size_t entries = history();
    togglePathClosed(*viewModel);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.pathCloseNeedsThree")));
    EXPECT_EQ(history(), entries);
}

TEST_F(PathEdits, StoringKeepsCanvasPositionsOnAFractionalFrame)
{
    ImageEditorPathAnchor curved = corner(100.75, 50.5);
    curved.inControl = QPointF(80.3, 44.1);
    addPath({{corner(10.5, 20.25), curved}}, false);
    const QSizeF frame = layer(pathID).frame.size();
    ASSERT_NE(frame.width(), std::round(frame.width())) << "the frame must be fractional to show the drift";
    // The first round checks the store made by addPath, and each later round checks what the round
    // before wrote back. Since every store starts from the positions just read, a small rounding
    // error would add up instead of staying hidden.
    for (int store = 0; store < 3; ++store) {
        const auto subpaths = canvas();
        ASSERT_EQ(subpaths.size(), 1u);
        EXPECT_NEAR(subpaths[0][0].point.x(), 10.5, 1e-9);
        EXPECT_NEAR(subpaths[0][0].point.y(), 20.25, 1e-9);
        EXPECT_NEAR(subpaths[0][1].point.x(), 100.75, 1e-9);
        EXPECT_NEAR(subpaths[0][1].point.y(), 50.5, 1e-9);
        EXPECT_NEAR(subpaths[0][1].inControl->x(), 80.3, 1e-9);
        viewModel->document.modify([&](ImageEditorDocument& edited) {
            replaceCanvasPathSubpath(edited, qsizetype(viewModel->document.get().layers.size()) - 1, content(),
                                     subpaths[0], 0);
        });
    }
}

// A sharp miter reaches far past its anchor; every store of the anchors
// (moving one, here) keeps a frame that holds it, so the canvas draws the
// tip whole as the exports do.
TEST_F(PathEdits, StoringKeepsTheWholeStrokeInTheFrame)
{
    addPath({{corner(50, 100), corner(200, 80), corner(50, 60)}}, true);
    ImageEditorShapeContent mitered = content();
    mitered.strokeOpacity = 1;
    mitered.strokeWidth = 6;
    mitered.strokePosition = ImageEditorStrokePosition::center;
    mitered.strokeJoin = ImageEditorStrokeJoin::miter;
    // The tip reaches roughly 8 times half the stroke width, below this limit of 10. A lower limit
    // could blunt the join, and there would be no long tip for the frame to hold.
    mitered.strokeMiterLimit = 10;
    std::vector<ImageEditorSubpath> subpaths = canvas();
    subpaths[0][1].point = QPointF(210, 80); // the tip moved right
    viewModel->document.modify([&](ImageEditorDocument& edited) {
        storeCanvasPathSubpaths(edited, qsizetype(viewModel->document.get().layers.size()) - 1, mitered, subpaths);
    });
    // The 15° tip's miter reaches 3 / sin(7.6°) ≈ 23 pixels past it.
    EXPECT_GE(layer(pathID).frame.right(), 210 + 22);
    EXPECT_EQ(canvas()[0][1].point, QPointF(210, 80)) << "the anchors stay where they are";
    const PlatformImage composite = renderedImage(viewModel->document.get());
    // This pixel lies 18 to the right of the tip's anchor. A frame that allowed just for half the
    // stroke width would end at 210 + 3 = 213 and cut it off.
    EXPECT_GT(qAlpha(composite.bitmap.pixel(228, 80)), 128) << "the tip is drawn";
}

TEST_F(PathEdits, DeletingTheThirdAnchorOfAClosedSubpathOpensItAndStopsTheFill)
{
    addPath({{corner(10, 10), corner(60, 10), corner(60, 60)}}, true);
    // Two of three anchors remain after the deletion, too few to enclose an area, so the closed
    // flag and the fill must go with the anchor.
    selectAnchor(0, 1);
    deleteSelectedPathAnchor(*viewModel);
    ASSERT_EQ(canvas()[0].size(), 2u);
    EXPECT_FALSE(content().isPathClosed);
    EXPECT_EQ(content().fillOpacity, 0);
    // One undo brings back the flag and the fill together, so the deletion and its side effects
    // form a single step.
    viewModel->undo();
    EXPECT_TRUE(content().isPathClosed);
    EXPECT_EQ(content().fillOpacity, 1);
}

TEST_F(PathEdits, ReversingKeepsTheCurveAndTheSelectedAnchor)
{
    addPath({{corner(10, 10),
              {QPointF(60, 10), QPointF(50, 0), QPointF(70, 20)},
              corner(110, 60),
              corner(150, 60),
              corner(190, 100)}},
            false);
    selectAnchor(0, 2);
    reverseSelectedPathSubpath(*viewModel);
    // Reversing n anchors sends index i to n - 1 - i. The middle one of five stays at 4 - 2 = 2,
    // and anchor 0 further down goes to 4; the selection follows the anchor, not the number.
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 2);
    const ImageEditorSubpath reversed = canvas().front();
    EXPECT_EQ(reversed.front().point, QPointF(190, 100));
    // The curved anchor moves from index 1 to 3 and its handles change roles. What led into it now
    // leads out; kept as they were, the handles would bend the wrong segments.
    expectPoint(reversed[3].inControl, QPointF(70, 20));
    expectPoint(reversed[3].outControl, QPointF(50, 0));
    selectAnchor(0, 0);
    reverseSelectedPathSubpath(*viewModel);
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 4);
}

TEST_F(PathEdits, DeletingASubpathTakesItsOperationAndKeepsTheLastSubpath)
{
    addPath({{corner(10, 10), corner(30, 10), corner(20, 30)},
             {corner(100, 100), corner(140, 100), corner(120, 130)},
             {corner(200, 200), corner(240, 200), corner(220, 230)}},
            true);
    ImageEditorShapeContent stored = content();
    stored.pathComponentOperations = {Op::exclude, Op::subtract, Op::intersect};
    setContent(stored);
    selectAnchor(2, std::nullopt);
    // Subpath 2 was the last, so its index is no longer valid afterwards and the selection has to
    // fall back to 1.
    deleteSelectedPathSubpath(*viewModel);
    ASSERT_EQ(canvas().size(), 2u);
    EXPECT_EQ(viewModel->readouts.selectedPathSubpathIndex.get(), 1) << "the new last subpath";
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 0);
    selectAnchor(0, 0);
    deleteSelectedPathSubpath(*viewModel);
    // The list loses the entry at the index of each deleted subpath: first intersect, then
    // exclude. If it stayed whole, the remaining subpath would take over the exclude of the one
    // deleted before it.
    EXPECT_EQ(content().pathComponentOperations, std::vector<Op>{Op::subtract});
    EXPECT_EQ(canvas().front().front().point, QPointF(100, 100));
    EXPECT_FALSE(canDeleteSelectedSubpath(*viewModel));
    // The last subpath stays: the call sets a status and the path is unchanged.
    deleteSelectedPathSubpath(*viewModel);
    EXPECT_EQ(canvas().size(), 1u);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.pathSubpathDeleteKeepsOne")));
}

TEST_F(PathEdits, NumericAnchorMovesClampAndSkipNoOpsAndLockedLayers)
{
    addPath({{{QPointF(10, 10), QPointF(5, 10), QPointF(15, 10)}, corner(60, 10), corner(60, 60)}}, false);
    selectAnchor(0, 0, Role::outHandle);
    const std::size_t entries = history();
    // The anchor moves by 30 - 10 = 20 and takes its handles along, so the out-handle goes from 15
    // to 35. The control role returns to the anchor, although the out-handle was selected before.
    setSelectedPathAnchorX(*viewModel, 30);
    ImageEditorPathAnchor moved = canvas().front()[0];
    EXPECT_EQ(moved.point, QPointF(30, 10));
    expectPoint(moved.outControl, QPointF(35, 10)); // the handles come along
    EXPECT_EQ(viewModel->readouts.selectedPathControlRole.get(), Role::anchor);
    setSelectedPathAnchorY(*viewModel, 10);
    EXPECT_EQ(history(), entries + 1) << "the current y writes nothing";
    // 30 + 500 = 530 is beyond the canvas and comes back to its width of 400; y is untouched.
    nudgeSelectedPathAnchor(*viewModel, 500, 0);
    EXPECT_EQ(canvas().front()[0].point, QPointF(400, 10)) << "clamped onto the canvas";

    lockPixels();
    // Counted anew, because the nudge above was an edit too.
    const std::size_t before = history();
    setSelectedPathAnchorX(*viewModel, 100);
    EXPECT_EQ(history(), before) << "a locked layer gets no empty history entry";
}

TEST_F(PathEdits, InsertingAfterTheSelectedAnchorSplitsItsSegment)
{
    addPath({{corner(10, 10), corner(110, 10), corner(110, 110)}}, false);
    selectAnchor(0, 2);
    EXPECT_FALSE(canInsertPathAnchor(*viewModel)) << "the last anchor of an open path has no segment after it";
    selectAnchor(0, 0);
    // The segment from (10, 10) to (110, 10) is split at its middle, (60, 10). The new anchor
    // takes index 1 and becomes the selected one.
    insertPathAnchorAfterSelectedAnchor(*viewModel);
    ASSERT_EQ(canvas().front().size(), 4u);
    EXPECT_EQ(canvas().front()[1].point, QPointF(60, 10));
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 1);

    // Closing adds a segment from the last anchor back to the first, which gives anchor 3
    // something to split: the middle of (110, 110) and (10, 10) is (60, 60).
    togglePathClosed(*viewModel);
    selectAnchor(0, 3);
    ASSERT_TRUE(canInsertPathAnchor(*viewModel));
    insertPathAnchorAfterSelectedAnchor(*viewModel);
    EXPECT_EQ(canvas().front().back().point, QPointF(60, 60)) << "the closing segment's middle comes last";
}

TEST_F(PathEdits, OnlyEndsOfOneOpenSubpathOfferContinuation)
{
    viewModel->brush.brushSize = 10;
    const QUuid open = addPath({{corner(20, 20), corner(80, 20), corner(80, 80)}}, false);
    using State = ImageEditorPenPathContinuationState;
    // The pointer need not hit the end exactly; one pixel beside it still counts.
    EXPECT_EQ(penPathContinuationState(*viewModel, QPointF(21, 20)), State::available);
    EXPECT_EQ(penPathContinuationState(*viewModel, QPointF(80, 80)), State::available);
    EXPECT_EQ(penPathContinuationState(*viewModel, QPointF(80, 20)), State::none) << "a middle anchor";
    EXPECT_EQ(penPathContinuationState(*viewModel, std::nullopt), State::none);
    lockPixels();
    // A locked end reports blocked instead of none, so the caller can tell it from a place with
    // nothing to continue. Beginning the continuation fails in both the state check's sense and
    // its result.
    EXPECT_EQ(penPathContinuationState(*viewModel, QPointF(20, 20)), State::blocked);
    EXPECT_FALSE(beginPenPathContinuation(*viewModel, QPointF(20, 20)));

    addPath({{corner(200, 20), corner(260, 20), corner(260, 80)}}, true);
    EXPECT_EQ(penPathContinuationState(*viewModel, QPointF(200, 20)), State::none) << "closed";
    addPath({{corner(200, 150), corner(260, 150)}, {corner(300, 200), corner(350, 200)}}, false);
    EXPECT_EQ(penPathContinuationState(*viewModel, QPointF(200, 150)), State::none) << "two subpaths";
    (void)open;
}

TEST_F(PathEdits, ContinuingFromTheFirstAnchorExtendsTheReversedPath)
{
    viewModel->brush.brushSize = 10;
    addPath({{corner(20, 20), corner(80, 20), corner(80, 80)}}, false, false);
    // The path was added without selecting it; the pen finds it by the clicked end and makes it
    // the selected layer.
    ASSERT_TRUE(beginPenPathContinuation(*viewModel, QPointF(20, 20)));
    EXPECT_EQ(viewModel->document.get().selectedLayerID, pathID);
    std::vector<ImageEditorPathAnchor> pending = viewModel->readouts.pendingPenPathAnchors.get();
    ASSERT_EQ(pending.size(), 3u);
    // The pen appends at the back of its list, so a click on the first anchor needs the copied
    // anchors in reverse: (80, 80), (80, 20), (20, 20).
    EXPECT_EQ(pending.back().point, QPointF(20, 20)) << "the pen goes on from the clicked end";

    viewModel->undo();
    EXPECT_EQ(viewModel->readouts.pendingPenPathAnchors.get().size(), 3u) << "copied anchors are not taken back";
    // True means that the key was handled, not that an anchor went: the three copied anchors are
    // still there afterwards.
    EXPECT_TRUE(removeLastPendingPenAnchor(*viewModel)) << "Delete is still the pen's";
    EXPECT_EQ(viewModel->readouts.pendingPenPathAnchors.get().size(), 3u);
    // With nothing but copied anchors there is nothing to add to the path, so finishing is refused
    // and the pen stays active.
    finishPenPath(*viewModel, false);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.penNeedsPoints")));
    EXPECT_TRUE(viewModel->hasPendingPenPathHistory());

    addPenPoint(*viewModel, QPointF(20, 150), std::nullopt, false);
    addPenPoint(*viewModel, QPointF(60, 150), std::nullopt, false);
    viewModel->undo();
    EXPECT_EQ(viewModel->readouts.pendingPenPathAnchors.get().size(), 4u) << "exactly the new anchor goes";
    // Puts the second new anchor back, which makes the five anchors expected after finishing:
    // three copied and two new.
    viewModel->redo();
    const std::size_t layers = viewModel->document.get().layers.size();
    const std::size_t entries = history();
    finishPenPath(*viewModel, false);
    const auto subpaths = canvas();
    ASSERT_EQ(subpaths.size(), 1u);
    ASSERT_EQ(subpaths.front().size(), 5u);
    // The path is stored in the pen's order, reversed from how it was added, with the new anchors
    // after (20, 20).
    EXPECT_EQ(subpaths.front()[0].point, QPointF(80, 80));
    EXPECT_EQ(subpaths.front()[2].point, QPointF(20, 20)) << "the former first anchor comes last of the old ones";
    EXPECT_EQ(subpaths.front()[4].point, QPointF(60, 150));
    EXPECT_EQ(viewModel->document.get().layers.size(), layers) << "no new layer";
    // The whole continuation enters the document as a single entry, written when the pen finishes.
    EXPECT_EQ(history(), entries + 1);
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 4);
    EXPECT_FALSE(viewModel->hasPendingPenPathHistory());
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.penOpen")));
}

TEST_F(PathEdits, AContinuationWhosePathWentAwayKeepsItsAnchors)
{
    viewModel->brush.brushSize = 10;
    addPath({{corner(20, 20), corner(80, 20)}}, false);
    ASSERT_TRUE(beginPenPathContinuation(*viewModel, QPointF(80, 20)));
    addPenPoint(*viewModel, QPointF(150, 150), std::nullopt, false);
    ImageEditorDocument document = viewModel->document.get();
    // Removes the layer behind the pen's back. The pen still holds copies of its two anchors and
    // one new anchor, three together.
    document.layers.eraseIf([&](const ImageEditorLayer& l) { return l.id == pathID; });
    viewModel->document = std::move(document);
    const std::size_t entries = history();
    finishPenPath(*viewModel, true);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.penContinuedPathGone")));
    EXPECT_EQ(viewModel->readouts.pendingPenPathAnchors.get().size(), 3u);
    EXPECT_EQ(history(), entries);
    // The refused finish left the pen active, so there is still something to cancel.
    EXPECT_TRUE(cancelPen(*viewModel));
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.penCancelled")));
}

TEST_F(PathEdits, APendingPathJoinsTheEndOfAnOpenPath)
{
    viewModel->brush.brushSize = 10;
    struct Case {
        QPointF click;
        QPointF afterPending; // the anchor that follows the pending ones
        QPointF last;
    };
    // Clicking the first anchor keeps the target's order behind the pending anchors. Clicking the
    // last one reverses it, so that the clicked end follows them in both rounds.
    for (const Case& c : {Case{{200, 50}, {200, 50}, {200, 200}}, Case{{200, 200}, {200, 200}, {200, 50}}}) {
        addPath({{corner(200, 50),
                  corner(250, 50),
                  {QPointF(250, 200), QPointF(250, 180), QPointF(240, 200)},
                  corner(200, 200)}},
                false, false);
        const QUuid target = pathID;
        const std::size_t layers = viewModel->document.get().layers.size();
        // Starts the round with no pending anchors, so the three points below are the pen's whole
        // path.
        cancelPen(*viewModel);
        for (QPointF p : {QPointF(20, 20), QPointF(60, 20), QPointF(100, 60)})
            addPenPoint(*viewModel, p, std::nullopt, false);
        EXPECT_EQ(pendingPenPathJoinState(*viewModel, c.click), ImageEditorPenPathContinuationState::available);
        // Neither pointer position lies on the end: this one is about 4.2 pixels away and the
        // click below about 2.2. The preview and the click both snap to the end's exact position.
        const auto preview = penPreviewTargetPoint(*viewModel, c.click + QPointF(3, 3), false);
        expectPoint(preview, c.click);
        addPenPoint(*viewModel, c.click + QPointF(2, 1), std::nullopt, false);
        EXPECT_FALSE(viewModel->hasPendingPenPathHistory());
        EXPECT_EQ(viewModel->document.get().layers.size(), layers) << "the clicked path takes the anchors";
        // In the second round the joined path of the first also ends at (200, 200) and is still
        // selected. The layer added later is the one that takes the anchors.
        const auto joined = canvas(target);
        ASSERT_EQ(joined.front().size(), 7u);
        EXPECT_EQ(joined.front()[3].point, c.afterPending);
        EXPECT_EQ(joined.front()[6].point, c.last);
        // Three pending anchors occupy 0 to 2, so the clicked end is at 3 and gets selected.
        // Together with the target's four anchors that makes seven.
        EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 3);
        EXPECT_EQ(viewModel->document.get().selectedLayerID, target);
        EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.pathJoined")));
    }
    // From the last anchor the path runs backwards, handles swapped.
    const auto reversed = canvas().front();
    // Index 4 is the curved anchor at (250, 200), the first one after the clicked end once the
    // target is reversed.
    expectPoint(reversed[4].inControl, QPointF(240, 200));
    expectPoint(reversed[4].outControl, QPointF(250, 180));
}

TEST_F(PathEdits, AJoinMergesACoincidentAnchorAndRefusesLockedEnds)
{
    viewModel->brush.brushSize = 10;
    addPath({{corner(200, 50), corner(250, 50)}}, false, false);
    // The last pending anchor lies on the end: the two become one, with
    // the controls the end lacks taken from the pending anchor.
    viewModel->readouts.pendingPenPathAnchors =
        std::vector<ImageEditorPathAnchor>{corner(20, 20), {QPointF(200, 50), QPointF(190, 40), std::nullopt}};
    ASSERT_TRUE(joinPenPathAtEndpoint(*viewModel, QPointF(200, 50), std::nullopt));
    const ImageEditorSubpath merged = canvas().front();
    // Two pending and two stored anchors make three, since the coincident pair counts once.
    ASSERT_EQ(merged.size(), 3u);
    expectPoint(merged[1].inControl, QPointF(190, 40));
    EXPECT_FALSE(merged[1].outControl);
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 1);

    addPath({{corner(200, 150), corner(250, 150)}}, false, false);
    lockPixels();
    cancelPen(*viewModel);
    addPenPoint(*viewModel, QPointF(20, 20), std::nullopt, false);
    const std::size_t entries = history();
    // A click on a locked end neither joins nor falls through to an ordinary point, which would
    // have made two pending anchors.
    addPenPoint(*viewModel, QPointF(200, 150), std::nullopt, false);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.pathLayerLocked")));
    EXPECT_EQ(viewModel->readouts.pendingPenPathAnchors.get().size(), 1u) << "the pending anchors stay";
    EXPECT_EQ(history(), entries);
}

TEST_F(PathEdits, AContinuationJoiningAnotherPathTakesItOverWithItsLinks)
{
    viewModel->brush.brushSize = 10;
    const QUuid continued = addPath({{corner(20, 20), corner(80, 20)}}, false, false);
    const QUuid other = addPath({{corner(200, 200), corner(260, 200)}}, false, false);
    ImageEditorLayer third = ImageEditorLayer::make(QStringLiteral("Third"), QSizeF(10, 10));
    third.linkedLayerIDs = {other};
    const QUuid thirdID = third.id;
    ImageEditorDocument document = viewModel->document.get();
    const QUuid fourthID = document.layers.front().id;
    // The links run both ways between this path and the third layer, and one way to the fourth.
    // Removing the path must redirect the links that point at it and hand on the ones it holds.
    document.layers.edit(std::ranges::find(document.layers, other, &ImageEditorLayer::id)).linkedLayerIDs = {thirdID,
                                                                                                             fourthID};
    document.layers.push_back(third);
    viewModel->document = std::move(document);

    ASSERT_TRUE(beginPenPathContinuation(*viewModel, QPointF(80, 20)));
    addPenPoint(*viewModel, QPointF(80, 20), std::nullopt, false); // an end of the continued path: no join
    // Two copied anchors plus the click. A path joined to itself would be a different operation,
    // so its own end counts as an ordinary point here.
    EXPECT_EQ(viewModel->readouts.pendingPenPathAnchors.get().size(), 3u);
    addPenPoint(*viewModel, QPointF(200, 200), std::nullopt, false);
    const auto& layers = viewModel->document.get().layers;
    EXPECT_EQ(std::ranges::count(layers, other, &ImageEditorLayer::id), 0) << "the joined path is removed";
    // The three pending anchors are followed by the two of the joined path.
    EXPECT_EQ(canvas(continued).front().size(), 5u);
    // The removed path's id is replaced and not kept beside the new one; a leftover id would point
    // at no layer.
    EXPECT_EQ(layer(thirdID).linkedLayerIDs, std::set<QUuid>{continued});
    EXPECT_TRUE(layer(continued).linkedLayerIDs.contains(fourthID));
    EXPECT_EQ(viewModel->document.get().selectedLayerID, continued);
    // Taking the anchors over and removing the other layer are one step, so a single undo restores
    // that layer.
    viewModel->undo();
    EXPECT_EQ(std::ranges::count(viewModel->document.get().layers, other, &ImageEditorLayer::id), 1);
}

TEST_F(PathEdits, ConversionIndicatorShowsOverHandlesOfSmoothAnchorsOnly)
{
    viewModel->brush.brushSize = 10;
    addPath({{corner(20, 20),
              {QPointF(100, 100), QPointF(80, 100), QPointF(120, 100)},
              {QPointF(200, 100), QPointF(190, 90), QPointF(220, 100)}}},
            false);
    // An anchor is smooth when its handles point in opposite directions: (-20, 0) and (20, 0) at
    // (100, 100). The last anchor has (-10, -10) and (20, 0), which do not line up, so it counts
    // as a corner.
    EXPECT_TRUE(anchorConversionIndicator(*viewModel, QPointF(121, 100), false));
    EXPECT_FALSE(anchorConversionIndicator(*viewModel, QPointF(100, 100), false)) << "an anchor, not a handle";
    EXPECT_FALSE(anchorConversionIndicator(*viewModel, QPointF(220, 100), false)) << "a corner's handle";
    EXPECT_FALSE(anchorConversionIndicator(*viewModel, std::nullopt, true));

    // While a handle is being moved a separate query answers, and it needs a move in progress;
    // cancelling afterwards ends the move.
    ASSERT_TRUE(beginPathAnchorMove(*viewModel, QPointF(120, 100), false, true));
    EXPECT_TRUE(movingAnchorConversionIndicator(*viewModel));
    cancelPathAnchorMove(*viewModel);
}

} // namespace
} // namespace nilt
