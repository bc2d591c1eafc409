/*
 * Checks which cursor the canvas shows for a given tool, pointer position, set of held keys and
 * running gesture. Most tests fill one plain struct of inputs, pass it to resolve and compare
 * either the kind or the identity key, a string that also carries variants such as size or
 * selection mode. Several tests keep changing the same struct, so flags set earlier still count in
 * later expectations. The remaining tests cover the steps around that decision: brush footprints,
 * hit testing of transform handles and sampler markers, and the tool families.
 */
#include "input/ImageEditorCanvasCursorChoice.h"
#include "input/ImageEditorCanvasCursorDecision.h"
#include "input/ImageEditorCanvasCursorFamily.h"
#include "paint/ImageEditorBrushCursorFootprint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

using Choice = ImageEditorCanvasCursorChoice;
using Kind = ImageEditorCanvasCursorChoice::Kind;
using Target = ImageEditorLayerTransformCursorTarget;
namespace Decision = ImageEditorCanvasCursorDecision;

// Gives the resting state the tests start from: pointer over the canvas, no keys or gestures set
// here, and a round 40-point brush. The size matters to the expected keys, for example
// brush:40:100:0 for diameter 40, roundness 100 percent and angle 0.
ImageEditorCanvasCursorInputs over(ImageEditorTool tool)
{
    ImageEditorCanvasCursorInputs in;
    in.isOverCanvas = true;
    in.effectiveTool = tool;
    in.selectedTool = tool;
    in.viewDiameter = 40;
    in.footprint = ImageEditorBrushCursorFootprint::make(std::nullopt, false, 40, 1, 0);
    return in;
}

// Wraps a handle in the target type, which can also hold a rotation or a reference point.
Target resize(ImageEditorLayerResizeHandle handle) { return Target{Target::Resize{handle}}; }

TEST(CanvasCursorDecision, EachToolShowsItsFamilysCursor)
{
    struct Case {
        ImageEditorTool tool;
        QString key;
    };
    const std::vector<Case> cases{
        {ImageEditorTool::move, "system:arrow"},
        {ImageEditorTool::marquee, "system:crosshair"},
        {ImageEditorTool::lasso, "freeform-selection-path:replace"},
        {ImageEditorTool::magicWand, "similar-color-selection:replace"},
        {ImageEditorTool::quickSelection, "painted-region-selection:replace"},
        {ImageEditorTool::crop, "crop-creation-boundary"},
        {ImageEditorTool::brush, "brush:40:100:0"},
        {ImageEditorTool::pencil, "pencil-pixels:40"},
        {ImageEditorTool::historyBrush, "historical-pixel-restore:40"},
        {ImageEditorTool::eraser, "eraser-result-transparent:40"},
        {ImageEditorTool::cloneStamp, "sampled-pixel-transfer:40"},
        {ImageEditorTool::dodge, "local-exposure-lighten:40"},
        {ImageEditorTool::burn, "local-exposure-darken:40"},
        {ImageEditorTool::sponge, "local-saturation-saturate:40"},
        {ImageEditorTool::blur, "local-detail-soften:40"},
        {ImageEditorTool::sharpen, "local-detail-sharpen:40"},
        {ImageEditorTool::smudge, "pixel-smear:40"},
        {ImageEditorTool::healingBrush, "sampled-repair-blend:40"},
        {ImageEditorTool::patchTool, "freeform-selection-path:replace"},
        {ImageEditorTool::redEye, "red-cast-neutralization:40"},
        {ImageEditorTool::paintBucket, "region-fill-seed"},
        {ImageEditorTool::gradient, "gradient-axis:false"},
        {ImageEditorTool::eyedropper, "eyedropper:foreground"},
        {ImageEditorTool::colorSampler, "sampling-scope"},
        {ImageEditorTool::text, "text-creation"},
        {ImageEditorTool::rectangle, "shape-creation:rectangle"},
        {ImageEditorTool::ellipse, "shape-creation:ellipse"},
        {ImageEditorTool::pen, "pen:false:false:false:false:false:false"},
        {ImageEditorTool::pathSelection, "path-selection"},
        {ImageEditorTool::directSelection, "direct-selection:false"},
        {ImageEditorTool::hand, "system:openHand"},
        {ImageEditorTool::zoom, "zoom:viewport-scale:in"},
    };
    // Ties the table to the enum: a tool added there fails here until it gets a row. The assertion
    // stops the test, so the loop does not run on an incomplete table.
    ASSERT_EQ(cases.size(), caseCount<ImageEditorTool>());
    for (const Case& c : cases)
        EXPECT_EQ(Decision::resolve(over(c.tool)).identityKey(), c.key) << toString(c.tool).toStdString();
}

