// Transform targets, pivot, rotation and resize of the selected layers.
#include "OverlaysTestSupport.h"

#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerResize.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

// The view model reference is bound to the fixture's model, so the fixture has to stay declared
// first: members are initialised in declaration order. GoogleTest builds a new instance for each
// test, so selections, pivots and history don't carry over from one test to the next.
class LayerTransformTest : public ::testing::Test {
protected:
    test::OverlaysFixture fixture;
    ImageEditorViewModel& vm = fixture.model();
};

// Compares the four components one by one, so a failure tells which of them is off. The default
// tolerance suits frames that are set or restored directly; a caller whose frame went through a
// rotation passes a looser one.
void expectRect(const QRectF& actual, const QRectF& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

// Only the group is selected: the member is reached through its groupID and the linked layer
// through the member's link. Their frames span x 100 to 320 and y 50 to 110, hence 220 by 60 at
// (100, 50). Counting the group's own 1000 by 800 frame would give the whole of that area instead.
TEST_F(LayerTransformTest, BoundsTakeGroupMembersAndLinkedLayersButNotTheGroupFrame)
{
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(1000, 800));
    group.frame = QRectF(0, 0, 1000, 800);
    ImageEditorLayer member = ImageEditorLayer::make(QStringLiteral("Member"), QSizeF(10, 10));
    member.frame = QRectF(100, 100, 10, 10);
    member.groupID = group.id;
    ImageEditorLayer linked = ImageEditorLayer::make(QStringLiteral("Linked"), QSizeF(10, 10));
    linked.frame = QRectF(300, 50, 20, 20);
    member.linkedLayerIDs = {linked.id};
    fixture.editDocument([&](ImageEditorDocument& d) {
        d.layers.push_back(linked);
        d.layers.push_back(member);
        d.layers.push_back(group);
        d.selectedLayerID = group.id;
        d.selectedLayerIDs = {group.id};
    });

    const std::optional<QRectF> bounds = selectedLayersTransformBounds(vm);
    ASSERT_TRUE(bounds);
    expectRect(*bounds, QRectF(100, 50, 220, 60));
    EXPECT_TRUE(canTransformSelectedLayers(vm));

    // While a layer mask is being edited there are no bounds, though the selection itself is
    // unchanged.
    vm.readouts.isEditingLayerMask = true;
    EXPECT_FALSE(selectedLayersTransformBounds(vm));
}

// A position lock rules out both moving and transforming, while a pixel lock still allows a move.
// Rotation has no column of its own because it must give the same answer as transforming.
TEST_F(LayerTransformTest, LocksDecideWhatMayMoveAndTransform)
{
    struct Case {
        const char* name;
        bool locksPosition;
        bool locksPixels;
        bool canMove;
        bool canTransform;
    };
    const Case cases[] = {
        {"unlocked", false, false, true, true},
        {"pixels locked", false, true, true, false},
        {"position locked", true, false, false, false},
    };
    for (const Case& c : cases) {
        fixture.editDocument([&](ImageEditorDocument& d) {
            // Both flags are written in every case, so no case inherits a lock from the one before
            // it.
            for (ImageEditorLayer& layer : d.layers.editAll()) {
                if (d.selectedLayerIDs.contains(layer.id)) {
                    layer.locksPosition = c.locksPosition;
                    layer.locksPixels = c.locksPixels;
                }
            }
        });
        EXPECT_EQ(canMoveSelectedLayers(vm), c.canMove) << c.name;
        EXPECT_EQ(canTransformSelectedLayers(vm), c.canTransform) << c.name;
        EXPECT_EQ(canRotateSelectedLayers(vm), c.canTransform) << c.name;
    }
}

