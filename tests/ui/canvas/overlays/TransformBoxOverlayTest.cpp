// The transform box's members and the rotation knob's drag protocol.
#include "OverlaysTestSupport.h"

#include "canvas/ImageEditorLayerRotationHandle.h"
#include "canvas/ImageEditorRotationHandleHitRegion.h"
#include "canvas/ImageEditorTransformBoxOverlayContent.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/layers/ImageEditorLayerRotation.h"

#include <gtest/gtest.h>

#include <QLineF>

#include <cmath>
#include <limits>
#include <numbers>

namespace nilt {
namespace {

using Handle = ImageEditorLayerResizeHandle;
using Inputs = ImageEditorTransformBoxOverlayInputs;

// The canvas shown 1:1 at the view's origin, so image and view points agree.
const QRectF identityCanvas(0, 0, 1000, 800);
const QSizeF canvasSize(1000, 800);
const QSizeF viewSize(1000, 800);

// The fields not set here keep their defaults, and the tests rely on those defaults showing the
// box. A test then changes just the field it is about.
Inputs movableBox(const QRectF& box)
{
    Inputs in;
    in.selectedLayersTransformBounds = box;
    in.canTransformSelectedLayers = true;
    in.canRotateSelectedLayers = true;
    return in;
}

// Goes straight to the geometry without a view model, so a test can combine inputs freely. An
// empty result means no box is shown at all.
std::optional<ImageEditorTransformBoxOverlayContent> contentOf(const Inputs& in)
{
    return ImageEditorTransformBoxOverlayGeometry::content(in, identityCanvas, canvasSize, viewSize);
}

TEST(TransformBoxOverlay, HandleSetsFollowTheBoxSizeAndTheLocks)
{
    struct Case {
        const char* name;
        Inputs in;
        std::size_t handles;
        bool knob;
        bool pivot;
    };
    Inputs locked = movableBox({100, 100, 200, 100});
    locked.canTransformSelectedLayers = false;
    locked.canRotateSelectedLayers = false;
    // One side below 44 is enough to lose the edge handles and the pivot, even with the other at
    // 100, but the knob stays. A locked selection still yields content, so its outline shows
    // without grips.
    const Case cases[] = {
        {"large box", movableBox({100, 100, 200, 100}), 8, true, true},
        {"43 wide", movableBox({100, 100, 43, 100}), 4, true, false},
        {"44 by 44", movableBox({100, 100, 44, 44}), 8, true, true},
        {"locked", locked, 0, false, false},
    };
    for (const Case& c : cases) {
        const auto content = contentOf(c.in);
        ASSERT_TRUE(content) << c.name;
        EXPECT_EQ(content->resizeHandles.size(), c.handles) << c.name;
        EXPECT_EQ(content->hasRotationHandle, c.knob) << c.name;
        EXPECT_EQ(content->hasReferencePoint, c.pivot) << c.name;
    }
    const auto small = contentOf(movableBox({100, 100, 43, 100}));
    // The vectors are compared element by element, so the order of the corners is part of the
    // expectation as well as the set.
    EXPECT_EQ(small->resizeHandles,
              (std::vector<Handle>{Handle::topLeft, Handle::topRight, Handle::bottomLeft, Handle::bottomRight}));
}

TEST(TransformBoxOverlay, HiddenExtrasHideOrdinaryLayersButNotAComponent)
{
    Inputs hidden = movableBox({100, 100, 200, 100});
    hidden.areExtrasVisible = false;
    EXPECT_FALSE(contentOf(hidden));

    // Copied from `hidden`, then given two more reasons to show nothing: controls switched off and
    // a different tool. The component bounds must outweigh all three.
    Inputs component = hidden;
    component.areTransformControlsVisible = false;
    component.effectiveTool = ImageEditorTool::brush;
    component.hasSelectedComponentBounds = true;
    component.selectedComponentKind = NiltComponentKind::card;
    const auto content = contentOf(component);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->componentKind, NiltComponentKind::card);
    // Another tool: outline only, no grips.
    EXPECT_TRUE(content->resizeHandles.empty());
    // Both permission flags are still true from `movableBox`, so it is the tool that withholds the
    // grips here, not a lock.
    EXPECT_FALSE(content->hasRotationHandle);