TEST(CanvasCursorDecision, CapsLockGivesThePreciseCrosshairOnlyToThePaintingToolsAndTheSampler)
{
    // Every tool is tried and the comparison runs both ways, so a tool that wrongly turns into a
    // crosshair fails just as one that wrongly keeps its own cursor does.
    for (ImageEditorTool tool : allCases<ImageEditorTool>()) {
        ImageEditorCanvasCursorInputs in = over(tool);
        in.isCapsLockOn = true;
        const bool precise = Decision::resolve(in).kind == Kind::crosshair;
        const bool honours = tool == ImageEditorTool::brush || tool == ImageEditorTool::pencil
                             || tool == ImageEditorTool::historyBrush || tool == ImageEditorTool::eraser
                             || tool == ImageEditorTool::cloneStamp || tool == ImageEditorTool::healingBrush
                             || tool == ImageEditorTool::dodge || tool == ImageEditorTool::burn
                             || tool == ImageEditorTool::sponge || tool == ImageEditorTool::blur
                             || tool == ImageEditorTool::sharpen || tool == ImageEditorTool::smudge
                             || tool == ImageEditorTool::redEye || tool == ImageEditorTool::colorSampler
                             || tool == ImageEditorTool::marquee; // the marquee's own replace cursor
        EXPECT_EQ(precise, honours) << toString(tool).toStdString();
    }
}

TEST(CanvasCursorDecision, DragsPansAndHandlesComeBeforeTheTool)
{
    // The flags pile up on one struct, so each step shows the new one winning over those still
    // set. From weakest to strongest: the tool, a resize handle, the spacebar, an active pan, an
    // object move.
    ImageEditorCanvasCursorInputs in = over(ImageEditorTool::brush);
    in.transformTarget = resize(ImageEditorLayerResizeHandle::topRight);
    EXPECT_EQ(Decision::resolve(in).identityKey(), "resize-diagonal:backward");
    in.isSpacebarPanning = true;
    EXPECT_EQ(Decision::resolve(in).kind, Kind::openHand);
    in.isPanGestureActive = true;
    EXPECT_EQ(Decision::resolve(in).kind, Kind::closedHand);
    in.isObjectMoveInProgress = true;
    // Option does not compete with the move; it changes the variant of its cursor to duplicate.
    in.isOptionHeld = true;
    EXPECT_EQ(Decision::resolve(in).identityKey(), "move-tool:duplicate");
    // A resize drag keeps its cursor even off the canvas.
    ImageEditorCanvasCursorInputs resizing = over(ImageEditorTool::move);
    // During a resize the pointer can outrun the box and leave the canvas, so the running drag has
    // to count for more than the position.
    resizing.isOverCanvas = false;
    resizing.isResizeDragActive = true;
    resizing.transformTarget = resize(ImageEditorLayerResizeHandle::left);
    EXPECT_EQ(Decision::resolve(resizing).kind, Kind::resizeLeftRight);
}

TEST(CanvasCursorDecision, TheComponentsTabShowsTheArrowExceptOverHandlesAndDuringMovesAndPans)
{
    ImageEditorCanvasCursorInputs in = over(ImageEditorTool::brush);
    in.showsComponents = true;
    EXPECT_EQ(Decision::resolve(in).kind, Kind::arrow);
    in.transformTarget = Target{Target::Rotate{}};
    EXPECT_EQ(Decision::resolve(in).kind, Kind::transformRotate);
    // Removes the rotation target so that the move, and after it the pan, is judged against the
    // components tab alone.
    in.transformTarget.reset();
    in.isObjectMoveInProgress = true;
    EXPECT_EQ(Decision::resolve(in).kind, Kind::moveTool);
    in.isObjectMoveInProgress = false;
    in.isSpacebarPanning = true;
    EXPECT_EQ(Decision::resolve(in).kind, Kind::openHand);
}