TEST_F(LayerTransformTest, CustomPivotBelongsToTheTargetsItWasSetFor)
{
    fixture.setSelectedFrame(QRectF(100, 100, 200, 100));
    // With no pivot set, the reference point is the frame's centre: 100 + 200 / 2 and 100 + 100 /
    // 2.
    EXPECT_EQ(*transformReferencePoint(vm), QPointF(200, 150));
    setTransformReferencePoint(vm, QPointF(150, 125));
    EXPECT_EQ(*transformReferencePoint(vm), QPointF(150, 125));
    EXPECT_TRUE(hasCustomTransformReferencePoint(vm));

    // Another selection falls back to the centre; coming back restores it.
    const QUuid first = fixture.selectedID();
    ImageEditorLayer other = ImageEditorLayer::make(QStringLiteral("Other"), QSizeF(10, 10));
    other.image = test::ViewModelFixture::image(10, 10, Qt::red); // a box needs visible pixels
    other.frame = QRectF(0, 0, 10, 10);
    fixture.addSelectedLayer(other);
    ASSERT_TRUE(transformReferencePoint(vm));
    EXPECT_EQ(*transformReferencePoint(vm), QPointF(5, 5));
    fixture.editDocument([&](ImageEditorDocument& d) {
        d.selectedLayerID = first;
        d.selectedLayerIDs = {first};
    });
    EXPECT_EQ(*transformReferencePoint(vm), QPointF(150, 125));

    // A pivot drag that is cancelled puts the old pivot back.
    beginTransformReferencePointDrag(vm);
    setTransformReferencePoint(vm, QPointF(290, 190));
    EXPECT_TRUE(cancelTransformReferencePointDrag(vm));
    EXPECT_EQ(*transformReferencePoint(vm), QPointF(150, 125));
    // The first cancel ended the drag, so a second one finds nothing to cancel and reports false.
    EXPECT_FALSE(cancelTransformReferencePointDrag(vm));
}