    Inputs otherTool = movableBox({100, 100, 200, 100});
    otherTool.effectiveTool = ImageEditorTool::brush;
    EXPECT_FALSE(contentOf(otherTool));
}

TEST(TransformBoxOverlay, AFlatBoxStillHasAFrameOnePointHigh)
{
    const auto content = contentOf(movableBox({100, 200, 300, 0}));
    ASSERT_TRUE(content);
    // The zero height is raised to 1 around the same centre, so the frame runs from y = 199.5 to
    // 200.5 and does not shift the box.
    EXPECT_DOUBLE_EQ(content->outlineFrame.height(), 1);
    EXPECT_DOUBLE_EQ(content->outlineFrame.center().y(), 200);
    EXPECT_DOUBLE_EQ(content->outlineFrame.width(), 300);
}

TEST(TransformBoxOverlay, ReadoutFollowsTheRunningGesture)
{
    Inputs moving = movableBox({100, 100, 200, 100});
    moving.movingObjectPreviewFrame = QRectF(110, 90, 200, 100);
    moving.moveDelta = QSizeF(10, -10);
    auto content = contentOf(moving);
    ASSERT_TRUE(content && content->readout);
    EXPECT_EQ(content->canvasBox, QRectF(110, 90, 200, 100)); // the box follows the move
    EXPECT_EQ(content->readout->mode.kind(), ImageEditorTransformHUDMode::Case::move);
    // The expected text comes from the same HUD function, so this checks which mode and box are
    // passed to it, not the wording.
    EXPECT_EQ(content->readout->text, ImageEditorTransformHUD::text(content->readout->mode, content->canvasBox));
    // Under the box with an 8-point gap.
    EXPECT_DOUBLE_EQ(content->readout->center.y(), 190 + 8 + 12);

    Inputs rotating = movableBox({100, 100, 200, 100});
    rotating.rotatingPreviewDegrees = 30;
    // The preview frame that marked a move above is set here too, so the rotation angle has to
    // take precedence over it.
    rotating.movingObjectPreviewFrame = QRectF(100, 100, 200, 100);
    content = contentOf(rotating);
    EXPECT_EQ(content->readout->mode.kind(), ImageEditorTransformHUDMode::Case::rotate);

    // The angle and the preview frame are both carried over from `rotating`, so resizing has to
    // win over each of them.
    Inputs resizing = rotating;
    resizing.isResizing = true;
    content = contentOf(resizing);
    EXPECT_EQ(content->readout->mode.kind(), ImageEditorTransformHUDMode::Case::resize);

    EXPECT_FALSE(contentOf(movableBox({100, 100, 200, 100}))->readout);

    // Near the bottom of the view the readout goes above the box.
    Inputs low = movableBox({100, 760, 200, 30});
    // The box ends at y = 790, so a readout below would be centred at 810, past the 800-point
    // view. Above the box its centre is 760 - 8 - 12 = 740.
    low.rotatingPreviewDegrees = 5;
    EXPECT_DOUBLE_EQ(contentOf(low)->readout->center.y(), 760 - 8 - 12);
}

TEST(TransformBoxOverlay, InputsFromTheViewModelPassTheVisibilityTestsInOrder)
{
    test::OverlaysFixture fixture;
    fixture.setSelectedFrame(QRectF(100, 100, 200, 100));
    Inputs in = Inputs::read(fixture.model(), ImageEditorTool::move);
    EXPECT_EQ(in.selectedLayersTransformBounds, QRectF(100, 100, 200, 100));
    EXPECT_TRUE(in.canTransformSelectedLayers);
    in = Inputs::read(fixture.model(), ImageEditorTool::brush);
    // Reading the inputs works with the brush as well; it is the geometry step that turns them
    // into no content.
    EXPECT_FALSE(contentOf(in));
}

// A layer as large as the canvas turned 40 degrees: its upright box lies
// far outside the canvas, so the box follows the turned frame instead.
TEST(TransformBoxOverlay, ATurnedLayerIsFramedByItsTurnedFrame)
{
    test::OverlaysFixture fixture; // the selected layer covers the 1000 x 800 canvas
    ImageEditorViewModel& vm = fixture.model();
    const QPointF centre(500, 400);
    const double radians = 40 * std::numbers::pi / 180;
    // Begin, update and finish form one gesture and run in that order. Both points lie 300 from
    // the centre, so only the angle changes, and because y grows downwards a positive angle turns
    // clockwise on screen.
    beginLayerRotation(vm, centre + QPointF(300, 0));
    updateLayerRotation(vm, centre + 300 * QPointF(std::cos(radians), std::sin(radians)), false);
    finishLayerRotation(vm);

    const auto content = contentOf(Inputs::read(vm, ImageEditorTool::move));
    ASSERT_TRUE(content && content->turnedOutline);
    // The upright height is 1000 · sin 40° + 800 · cos 40°, about 1256, against a canvas height of
    // 800.
    EXPECT_GT(content->screenBox.height(), 1000) << "the upright box runs past the canvas";
    const QPolygonF outline = *content->turnedOutline;
    ASSERT_EQ(outline.size(), 4);
    // The layer's own sides and centre, the top edge turned 40 degrees
    // clockwise on screen (QLineF counts angles the other way).
    EXPECT_NEAR(QLineF(outline[0], outline[1]).length(), 1000, 1e-6);
    EXPECT_NEAR(QLineF(outline[1], outline[2]).length(), 800, 1e-6);
    // QLineF measures counterclockwise, so a clockwise turn of 40 degrees reads as 360 - 40 = 320.
    EXPECT_NEAR(QLineF(outline[0], outline[1]).angle(), 320, 1e-6);
    // Corners 0 and 2 are opposite, so their midpoint is the centre of the turned frame.
    EXPECT_NEAR(((outline[0] + outline[2]) / 2 - centre).manhattanLength(), 0, 1e-6);

    // A move carries the turned frame along.
    fixture.editDocument([](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll())
            if (d.selectedLayerIDs.contains(layer.id))
                layer.frame.translate(30, -20);
    });
    const std::optional<QPolygonF> moved = Inputs::read(vm, ImageEditorTool::move).turnedOutline;
    ASSERT_TRUE(moved);
    EXPECT_NEAR(((moved->at(0) + moved->at(2)) / 2 - (centre + QPointF(30, -20))).manhattanLength(), 0, 1e-6);