TEST(CanvasCursorDecision, TheMoveToolOverBlockedContentRefusesWhateverAutoSelectSays)
{
    // Blocked content must refuse with auto-select off as well as on, so both values are tried
    // with the rest of the inputs unchanged.
    for (bool autoSelect : {false, true}) {
        ImageEditorCanvasCursorInputs in = over(ImageEditorTool::move);
        in.isAutoSelectOn = autoSelect;
        in.contentHit = ImageEditorCanvasContentHit::blocked;
        EXPECT_EQ(Decision::resolve(in).kind, Kind::operationNotAllowed) << autoSelect;
    }
    ImageEditorCanvasCursorInputs in = over(ImageEditorTool::move);
    in.contentHit = ImageEditorCanvasContentHit::movable;
    // Over movable content the hover intent picks the selection mode: remove shows as subtract.
    in.hoverIntent = ImageEditorMoveToolHoverSelectionIntent::remove;
    EXPECT_EQ(Decision::resolve(in).identityKey(), "object-box-selection:subtract");
    // With nothing under the pointer the held keys pick the mode instead: Shift and Option
    // together give intersect.
    in.contentHit = ImageEditorCanvasContentHit::none;
    in.isAutoSelectOn = true;
    in.isShiftHeld = true;
    in.isOptionHeld = true;
    EXPECT_EQ(Decision::resolve(in).identityKey(), "object-box-selection:intersect");
    in.isShiftHeld = in.isOptionHeld = false;
    // The hover intent is still remove at this point, so the arrow also shows that it has no
    // effect where there is no content.
    EXPECT_EQ(Decision::resolve(in).kind, Kind::arrow);
}

TEST(CanvasCursorDecision, AMarqueeWithShiftOverTheSelectionAddsInsteadOfMoving)
{
    ImageEditorCanvasCursorInputs in = over(ImageEditorTool::marquee);
    in.isMarqueeInsideSelection = true;
    EXPECT_EQ(Decision::resolve(in).identityKey(), "move-tool");
    // Shift asks for an addition to the selection, which takes precedence over dragging the
    // selection that lies under the pointer.
    in.isShiftHeld = true;
    EXPECT_EQ(Decision::resolve(in).identityKey(), "selection-marquee:rectangle:add");
}

TEST(CanvasCursorDecision, SamplersBucketsPensAndTheTemporaryEyedropper)
{
    ImageEditorCanvasCursorInputs sampler = over(ImageEditorTool::colorSampler);
    sampler.isSamplerUnderPointer = true;
    EXPECT_EQ(Decision::resolve(sampler).identityKey(), "move-tool");
    // Over an existing marker the plain pointer moves it; with Option held the same spot offers
    // removal.
    sampler.isOptionHeld = true;
    EXPECT_EQ(Decision::resolve(sampler).identityKey(), "color-sampler:remove");

    ImageEditorCanvasCursorInputs bucket = over(ImageEditorTool::paintBucket);
    bucket.canBucketFill = false;
    EXPECT_EQ(Decision::resolve(bucket).kind, Kind::operationNotAllowed);

    ImageEditorCanvasCursorInputs pen = over(ImageEditorTool::pen);
    pen.penAnchorDeletion = ImageEditorPenAnchorDeletionState::available;
    pen.isShiftHeld = true;
    // The key lists six flags of the pen, and their order is part of the expected text. The
    // available deletion and the held Shift turn on two of them; the other four stay false.
    EXPECT_EQ(Decision::resolve(pen).identityKey(), "pen:false:false:false:true:false:true");
    // The anchor deletion is still available here, so this shows a blocked continuation winning
    // over it.
    pen.penPathContinuation = ImageEditorPenPathContinuationState::blocked;
    EXPECT_EQ(Decision::resolve(pen).kind, Kind::operationNotAllowed);

    ImageEditorCanvasCursorInputs brush = over(ImageEditorTool::brush);
    // The selected and effective tool both remain the brush; the temporary state alone switches
    // the cursor.
    brush.isTemporaryEyedropperActive = true;
    EXPECT_EQ(Decision::resolve(brush).identityKey(), "eyedropper:foreground");
}

TEST(CanvasCursorDecision, WithoutAHoverPointOnlyDragsAndPansDecide)
{
    ImageEditorCanvasCursorInputs in = over(ImageEditorTool::brush);
    in.isOverCanvas = false;
    // The brush is still the tool, yet without a point its cursor must not appear.
    EXPECT_EQ(Decision::resolveWithoutPoint(in).kind, Kind::arrow);
    in.isPanGestureActive = true;
    EXPECT_EQ(Decision::resolveWithoutPoint(in).kind, Kind::closedHand);
    in.isPanGestureActive = false;
    // The target and the flag are set together: the crosshair belongs to a reference point that is
    // being dragged, not merely one that is known.
    in.isMovingReferencePoint = true;
    in.transformTarget = Target{Target::ReferencePoint{}};
    EXPECT_EQ(Decision::resolveWithoutPoint(in).kind, Kind::crosshair);
}