// The delta is the angle minus the start, brought into -180 to 180. With snapping it goes to the
// nearest multiple of 15.
TEST(LayerRotationDelta, WrapsIntoHalfTurnsAndSnapsHalvesAwayFromZero)
{
    struct Case {
        double angle;
        double start;
        bool snaps;
        double expected;
    };
    // 22 / 15 is about 1.47 and snaps to 15, while 23 / 15 is about 1.53 and snaps to 30. Without
    // snapping, 190 wraps to -170, -170 - 20 = -190 wraps to 170, and 10 - 370 is a full turn, so
    // 0. Exactly 180 and -180 each keep their sign, so both ends belong to the range.
    const Case cases[] = {
        {7.4, 0, true, 0},      {7.5, 0, true, 15},    {-7.5, 0, true, -15},   {22, 0, true, 15},
        {23, 0, true, 30},      {190, 0, false, -170}, {-170, 20, false, 170}, {180, 0, false, 180},
        {-180, 0, false, -180}, {10, 370, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(layerRotationDelta(c.angle, c.start, c.snaps), c.expected, 1e-9)
            << c.angle << " from " << c.start << (c.snaps ? " snapped" : "");
}

TEST_F(LayerTransformTest, AClickOnTheKnobRollsBackWithoutHistory)
{
    fixture.setSelectedFrame(QRectF(100, 100, 200, 100));
    // A copy of the whole document, so the comparison at the end also catches changes that the two
    // counts would miss.
    const ImageEditorDocument before = vm.document.get();
    const std::size_t undoDepth = vm.undoStack.size();
    const std::size_t entries = before.history.size();

    beginLayerRotation(vm, QPointF(200, 76));
    // Zero degrees is a value of its own here: the preview is set while the gesture runs and empty
    // once it has finished.
    EXPECT_EQ(vm.liveEdit.rotatingPreviewDegrees.get(), std::optional<double>(0));
    updateLayerRotation(vm, QPointF(200, 76), false);
    finishLayerRotation(vm);

    EXPECT_EQ(vm.undoStack.size(), undoDepth);
    EXPECT_EQ(vm.document.get().history.size(), entries);
    EXPECT_EQ(vm.document.get(), before);
    EXPECT_FALSE(vm.liveEdit.rotatingPreviewDegrees.get());
}

TEST_F(LayerTransformTest, AQuarterTurnIsOneStepAboutThePivotAndKeepsACustomPivot)
{
    fixture.setSelectedFrame(QRectF(100, 100, 200, 100));
    setTransformReferencePoint(vm, QPointF(100, 100)); // the top-left corner
    const QUuid id = fixture.selectedID();
    const std::size_t entries = vm.document.get().history.size();

    beginLayerRotation(vm, QPointF(200, 100)); // due east of the pivot
    updateLayerRotation(vm, QPointF(120, 130), false);
    // The angle is measured from the starting point, not added up over the updates: the stop at
    // (120, 130), about 56 degrees, leaves no trace in the final 90.
    updateLayerRotation(vm, QPointF(100, 200), false); // due south: +90, clockwise on screen
    EXPECT_NEAR(*vm.liveEdit.rotatingPreviewDegrees.get(), 90, 1e-9);
    finishLayerRotation(vm);

    // The 200 × 100 frame turned about its top-left corner lies to its left.
    expectRect(fixture.layer(id).frame, QRectF(0, 100, 100, 200), 1e-6);
    EXPECT_EQ(vm.document.get().history.size(), entries + 1);
    EXPECT_EQ(vm.document.get().history.back().title, L10n::string(QStringLiteral("imageEditor.history.layerRotate")));
    // The pivot stays on the same image point of the new box.
    const QPointF pivot = *transformReferencePoint(vm);
    // The pivot was the old box's top-left corner and is now the new box's top-right one. Keeping
    // its relative place in the box instead would have moved it to (0, 100).
    EXPECT_NEAR(pivot.x(), 100, 1e-6);
    EXPECT_NEAR(pivot.y(), 100, 1e-6);

    vm.undo();
    expectRect(fixture.layer(id).frame, QRectF(100, 100, 200, 100));
}

// A refused gesture reports the lock in the status text, registers no layers as being rotated or
// resized, and adds no undo step.
TEST_F(LayerTransformTest, LockedLayersRefuseRotationAndResize)
{
    fixture.editDocument([](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll())
            layer.locksPixels = true;
    });
    const std::size_t undoDepth = vm.undoStack.size();
    const QString locked = L10n::string(QStringLiteral("imageEditor.status.layerLocked"));
    beginLayerRotation(vm, QPointF(10, 10));
    EXPECT_EQ(vm.workspace.statusText.get(), locked);
    EXPECT_TRUE(vm.liveEdit.rotatingLayerIDs.empty());
    // Cleared so that the next check can only pass on a message from the resize, not on the one
    // left by the rotation.
    vm.workspace.statusText = QString();
    beginLayerResize(vm);
    EXPECT_EQ(vm.workspace.statusText.get(), locked);
    EXPECT_TRUE(vm.liveEdit.resizingLayerIDs.empty());
    EXPECT_EQ(vm.undoStack.size(), undoDepth);
}

// A dragged edge stops 4 short of the opposite edge, or at a width of 4 about the centre when
// resizing from there. An edge handle uses only the point's coordinate along its own axis.
TEST(LayerResizeGeometry, HandlesMoveTheirEdgesAndNeverFlip)
{
    using Handle = ImageEditorLayerResizeHandle;
    const QRectF r(100, 100, 100, 50);
    struct Case {
        const char* name;
        Handle handle;
        QPointF point;
        bool aspect;
        bool fromCenter;
        QRectF expected;
    };
    // For the left handle the right edge stays at 200, so x ends at 196. From the centre, 150, the
    // smallest box runs from 148 to 152. With the aspect kept, dragging right to 300 doubles the
    // width to 200 and so the height to 100, spread evenly about the middle, y = 125, which gives
    // y = 75.
    const Case cases[] = {
        {"right free", Handle::right, {250, 0}, false, false, {100, 100, 150, 50}},
        {"right past the left edge", Handle::right, {0, 0}, false, false, {100, 100, 4, 50}},
        {"left past the right edge", Handle::left, {500, 0}, false, false, {196, 100, 4, 50}},
        {"maximum-y row", Handle::top, {0, 200}, false, false, {100, 100, 100, 100}},
        {"from centre, wrong side", Handle::right, {0, 0}, false, true, {148, 100, 4, 50}},
        {"right, aspect kept", Handle::right, {300, 0}, true, false, {100, 75, 200, 100}},
        {"top, aspect kept", Handle::top, {0, 200}, true, false, {50, 100, 200, 100}},
    };
    for (const Case& c : cases) {
        const QRectF got = ImageEditorLayerResizeGeometry::resizedRect(r, c.handle, c.point, c.aspect, c.fromCenter);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(LayerTransformTest, AResizeDragScalesFramesFromTheStartAndIsOneStep)
{
    fixture.setSelectedFrame(QRectF(100, 100, 200, 100));
    const QUuid id = fixture.selectedID();
    const std::size_t entries = vm.document.get().history.size();
    beginLayerResize(vm);
    // The screen's bottom-right handle is the view model's topRight.
    updateLayerResize(vm, verticallyMirrored(ImageEditorLayerResizeHandle::bottomRight), QPointF(500, 300), false,
                      false);
    updateLayerResize(vm, verticallyMirrored(ImageEditorLayerResizeHandle::bottomRight), QPointF(400, 150), false,
                      false);
    // The last point alone decides the frame: 400 - 100 = 300 wide and 150 - 100 = 50 high, with
    // the top-left corner fixed.
    expectRect(fixture.layer(id).frame, QRectF(100, 100, 300, 50));
    finishLayerResize(vm);
    EXPECT_EQ(vm.document.get().history.size(), entries + 1);
    // One undo has to take back both updates, since the whole drag is a single history entry.
    vm.undo();
    expectRect(fixture.layer(id).frame, QRectF(100, 100, 200, 100));
}

} // namespace
} // namespace nilt