    // Undone, the layer stands upright and so does its box.
    vm.undo();
    // A single undo has to be enough to remove the turned outline, although the layer was moved
    // after the rotation.
    EXPECT_FALSE(Inputs::read(vm, ImageEditorTool::move).turnedOutline);
}

TEST(RotationHandleHitRegion, KnobSitsAboveTheBoxAndHitsWithinNinePoints)
{
    const QPointF center = ImageEditorRotationHandleHitRegion::handleCenter(QRectF(100, 100, 200, 50));
    // The knob is centred over the box at x = 100 + 200 / 2 and sits 24 points above its top edge,
    // at y = 100 - 24.
    EXPECT_EQ(center, QPointF(200, 76));
    // The radius is inclusive: exactly 9 points away still hits, 9.01 does not.
    EXPECT_TRUE(ImageEditorRotationHandleHitRegion::contains(center + QPointF(9.0, 0), center));
    EXPECT_FALSE(ImageEditorRotationHandleHitRegion::contains(center + QPointF(9.01, 0), center));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Non-finite coordinates must miss, whether they are in the pointer or in the knob's centre.
    EXPECT_FALSE(ImageEditorRotationHandleHitRegion::contains(QPointF(nan, 76), center));
    EXPECT_FALSE(ImageEditorRotationHandleHitRegion::contains(center, QPointF(200, inf)));
}

// The closures record what the knob asked of its owner.
struct RotationHandleProbe {
    // The rotating flag lives in the probe and not in the handle, so a drag carries on across
    // handles that are rebuilt for each call.
    bool rotating = false;
    bool allowed = true;
    std::vector<std::string> calls;

    // The closures capture `this`, so the probe must outlive each handle it makes and stay at the
    // same address.
    ImageEditorLayerRotationHandle make(const QRectF& box)
    {
        ImageEditorLayerRotationHandle handle;
        handle.rect = box;
        handle.isRotating = [this] { return rotating; };
        handle.setRotating = [this](bool value) { rotating = value; };
        handle.canBegin = [this] { return allowed; };
        handle.onBegan = [this](QPointF) { calls.push_back("began"); };
        handle.onChanged = [this](QPointF) { calls.push_back("changed"); };
        handle.onEnded = [this] { calls.push_back("ended"); };
        return handle;
    }
};

TEST(LayerRotationHandle, BeginsOnlyOnTheKnobAndOnlyWhenAllowed)
{
    const QRectF box(100, 100, 200, 50);
    const QPointF knob(200, 76);

    RotationHandleProbe offKnob;
    // The first argument is where the drag started, the second where it is now. The start is 9.5
    // points off the knob, so passing over the knob later does not begin a rotation, and the end
    // that follows reports nothing.
    offKnob.make(box).dragChanged(knob + QPointF(0, 9.5), knob);
    offKnob.make(box).dragEnded();
    EXPECT_TRUE(offKnob.calls.empty());

    // Refused while panning, then allowed on a later change of the same drag.
    RotationHandleProbe gated;
    gated.allowed = false;
    gated.make(box).dragChanged(knob, knob);
    EXPECT_TRUE(gated.calls.empty());
    gated.allowed = true;
    // Being refused earlier does not spoil the drag: the start point is still on the knob, so this
    // change begins the rotation and reports "began" and "changed" together. The next change
    // reports only "changed".
    gated.make(box).dragChanged(knob, knob + QPointF(5, 0));
    gated.make(box).dragChanged(knob, knob + QPointF(9, 0));
    gated.make(box).dragEnded();
    EXPECT_EQ(gated.calls, (std::vector<std::string>{"began", "changed", "changed", "ended"}));
    // Ending must also clear the flag, otherwise the next drag would look like one already
    // running.
    EXPECT_FALSE(gated.rotating);
}

} // namespace
} // namespace nilt