// Fault: sized cursor images were keyed by the exact diameter and never
// evicted. The diameter is now rounded into 3...256, and a brush too large
// for a cursor image becomes a crosshair with a ring drawn on the canvas.
TEST(CanvasCursorDecision, BrushSizesAreRoundedAndTooLargeOnesBecomeACanvasRing)
{
    struct Case {
        double viewDiameter;
        QString key;
        std::optional<double> ring;
    };
    // The rows sit on the edges of the rule: 1 is lifted to 3, 20.4999 rounds down and 20.5 rounds
    // up. 238 still gets an image, while 238.6 does not, and its ring keeps the exact diameter
    // instead of a rounded one, as the ring is drawn and not cached by size.
    const std::vector<Case> cases{
        {1, "pencil-pixels:3", std::nullopt},     {20.4999, "pencil-pixels:20", std::nullopt},
        {20.5, "pencil-pixels:21", std::nullopt}, {238, "pencil-pixels:238", std::nullopt},
        {238.6, "system:crosshair", 238.6},       {1000, "system:crosshair", 1000},
    };
    for (const Case& c : cases) {
        const Choice choice = Choice::ring(Kind::pencilPixels, c.viewDiameter);
        EXPECT_EQ(choice.identityKey(), c.key) << c.viewDiameter;
        EXPECT_EQ(choice.canvasRing.has_value(), c.ring.has_value()) << c.viewDiameter;
        // Rows without a ring have no diameter to compare.
        if (c.ring) {
            EXPECT_EQ(choice.canvasRing->majorDiameter, *c.ring);
        }
    }
    const auto footprint = ImageEditorBrushCursorFootprint::make(std::nullopt, false, 600, 0.5, 30);
    const Choice big = Choice::brushFootprint(footprint, 600);
    ASSERT_TRUE(big.canvasRing);
    EXPECT_EQ(big.kind, Kind::crosshair);
    // The ring takes its size from the second argument and only the shape from the footprint: 600
    // x 0.5 is 300. The footprint's own diameter is capped at 256, which would give 128.
    EXPECT_EQ(big.canvasRing->minorDiameter, 300);
    EXPECT_EQ(big.canvasRing->rotationDegrees, 30);
    // A footprint image may be slightly larger than a ring image, which ends before 238.6. In the
    // image tests a ring adds 18 points to its diameter and a footprint 16, so 238 and 240 both
    // come to 256.
    EXPECT_EQ(Choice::brushFootprint(footprint, 240).kind, Kind::brush);
}

TEST(BrushCursorFootprint, SizeRoundnessAndAngle)
{
    // The diameter is held between 3 and 256, whatever size is asked for.
    EXPECT_EQ(ImageEditorBrushCursorFootprint::make(std::nullopt, false, 1, 1, 0).majorDiameter, 3);
    EXPECT_EQ(ImageEditorBrushCursorFootprint::make(std::nullopt, false, 1000, 1, 0).majorDiameter, 256);
    const auto flat = ImageEditorBrushCursorFootprint::make(std::nullopt, false, 40, 0.1, 0);
    // Roundness has a floor of 0.25, so 0.1 is raised and the short side becomes 40 x 0.25 = 10. A
    // thinner tip would be hard to see as a cursor.
    EXPECT_EQ(flat.aspectRatio, 0.25);
    EXPECT_EQ(flat.minorDiameter, 10);
    // An ellipse looks the same after half a turn, so angles are brought into one half turn: -30 +
    // 180 = 150. Equal shapes then share one cache key.
    EXPECT_EQ(ImageEditorBrushCursorFootprint::make(std::nullopt, false, 40, 0.5, -30).rotationDegrees, 150);
    // A circle looks the same at any angle, so the angle is dropped to 0 rather than producing
    // several keys for one picture.
    EXPECT_EQ(ImageEditorBrushCursorFootprint::make(std::nullopt, false, 40, 1, -30).rotationDegrees, 0);
    EXPECT_EQ(ImageEditorBrushCursorFootprint::make(std::nullopt, false, 40, 0.5, 30).cacheKey(), "40:50:30");
    // A pen laid towards +y steers the tip: azimuth 90.
    const auto tilted = ImageEditorBrushCursorFootprint::make(ImageEditorStylusTilt{0, 1}, true, 40, 1, 0);
    // The tilt replaces both the angle of 0 and the roundness of 1 passed in, so the round brush
    // becomes a flat tip.
    EXPECT_EQ(tilted.rotationDegrees, 90);
    EXPECT_EQ(tilted.aspectRatio, 0.25);
}

TEST(CanvasCursorDecision, TransformBoxHitCandidates)
{
    // 43 points wide: only the corners, radius 9.46 held to 9.
    const auto narrow = Decision::transformHitCandidates(QRectF(0, 0, 43, 100), true, true, QPointF(21, 50));
    ASSERT_EQ(narrow.size(), 5u); // four corners and the knob; no reference point
    // The radius is 0.22 of the shorter side, with 9 as its upper limit: 43 x 0.22 = 9.46 is cut
    // to 9, and 10 x 0.22 = 2.2 stays below. Small boxes thus keep their corner areas from
    // overlapping.
    EXPECT_EQ(narrow[0].radius, 9);
    // 10 x 10: corners of radius 2.2.
    const auto tiny = Decision::transformHitCandidates(QRectF(0, 0, 10, 10), true, true, QPointF(5, 5));
    ASSERT_EQ(tiny.size(), 5u);
    EXPECT_NEAR(tiny[0].radius, 2.2, 1e-12);
    // The knob sits 24 points above the middle of the top edge.
    const auto box = Decision::transformHitCandidates(QRectF(0, 100, 200, 100), false, true, std::nullopt);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].center, QPointF(100, 76));
    // The edge of the radius counts as a hit: 85 - 76 is exactly 9, and 85.01 is just outside.
    EXPECT_EQ(Decision::nearestTransformTarget(box, QPointF(100, 85)), Target{Target::Rotate{}});
    EXPECT_FALSE(Decision::nearestTransformTarget(box, QPointF(100, 85.01)));

    // Equal distances keep the earlier candidate.
    const auto large = Decision::transformHitCandidates(QRectF(0, 0, 100, 100), true, false, std::nullopt);
    EXPECT_EQ(Decision::nearestTransformTarget(large, QPointF(0, 0)), resize(ImageEditorLayerResizeHandle::topLeft));
    const std::vector<Decision::TransformHitCandidate> tie{{resize(ImageEditorLayerResizeHandle::top), {0, 0}, 9},
                                                           {resize(ImageEditorLayerResizeHandle::left), {2, 0}, 9}};
    // Both centres are 1 point away from (1, 0), so list order decides. A later candidate must be
    // strictly nearer to win, which makes the order of the candidates part of the behaviour.
    EXPECT_EQ(Decision::nearestTransformTarget(tie, QPointF(1, 0)), resize(ImageEditorLayerResizeHandle::top));
}

TEST(CanvasCursorDecision, SamplerMarkersWithinTwelvePoints)
{
    const std::vector<QPointF> markers{{0, 0}, {24, 0}};
    EXPECT_EQ(Decision::colorSamplerIndexNear(markers, QPointF(12, 0)), 0u); // a tie: the earlier
    // At 13 the first marker is out of reach and the second is 11 points away.
    EXPECT_EQ(Decision::colorSamplerIndexNear(markers, QPointF(13, 0)), 1u);
    // The limit is inclusive: 12 points still hit, 12.01 do not. The result is an index into the
    // list, so index 0 is a hit and an empty result means no marker.
    EXPECT_EQ(Decision::colorSamplerIndexNear({QPointF(0, 0)}, QPointF(12, 0)), 0u);
    EXPECT_FALSE(Decision::colorSamplerIndexNear({QPointF(0, 0)}, QPointF(12.01, 0)));
}

TEST(CanvasCursorDecision, FamilyTableCoversEveryTool)
{
    // The family is not the final cursor: the move tool belongs to moveTool here, although resolve
    // shows the plain arrow for it at rest.
    EXPECT_EQ(canvasCursorFamily(ImageEditorTool::move), ImageEditorCanvasCursorFamily::moveTool);
    EXPECT_EQ(canvasCursorFamily(ImageEditorTool::zoom), ImageEditorCanvasCursorFamily::zoomViewportScale);
    // The arrow stands for a tool that has no family of its own, so no tool may map to it.
    for (ImageEditorTool tool : allCases<ImageEditorTool>())
        EXPECT_NE(canvasCursorFamily(tool), ImageEditorCanvasCursorFamily::systemArrow) << toString(tool).toStdString();
}

TEST(CanvasCursorDecision, HitToleranceIsFourPoints)
{
    // The tolerance is divided by the scale, so it covers the same distance on screen at every
    // zoom: 4 / 2 = 2 in canvas units. A scale of 0 or NaN cannot be divided by usefully and
    // leaves the 4 as it is.
    EXPECT_EQ(Decision::canvasHitTolerance(2), 2);
    EXPECT_EQ(Decision::canvasHitTolerance(0), 4);
    EXPECT_EQ(Decision::canvasHitTolerance(std::nan("")), 4);
}

} // namespace
} // namespace nilt
