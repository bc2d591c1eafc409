/*
 * Decides which cursor the canvas shows. canvasCursorChoice gathers a flat set of inputs from the
 * view model and the view state, then passes them to resolve, or to resolveWithoutPoint when there
 * is no pointer position. The resolvers read nothing but those inputs and go down a fixed order of
 * precedence: drags under way, panning, transform handles, the arrow off the canvas, special cases
 * of single tools, and last the cursor of the selected tool's family. Handles and sampler markers
 * are hit-tested in view coordinates, canvas content in canvas coordinates.
 */
#include "input/ImageEditorCanvasCursorDecision.h"

#include "input/ImageEditorCanvasPointerTolerance.h"
#include "input/ImageEditorPenCursorStates.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPathSelection.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelectionMode.h"
#include "document/ImageEditorToolGroups.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "canvas/crop/ImageEditorCropGeometry.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "input/ImageEditorPenCursorStates.h"
#include "paint/history/ImageEditorHistoryBrush.h"
#include "paint/ImageEditorPaintBucket.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPathSelection.h"
#include "vector/ImageEditorPenPaths.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using Choice = ImageEditorCanvasCursorChoice;
using Kind = ImageEditorCanvasCursorChoice::Kind;
using Family = ImageEditorCanvasCursorFamily;
using Handle = ImageEditorLayerResizeHandle;

// The switch has no default, so a compiler can warn when an enumerator is added; a value outside
// the list falls through to replace.
ImageEditorSelectionCursorMode cursorMode(ImageEditorSelectionMode mode)
{
    switch (mode) {
    case ImageEditorSelectionMode::replace:
        return ImageEditorSelectionCursorMode::replace;
    case ImageEditorSelectionMode::add:
        return ImageEditorSelectionCursorMode::add;
    case ImageEditorSelectionMode::subtract:
        return ImageEditorSelectionCursorMode::subtract;
    case ImageEditorSelectionMode::intersect:
        return ImageEditorSelectionCursorMode::intersect;
    }
    return ImageEditorSelectionCursorMode::replace;
}

// The held keys read as the canvas drag reads the modifiers.
ImageEditorSelectionMode modeOfKeys(bool shift, bool option, ImageEditorSelectionMode fallback)
{
    // The two booleans become Qt flags again so that one shared function decides what the keys
    // mean. Option may have come from Alt or Meta (see isOptionModifier); here it is passed on as
    // Alt in both cases.
    return selectionModeFromModifierFlags(
        Qt::KeyboardModifiers().setFlag(Qt::ShiftModifier, shift).setFlag(Qt::AltModifier, option), fallback);
}

Choice moveCursor(bool duplicate) { return Choice::withFlag(Kind::moveTool, duplicate); }

// The resize cursor of a corner or edge handle, for the crop box and the
// transform box alike (their handles share the names); nothing for others.
template <typename BoxHandle>
std::optional<Choice> resizeHandleCursor(BoxHandle handle)
{
    // Any enum with these eight names can be passed. Opposite corners share a diagonal, so four
    // corners need only two images. The empty answer leaves the fallback to the caller: the crop
    // boundary for a crop box, the arrow for a transform box.
    switch (handle) {
    case BoxHandle::topLeft:
    case BoxHandle::bottomRight:
        return Choice::withFlag(Kind::diagonalResize, true);
    case BoxHandle::topRight:
    case BoxHandle::bottomLeft:
        return Choice::withFlag(Kind::diagonalResize, false);
    case BoxHandle::top:
    case BoxHandle::bottom:
        return Choice::system(Kind::resizeUpDown);
    case BoxHandle::left:
    case BoxHandle::right:
        return Choice::system(Kind::resizeLeftRight);
    default:
        return std::nullopt;
    }
}

Choice cropHandleCursor(std::optional<ImageEditorCropHandle> handle)
{
    // No handle means that there is no pending crop box or that the pointer is out of reach of its
    // handles, so a press there is shown as the start of a new box.
    if (!handle)
        return Choice::system(Kind::cropCreationBoundary);
    // The move handle has to be caught before resizeHandleCursor, which knows no cursor for it and
    // would let it end as the creation boundary.
    if (*handle == ImageEditorCropHandle::move)
        return Choice::system(Kind::openHand);
    return resizeHandleCursor(*handle).value_or(Choice::system(Kind::cropCreationBoundary));
}

// The families that show the precise crosshair while Caps Lock is on.
bool honoursCapsLock(Family family)
{
    // canShowRing is built on this list as well: a family added here also makes canvasCursorRing
    // run the whole decision for it, unless it is excluded there.
    switch (family) {
    case Family::brushTool:
    case Family::historicalPixelRestore:
    case Family::pencilTool:
    case Family::eraserTool:
    case Family::sampledPixelTransfer:
    case Family::sampledRepairBlend:
    case Family::localExposureLighten:
    case Family::localExposureDarken:
    case Family::localSaturationAdjust:
    case Family::localDetailSoften:
    case Family::localDetailSharpen:
    case Family::pixelSmear:
    case Family::redCastNeutralization:
    case Family::samplingScope:
        return true;
    default:
        return false;
    }
}

// The families whose cursor is a ring (or a brush's footprint), drawn on
// the canvas once too large for a cursor image: those that take the
// precise crosshair under Caps Lock, but the colour sampler, whose cursor
// is its own.
bool canShowRing(Family family) { return family != Family::samplingScope && honoursCapsLock(family); }

// The last step of resolve, reached when no drag, pan, handle or special case has claimed the
// pointer. The family comes from selectedTool and not from effectiveTool; canvasCursorRing looks
// up the family the same way, and the two must stay in step.
Choice familyCursor(const ImageEditorCanvasCursorInputs& in)
{
    const Family family = canvasCursorFamily(in.selectedTool);
    // Tested ahead of the switch so that no ring is ever built: with Caps Lock on, a brush of any
    // size gets a bare crosshair with canvasRing empty.
    if (in.isCapsLockOn && honoursCapsLock(family))
        return Choice::system(Kind::crosshair);
    const double d = in.viewDiameter;
    // The mode for the selection tools: the held keys are weighed against the mode set in the
    // tool's options, which goes in as the fallback.
    const ImageEditorSelectionCursorMode keyMode =
        cursorMode(modeOfKeys(in.isShiftHeld, in.isOptionHeld, in.selectionMode));
    switch (family) {
    case Family::systemArrow:
    case Family::moveTool:
        return Choice::system(Kind::arrow);
    case Family::pathSelection:
        return Choice::system(Kind::pathSelection);
    case Family::directSelection:
        return Choice::withFlag(Kind::directSelection, in.showsConversionIndicator);
    case Family::grab:
        // The hand closes only while the pan gesture runs; hovering shows it open.
        return Choice::system(in.isPanGestureActive ? Kind::closedHand : Kind::openHand);
    case Family::textInsertion:
        return Choice::system(in.isEditableTextUnderPointer ? Kind::iBeam : Kind::textCreation);
    case Family::brushTool:
        return Choice::brushFootprint(in.footprint, d);
    case Family::historicalPixelRestore:
        return Choice::ring(Kind::historicalPixelRestore, d);
    case Family::pencilTool:
        return Choice::ring(Kind::pencilPixels, d);
    case Family::eraserTool:
        // The flag picks between the two eraser images. Past the image limit ring drops it, and
        // both eraser modes show the same crosshair and ring.
        return Choice::ring(Kind::eraserResult, d, in.eraserRestoresHistory);
    case Family::selectionMarquee: {
        // Being inside the selection means a move only in replace mode; with add, subtract or
        // intersect the pointer still shows that a new shape will be drawn. A drag that is already
        // moving the selection shows the move cursor whatever keys are held.
        if ((keyMode == ImageEditorSelectionCursorMode::replace && in.isMarqueeInsideSelection)
            || in.isMarqueeMoveIntent)
            return moveCursor(false);
        // Replace has no badge here, so the marquee image, and with it the shape, is used for the
        // other three modes only.
        if (keyMode == ImageEditorSelectionCursorMode::replace)
            return Choice::system(Kind::crosshair);
        Choice choice = Choice::withMode(Kind::selectionMarquee, keyMode);
        choice.marqueeShape = in.marqueeShape;
        return choice;
    }
    case Family::freeformSelectionPath:
        return Choice::withMode(Kind::freeformSelectionPath, keyMode);
    case Family::similarColorSelection:
        return Choice::withMode(Kind::similarColorSelection, keyMode);
    case Family::paintedRegionSelection:
        return Choice::withMode(Kind::paintedRegionSelection, keyMode);
    case Family::sampledPixelTransfer:
    case Family::sampledRepairBlend:
        // While a source is being picked the brush size has no bearing, so the crosshair replaces
        // the ring and canvasRing stays empty.
        if (in.isSelectingRetouchSource)
            return Choice::system(Kind::crosshair);
        return Choice::ring(
            family == Family::sampledPixelTransfer ? Kind::sampledPixelTransfer : Kind::sampledRepairBlend, d);
    case Family::localExposureLighten:
    case Family::localExposureDarken:
        // Both exposure tools share one kind; the flag, true for lighten, tells their images
        // apart.
        return Choice::ring(Kind::localExposure, d, family == Family::localExposureLighten);
    case Family::localSaturationAdjust: {
        Choice choice = Choice::ring(Kind::localSaturation, d);
        // Set after ring has answered, so a crosshair for an oversized brush carries the mode too.
        // It doesn't show in that crosshair's key but does count in operator==.
        choice.spongeMode = in.spongeMode;
        return choice;
    }
    case Family::localDetailSoften:
        return Choice::ring(Kind::localDetailSoften, d);
    case Family::localDetailSharpen:
        return Choice::ring(Kind::localDetailSharpen, d);
    case Family::pixelSmear:
        return Choice::ring(Kind::pixelSmear, d);
    case Family::crop:
        return cropHandleCursor(in.cropHandle);
    case Family::patch:
        switch (in.patchPhase) {
        case ImageEditorPatchCursorPhase::blocked:
            return Choice::system(Kind::operationNotAllowed);
        case ImageEditorPatchCursorPhase::drawingSelection:
            // Takes the mode from the options alone: unlike the selection tools above, held keys
            // don't change this badge.
            return Choice::withMode(Kind::freeformSelectionPath, cursorMode(in.selectionMode));
        case ImageEditorPatchCursorPhase::readyToDrag:
        case ImageEditorPatchCursorPhase::draggingSelection: {
            Choice choice = Choice::system(Kind::patchTransfer);
            choice.patchPhase = in.patchPhase;
            return choice;
        }
        }
        // The inner switch returns for each phase it lists, so this is reached only by a value
        // outside them, which ends as the arrow below.
        break;
    case Family::gradient:
        return Choice::withFlag(Kind::gradientAxis, in.isShiftHeld);
    case Family::rectangleOutline:
    case Family::ellipseOutline: {
        Choice choice = Choice::system(Kind::shapeCreation);
        // Two families share one kind, and the tool stored here tells the outlines apart in the
        // image and in the key.
        choice.shapeTool = in.selectedTool;
        return choice;
    }
    case Family::paintBucket:
        return Choice::system(Kind::regionFillSeed);
    case Family::eyedropper: {
        Choice choice = Choice::system(Kind::eyedropper);
        choice.sampleTarget = in.eyedropperTarget;
        return choice;
    }
    case Family::redCastNeutralization:
        return Choice::ring(Kind::redCastNeutralization, d);
    case Family::samplingScope:
        return Choice::system(Kind::samplingScope);
    case Family::vectorPen: {
        // One blocked state is enough to hide every pen mark, so all four are checked before the
        // flags are put together.
        if (in.isPenConversionBlocked || in.penSegmentInsertion == ImageEditorPenSegmentInsertionState::blocked
            || in.penAnchorDeletion == ImageEditorPenAnchorDeletionState::blocked
            || in.penPathContinuation == ImageEditorPenPathContinuationState::blocked)
            return Choice::system(Kind::operationNotAllowed);
        Choice choice = Choice::system(Kind::pen);
        // The entries must stand in the order PenFlags lays down, because identityKey tells them
        // apart by position only. Several can be set at once. The second covers both the hint
        // while hovering and a conversion already being dragged.
        choice.penFlags = {
            in.penClosesPath,
            in.showsConversionIndicator || in.isPenConverting,
            in.penSegmentInsertion == ImageEditorPenSegmentInsertionState::available,
            in.penAnchorDeletion == ImageEditorPenAnchorDeletionState::available,
            in.penPathContinuation == ImageEditorPenPathContinuationState::available,
            in.isShiftHeld,
        };
        return choice;
    }
    case Family::zoomViewportScale:
        return Choice::withFlag(Kind::zoomViewportScale, in.isOptionHeld);
    }
    // Reached by the break in the patch case and by a family value the switch doesn't list.
    return Choice::system(Kind::arrow);
}

// Rules 1 and 2 of the decision: transform drags and object moves own the
// pointer wherever it is.
std::optional<Choice> dragUnderWay(const ImageEditorCanvasCursorInputs& in)
{
    // An object move outranks a resize or rotation flagged at the same time. The target is tested
    // before use because inputs can be built by hand; those from gatherCanvasCursorInputs have one
    // whenever a resize or rotation is active.
    if (in.isResizeDragActive || in.isRotatingLayer) {
        if (in.isObjectMoveInProgress)
            return moveCursor(in.isOptionHeld);
        if (in.transformTarget)
            return ImageEditorCanvasCursorDecision::transformTargetCursor(*in.transformTarget);
    }
    // Option during the move turns the cursor into its duplicate form, and the choice follows the
    // key while the drag goes on.
    if (in.isObjectMoveInProgress)
        return moveCursor(in.isOptionHeld);
    if (in.isMovingReferencePoint && in.transformTarget)
        return ImageEditorCanvasCursorDecision::transformTargetCursor(*in.transformTarget);
    return std::nullopt;
}

std::optional<Choice> panning(const ImageEditorCanvasCursorInputs& in)
{
    // Holding the space bar shows the open hand, and the pan gesture itself closes it. The gesture
    // counts without the space bar too.
    if (in.isSpacebarPanning || in.isPanGestureActive)
        return Choice::system(in.isPanGestureActive ? Kind::closedHand : Kind::openHand);
    return std::nullopt;
}

// The displayed canvas rect, read afresh on every call.
QRectF displayedRect(const ImageEditorViewModel& viewModel, QSizeF viewSize)
{
    // Zoom and offset go into the rect, so a rect kept across a pan or zoom would put each later
    // hit test in the wrong place.
    return ImageEditorCanvasGeometry::canvasRect(viewModel.document.get().canvasSize, viewSize,
                                                 viewModel.tool.zoom.get(), viewModel.tool.canvasOffset.get());
}

double displayScaleOf(const QRectF& rect, QSizeF canvasSize)
{
    // View points per canvas pixel: a canvas 1000 wide shown 500 wide gives 0.5. The lower bound
    // of 1 avoids dividing by zero for an empty canvas.
    return rect.width() / std::max(canvasSize.width(), 1.0);
}

} // namespace

namespace ImageEditorCanvasCursorDecision {

// Either key alone is enough, since testAnyFlags asks for one of the bits and not for both.
bool isOptionModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testAnyFlags(Qt::AltModifier | Qt::MetaModifier);
}

// Rotation and the reference point have one cursor each; a resize depends on its handle and is
// settled after the switch.
ImageEditorCanvasCursorChoice transformTargetCursor(const ImageEditorLayerTransformCursorTarget& target)
{
    switch (target.kind()) {
    case ImageEditorLayerTransformCursorTarget::Case::rotate:
        return Choice::system(Kind::transformRotate);
    case ImageEditorLayerTransformCursorTarget::Case::referencePoint:
        return Choice::system(Kind::crosshair);
    case ImageEditorLayerTransformCursorTarget::Case::resize:
        break;
    }
    // std::get throws if another alternative is held, so this line has to stay behind the switch
    // that lets only the resize case through.
    return resizeHandleCursor(std::get<ImageEditorLayerTransformCursorTarget::Resize>(target.value).handle)
        .value_or(Choice::system(Kind::arrow));
}

// Expects inputs gathered with a pointer position. The first test that matches wins, so moving one
// changes what users see. The three steps at the top are repeated in resolveWithoutPoint and
// should be changed together.
ImageEditorCanvasCursorChoice resolve(const ImageEditorCanvasCursorInputs& in)
{
    if (const std::optional<Choice> choice = dragUnderWay(in))
        return *choice;
    if (const std::optional<Choice> choice = panning(in))
        return *choice;
    // Must come before the isOverCanvas test: a layer's box can reach past the canvas edge, and
    // the rotation handle lies 24 points above the box, so handles have to answer outside the
    // canvas as well.
    if (in.transformTarget)
        return transformTargetCursor(*in.transformTarget);
    if (!in.isOverCanvas || in.showsComponents)
        return Choice::system(Kind::arrow);
    const ImageEditorTool tool = in.selectedTool;
    // The drag is tested before the hover, so a marker being dragged keeps the move cursor when
    // the pointer gets ahead of it, and Option can't switch it to the remove cursor halfway.
    if (tool == ImageEditorTool::colorSampler && in.isSamplerDragActive)
        return moveCursor(false);
    if (tool == ImageEditorTool::colorSampler && in.isSamplerUnderPointer)
        return in.isOptionHeld ? Choice::system(Kind::colorSamplerRemove) : moveCursor(false);
    if (tool == ImageEditorTool::paintBucket && !in.canBucketFill)
        return Choice::system(Kind::operationNotAllowed);
    // Blocked content outranks an available pixel move, so the pointer doesn't promise a move that
    // the layer under it refuses.
    if (tool == ImageEditorTool::move && in.contentHit == ImageEditorCanvasContentHit::blocked)
        return Choice::system(Kind::operationNotAllowed);
    if (tool == ImageEditorTool::move && in.isPixelMoveAvailable)
        return moveCursor(false);
    if ((tool == ImageEditorTool::directSelection && in.isDirectAnchorBlocked)
        || (tool == ImageEditorTool::pathSelection && in.isPathTargetBlocked))
        return Choice::system(Kind::operationNotAllowed);
    if (tool == ImageEditorTool::move) {
        // Each listed intent returns, so over movable content the hover intent alone decides and
        // the auto-select badge below isn't consulted.
        if (in.contentHit == ImageEditorCanvasContentHit::movable) {
            switch (in.hoverIntent) {
            case ImageEditorMoveToolHoverSelectionIntent::add:
                return Choice::withMode(Kind::objectBoxSelection, ImageEditorSelectionCursorMode::add);
            case ImageEditorMoveToolHoverSelectionIntent::remove:
                return Choice::withMode(Kind::objectBoxSelection, ImageEditorSelectionCursorMode::subtract);
            case ImageEditorMoveToolHoverSelectionIntent::none:
                return Choice::system(Kind::arrow);
            }
        }
        if (in.isAutoSelectOn) {
            // The fallback is replace and not in.selectionMode: that setting belongs to the
            // selection tools, and with no keys held the move tool should show no badge.
            const ImageEditorSelectionCursorMode mode =
                cursorMode(modeOfKeys(in.isShiftHeld, in.isOptionHeld, ImageEditorSelectionMode::replace));
            // The replace badge is no badge: the plain arrow.
            if (mode == ImageEditorSelectionCursorMode::replace)
                return Choice::system(Kind::arrow);
            return Choice::withMode(Kind::objectBoxSelection, mode);
        }
        return Choice::system(Kind::arrow);
    }
    // Comes before familyCursor so that picking a colour wins over both the brush ring and the
    // Caps Lock crosshair.
    if ((tool == ImageEditorTool::brush || tool == ImageEditorTool::pencil) && in.isTemporaryEyedropperActive) {
        Choice choice = Choice::system(Kind::eyedropper);
        choice.sampleTarget = in.eyedropperTarget;
        return choice;
    }
    return familyCursor(in);
}

// Without a position nothing can be hovered, so only states that hold regardless of place are
// asked. A transform target can still be present, because layerTransformCursorTarget reports an
// active handle drag without a point.
ImageEditorCanvasCursorChoice resolveWithoutPoint(const ImageEditorCanvasCursorInputs& in)
{
    if (const std::optional<Choice> choice = dragUnderWay(in))
        return *choice;
    if (const std::optional<Choice> choice = panning(in))
        return *choice;
    if (in.transformTarget)
        return transformTargetCursor(*in.transformTarget);
    return Choice::system(Kind::arrow);
}

// Returns the closest candidate whose own radius reaches the point, or nothing, also for an empty
// list. When two are equally close the earlier one stays, so the order of the candidates decides
// ties.
std::optional<ImageEditorLayerTransformCursorTarget>
nearestTransformTarget(const std::vector<TransformHitCandidate>& candidates, QPointF point)
{
    std::optional<ImageEditorLayerTransformCursorTarget> best;
    double bestDistance = 0;
    for (const TransformHitCandidate& candidate : candidates) {
        const double dx = candidate.center.x() - point.x();
        const double dy = candidate.center.y() - point.y();
        // Distances stay squared, which saves the square root: a point 3 across and 4 down gives
        // 25, within a radius of 9 because 25 is not above 81. A point exactly on the radius still
        // counts.
        const double distance = dx * dx + dy * dy;
        if (distance > candidate.radius * candidate.radius)
            continue;
        // bestDistance holds a real value only once best is set, so the test for an empty best
        // must come first.
        if (!best || distance < bestDistance) {
            best = candidate.target;
            bestDistance = distance;
        }
    }
    return best;
}

// Lists the handles that can be grabbed, with bounds and reference point in view coordinates.
// Because the radii are in view points too, handles are as easy to hit at any zoom.
std::vector<TransformHitCandidate> transformHitCandidates(const QRectF& bounds, bool canTransform, bool canRotate,
                                                          std::optional<QPointF> referencePoint)
{
    std::vector<TransformHitCandidate> candidates;
    // Both sides must reach 44: a box of 100 by 30 counts as small. Small boxes lose the edge
    // handles and the reference point, which would crowd the corners.
    const bool isLarge = bounds.width() >= 44 && bounds.height() >= 44;
    const auto resize = [](Handle handle) {
        return ImageEditorLayerTransformCursorTarget{ImageEditorLayerTransformCursorTarget::Resize{handle}};
    };
    if (canTransform) {
        const double minX = bounds.left();
        const double midX = bounds.center().x();
        const double maxX = bounds.right();
        const double minY = bounds.top();
        const double midY = bounds.center().y();
        const double maxY = bounds.bottom();
        if (isLarge) {
            candidates.push_back({resize(Handle::topLeft), {minX, minY}, 9});
            candidates.push_back({resize(Handle::top), {midX, minY}, 9});
            candidates.push_back({resize(Handle::topRight), {maxX, minY}, 9});
            candidates.push_back({resize(Handle::left), {minX, midY}, 9});
            candidates.push_back({resize(Handle::right), {maxX, midY}, 9});
            candidates.push_back({resize(Handle::bottomLeft), {minX, maxY}, 9});
            candidates.push_back({resize(Handle::bottom), {midX, maxY}, 9});
            candidates.push_back({resize(Handle::bottomRight), {maxX, maxY}, 9});
        } else {
            // The radius shrinks with the shorter side so that corner zones don't swallow the box:
            // 30 gives 6.6, 5 gives 1.1 and is raised to 2, and 43 gives 9.46 and is cut to 9.
            const double radius = std::clamp(std::min(bounds.width(), bounds.height()) * 0.22, 2.0, 9.0);
            candidates.push_back({resize(Handle::topLeft), {minX, minY}, radius});
            candidates.push_back({resize(Handle::topRight), {maxX, minY}, radius});
            candidates.push_back({resize(Handle::bottomLeft), {minX, maxY}, radius});
            candidates.push_back({resize(Handle::bottomRight), {maxX, maxY}, radius});
        }
    }
    // Independent of canTransform, so a selection that can't be resized may still offer rotation.
    if (canRotate) {
        // View y grows downwards, so subtracting 24 puts the handle above the top edge, centred on
        // the box. Its radius stays 9 even for a small box.
        candidates.push_back(
            {{ImageEditorLayerTransformCursorTarget::Rotate{}}, {bounds.center().x(), bounds.top() - 24}, 9});
        // Added last on purpose of ties: a reference point lying exactly on a resize handle is as
        // close as that handle, and nearestTransformTarget then keeps the handle.
        if (isLarge && referencePoint)
            candidates.push_back({{ImageEditorLayerTransformCursorTarget::ReferencePoint{}}, *referencePoint, 9});
    }
    return candidates;
}

// Works like nearestTransformTarget but with one reach for all markers, and answers with a
// position in the list that the caller maps back to a sampler. Equally close markers resolve to
// the earlier one.
std::optional<std::size_t> colorSamplerIndexNear(const std::vector<QPointF>& markerViewPoints, QPointF point)
{
    std::optional<std::size_t> best;
    double bestDistance = 0;
    for (std::size_t i = 0; i < markerViewPoints.size(); ++i) {
        const double dx = markerViewPoints[i].x() - point.x();
        const double dy = markerViewPoints[i].y() - point.y();
        const double distance = dx * dx + dy * dy;
        // Compared with a squared distance, so the reach is 12 view points.
        if (distance > 144)
            continue;
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Brush size as seen on screen: canvas pixels times the display scale, then narrowed by pen
// pressure if there is any. A size of 40 at scale 0.5 is 20; a pressure factor of 0.25 makes it 5.
double viewDiameter(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                    ImageEditorTool effectiveTool, double displayScale)
{
    double d = viewModel.brush.brushSize.get() * displayScale;
    // Without live pressure the plain size is returned, and it may be below 1 when zoomed far out.
    if (!state.activeBrushPressure)
        return d;
    const double pressure = *state.activeBrushPressure;
    std::optional<double> factor;
    // Brushes and retouch tools have separate pressure settings, and only brushes have a minimum
    // diameter; retouch passes a floor of 0. Settings are percentages, hence the division by 100.
    // For other tools, or with the option off, factor stays empty.
    if (ImageEditorToolGroups::isBrushToolFamily(effectiveTool)) {
        if (viewModel.brush.brushPressureControlsSize.get())
            factor = ImageEditorBrushStrokeKernel::flooredPressureFactor(
                ImageEditorBrushStrokeKernel::pressureFactor(pressure,
                                                             viewModel.brush.brushPressureSensitivity.get() / 100),
                viewModel.brush.brushMinimumDiameter.get() / 100);
    } else if (ImageEditorToolGroups::isRetouchTool(effectiveTool)) {
        if (viewModel.brush.retouchPressureControlsSize.get())
            factor = ImageEditorBrushStrokeKernel::flooredPressureFactor(
                ImageEditorBrushStrokeKernel::pressureFactor(pressure,
                                                             viewModel.brush.retouchPressureSensitivity.get() / 100),
                0);
    }
    // The floor of 1 applies only when pressure has changed the size, so a light touch can't
    // shrink the cursor to nothing.
    return factor ? std::max(d * *factor, 1.0) : d;
}

double canvasHitTolerance(double displayScale) { return ImageEditorCanvasPointerTolerance::canvasPixels(displayScale); }

} // namespace ImageEditorCanvasCursorDecision

// Finds the transform handle that owns the pointer. The hovered handle is worked out first, then
// any transform under way replaces it, so a drag keeps its cursor when the pointer leaves the
// handle or no position is given.
std::optional<ImageEditorLayerTransformCursorTarget> layerTransformCursorTarget(const ImageEditorViewModel& viewModel,
                                                                                const ImageEditorViewState& state,
                                                                                std::optional<QPointF> viewPoint,
                                                                                QSizeF viewSize)
{
    std::optional<ImageEditorLayerTransformCursorTarget> hit;
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorTool tool = ImageEditorStylusToolOverride::effectiveTool(viewModel, state.stylusProximity);
    // Hovering needs a position, the move tool and visible controls. With extras hidden, the box
    // still answers if a selected component has bounds.
    if (viewPoint && tool == ImageEditorTool::move && document.areTransformControlsVisible
        && (document.areExtrasVisible || hasSelectedComponentBounds(viewModel))) {
        const ImageEditorSelectedTransformState selected = selectedTransformState(viewModel);
        if (selected.bounds) {
            const QRectF rect = displayedRect(viewModel, viewSize);
            // The box is converted from canvas to view coordinates, since the handle radii and
            // viewPoint are both in view points.
            const QRectF bounds = ImageEditorCanvasGeometry::viewRect(*selected.bounds, rect, document.canvasSize);
            const bool canRotate = canRotateSelectedLayers(viewModel);
            std::optional<QPointF> reference;
            // Looked up only when rotation is allowed, because transformHitCandidates ignores the
            // reference point otherwise.
            if (canRotate) {
                if (const std::optional<QPointF> point = transformReferencePoint(viewModel))
                    reference = ImageEditorCanvasGeometry::viewPoint(*point, rect, document.canvasSize);
            }
            hit = ImageEditorCanvasCursorDecision::nearestTransformTarget(
                ImageEditorCanvasCursorDecision::transformHitCandidates(bounds, selected.canTransform, canRotate,
                                                                        reference),
                *viewPoint);
        }
    }
    // These tests apply whatever the tool or visibility of the controls. Their order settles which
    // state wins if more than one is set: resize, then rotation, then the reference point.
    if (state.activeResizeHandle)
        return ImageEditorLayerTransformCursorTarget{
            ImageEditorLayerTransformCursorTarget::Resize{*state.activeResizeHandle}};
    if (state.isRotatingLayer)
        return ImageEditorLayerTransformCursorTarget{ImageEditorLayerTransformCursorTarget::Rotate{}};
    if (state.isMovingTransformReferencePoint)
        return ImageEditorLayerTransformCursorTarget{ImageEditorLayerTransformCursorTarget::ReferencePoint{}};
    return hit;
}

// Finds the sampler marker within reach of the pointer and returns its id, which, unlike its
// index, doesn't depend on the marker's place in the list.
std::optional<QUuid> colorSamplerUnderPointer(const ImageEditorViewModel& viewModel, const ImageEditorViewState&,
                                              QPointF viewPoint, QSizeF viewSize)
{
    const auto& points = viewModel.colors.colorSamplerPoints.get();
    if (points.empty())
        return std::nullopt;
    const QRectF rect = displayedRect(viewModel, viewSize);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // Markers are converted to view points first so that their reach on screen doesn't change with
    // zoom. One entry per sampler in the same order is what makes the index valid for points
    // below.
    std::vector<QPointF> onView;
    onView.reserve(points.size());
    for (const ImageEditorColorSamplerPoint& sampler : points)
        onView.push_back(ImageEditorCanvasGeometry::viewPoint(sampler.point, rect, canvasSize));
    const std::optional<std::size_t> index = ImageEditorCanvasCursorDecision::colorSamplerIndexNear(onView, viewPoint);
    if (!index)
        return std::nullopt;
    return points[*index].id;
}

// Reads model and state once and flattens them for the resolvers. Fields that a tool or a missing
// position leaves untouched keep the defaults of ImageEditorCanvasCursorInputs, so each block
// below can be skipped on its own.
ImageEditorCanvasCursorInputs gatherCanvasCursorInputs(const ImageEditorViewModel& viewModel,
                                                       const ImageEditorViewState& state,
                                                       std::optional<QPointF> viewPoint, QSizeF viewSize,
                                                       Qt::KeyboardModifiers modifiers)
{
    namespace Decision = ImageEditorCanvasCursorDecision;
    ImageEditorCanvasCursorInputs in;
    const ImageEditorDocument& document = viewModel.document.get();
    const QRectF rect = displayedRect(viewModel, viewSize);
    // Empty when there is no view point or imagePointInside finds none. isOverCanvas is then false
    // and the hit tests on content are skipped.
    const std::optional<QPointF> canvasPoint =
        viewPoint ? ImageEditorCanvasGeometry::imagePointInside(*viewPoint, rect, document.canvasSize) : std::nullopt;
    // The effective tool takes the stylus into account and picks which hit tests run, while
    // resolve branches on selectedTool. The two can differ, so keep them apart.
    const ImageEditorTool tool = ImageEditorStylusToolOverride::effectiveTool(viewModel, state.stylusProximity);
    // Option is read from two places: this stored value serves the pen, eraser and eyedropper
    // parts below, while isOptionHeld comes from the modifiers argument. One may be set without
    // the other.
    const bool storedOption = Decision::isOptionModifier(state.canvasModifierFlags);
    in.isOverCanvas = canvasPoint.has_value();
    in.effectiveTool = tool;
    in.selectedTool = viewModel.tool.selectedTool.get();
    in.showsComponents = viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::components;
    in.isShiftHeld = modifiers.testFlag(Qt::ShiftModifier);
    in.isOptionHeld = Decision::isOptionModifier(modifiers);
    in.isCapsLockOn = state.isCapsLockOn;
    const double displayScale = std::max(displayScaleOf(rect, document.canvasSize), 0.0);
    // Has to precede the footprint, which is built from this diameter; brushFootprint later judges
    // the fit by the same number.
    in.viewDiameter = Decision::viewDiameter(viewModel, state, tool, displayScale);
    in.footprint = ImageEditorBrushCursorFootprint::make(
        state.activeBrushTilt, viewModel.brush.brushTiltControlsShape.get(), in.viewDiameter,
        viewModel.brush.brushTipRoundness.get() / 100, viewModel.brush.brushTipAngleDegrees.get());
    in.isAutoSelectOn = in.showsComponents || viewModel.tool.isMoveToolAutoSelectEnabled.get();

    if (canvasPoint) {
        // Only the current tool's hit test runs, which keeps a pointer move cheap.
        switch (tool) {
        case ImageEditorTool::move:
            if (const std::optional<ImageEditorMoveToolHoverTarget> target =
                    moveToolHoverTarget(viewModel, modifiers, *canvasPoint)) {
                in.contentHit =
                    target->isBlocked ? ImageEditorCanvasContentHit::blocked : ImageEditorCanvasContentHit::movable;
                in.hoverIntent = target->selectionIntent;
            }
            break;
        case ImageEditorTool::paintBucket:
            in.canBucketFill = canApplyPaintBucket(viewModel, canvasPoint);
            break;
        case ImageEditorTool::colorSampler:
            // Dereferencing viewPoint is valid here because canvasPoint can exist only if
            // viewPoint does.
            in.isSamplerUnderPointer = colorSamplerUnderPointer(viewModel, state, *viewPoint, viewSize).has_value();
            break;
        case ImageEditorTool::marquee:
            in.isMarqueeInsideSelection =
                document.selection && document.selection->contains(*canvasPoint, document.canvasSize);
            break;
        case ImageEditorTool::crop:
            // Dividing by the scale keeps the reach steady on screen: at 0.5 it is 20 pixels, at 4
            // it would be 2.5 and is raised to 6. At 0.01 or less it is held at 1000, so a zero
            // scale never becomes a divisor.
            if (state.pendingCropRect) {
                // The crop drag's own tolerance: 10 view points, at least 6 pixels.
                const double radius = displayScale <= 0.01 ? 1000 : std::max(10 / displayScale, 6.0);
                in.cropHandle = ImageEditorCropGeometry::handleAt(*canvasPoint, *state.pendingCropRect, radius);
            }
            break;
        case ImageEditorTool::patchTool:
            // A blocked gesture comes first, then a drag that isn't drawing, then hovering inside
            // the selection. In all other cases the phase keeps its default.
            if (state.isPatchGestureBlocked)
                in.patchPhase = ImageEditorPatchCursorPhase::blocked;
            else if (state.dragStart && !state.isDrawingPatchSelection)
                in.patchPhase = ImageEditorPatchCursorPhase::draggingSelection;
            else if (!state.isDrawingPatchSelection && document.selection
                     && document.selection->contains(*canvasPoint, document.canvasSize))
                in.patchPhase = ImageEditorPatchCursorPhase::readyToDrag;
            break;
        default:
            break;
        }
    }
    in.isMarqueeMoveIntent = state.marqueeDragIntent == ImageEditorMarqueeDragIntent::moveExistingSelection;
    // Direct selection can convert anchors as well, so it shares these three inputs with the pen;
    // the rest of the pen state is for the pen alone.
    if (tool == ImageEditorTool::pen || tool == ImageEditorTool::directSelection) {
        in.isPenConverting = state.isPenAnchorConversionGestureActive;
        in.isPenConversionBlocked = state.isPenAnchorConversionGestureBlocked;
        namespace PenStates = ImageEditorPenCursorStates;
        in.showsConversionIndicator = PenStates::conversionIndicator(viewModel, state, tool, canvasPoint, storedOption);
    }
    if (tool == ImageEditorTool::pen && canvasPoint) {
        namespace PenStates = ImageEditorPenCursorStates;
        // Translates the path code's enum into the cursor's own; none leaves the default in place.
        switch (penSegmentInsertionState(viewModel, *canvasPoint)) {
        case ImageEditorPenPathSegmentInsertionState::available:
            in.penSegmentInsertion = ImageEditorPenSegmentInsertionState::available;
            break;
        case ImageEditorPenPathSegmentInsertionState::blocked:
            in.penSegmentInsertion = ImageEditorPenSegmentInsertionState::blocked;
            break;
        case ImageEditorPenPathSegmentInsertionState::none:
            break;
        }
        in.penAnchorDeletion = PenStates::anchorDeletionUnderPointer(viewModel, state, tool, canvasPoint, storedOption);
        in.penPathContinuation = PenStates::continuationUnderPointer(viewModel, state, tool, canvasPoint, storedOption);
        in.penClosesPath = penClosesPendingPath(viewModel, *canvasPoint);
        // Before a conversion starts, the anchor under the pointer tells whether it would be
        // blocked, and this replaces the value copied from the state above. Once the gesture runs,
        // the state's own value stands, whatever the pointer passes over.
        if (storedOption && !state.isPenAnchorConversionGestureActive)
            if (const auto target = penAnchorConversionTarget(viewModel, *canvasPoint))
                in.isPenConversionBlocked = target->isBlocked;
    }
    if (tool == ImageEditorTool::directSelection && canvasPoint)
        in.isDirectAnchorBlocked =
            directPathAnchorState(viewModel, *canvasPoint) == ImageEditorDirectPathAnchorState::blocked;
    if (tool == ImageEditorTool::pathSelection && canvasPoint)
        if (const auto target = pathSelectionTarget(viewModel, *canvasPoint))
            in.isPathTargetBlocked = target->isBlocked;
    in.isSpacebarPanning = state.isSpacebarPanning;
    in.isPanGestureActive = state.isCanvasPanGestureActive;
    // Three kinds of move share one cursor, so the resolvers see a single flag.
    in.isObjectMoveInProgress = state.isObjectMoveGestureActive || state.isSelectedObjectMoveGestureActive
                                || state.isPixelSelectionMoveGestureActive;
    in.isSamplerDragActive = state.colorSamplerDrag.has_value();
    in.isSelectingRetouchSource = isPickingSampledBrushSource(viewModel, state, tool);
    // A sampling gesture under way counts by itself, so letting go of Option halfway doesn't bring
    // the brush cursor back.
    in.isTemporaryEyedropperActive =
        state.isTemporaryEyedropperGestureActive
        || ((tool == ImageEditorTool::brush || tool == ImageEditorTool::pencil) && storedOption);
    // The target fixed by a running gesture wins over the key. Otherwise Option means background
    // for the eyedropper tool only; with a brush or pencil it leaves the default target.
    if (state.eyedropperGestureTarget)
        in.eyedropperTarget = *state.eyedropperGestureTarget;
    else if (tool == ImageEditorTool::eyedropper && storedOption)
        in.eyedropperTarget = ImageEditorColorSampleTarget::background;
    if (tool == ImageEditorTool::eraser) {
        // A stroke counts as running if the eraser holds the pointer capture or samples have
        // already been collected.
        const bool isStroking = viewModel.canvasPointerCaptureState->activeTool == ImageEditorTool::eraser
                                || !state.brushStrokeSamples.empty();
        // During a stroke the cursor shows the mode the gesture is using, so pressing Option
        // midway doesn't change it. Between strokes it previews what the settings and Option would
        // give; a stored Meta is passed on as Alt.
        in.eraserRestoresHistory =
            isStroking ? state.isEraserHistoryGestureActive
                       : eraserErasesToHistory(viewModel, storedOption ? Qt::AltModifier : Qt::NoModifier);
    }
    in.selectionMode = viewModel.selectionSettings.selectionMode.get();
    in.spongeMode = viewModel.brush.spongeMode.get();
    in.marqueeShape = viewModel.tool.marqueeShape.get();
    in.transformTarget = layerTransformCursorTarget(viewModel, state, viewPoint, viewSize);
    in.isResizeDragActive = state.activeResizeHandle.has_value();
    in.isRotatingLayer = state.isRotatingLayer;
    in.isMovingReferencePoint = state.isMovingTransformReferencePoint;
    return in;
}

// The resolver is picked by viewPoint and not by whether the canvas was hit: a pointer beside the
// canvas still goes through resolve, where it can reach a transform handle.
ImageEditorCanvasCursorChoice canvasCursorChoice(const ImageEditorViewModel& viewModel,
                                                 const ImageEditorViewState& state, std::optional<QPointF> viewPoint,
                                                 QSizeF viewSize, Qt::KeyboardModifiers modifiers)
{
    const ImageEditorCanvasCursorInputs inputs =
        gatherCanvasCursorInputs(viewModel, state, viewPoint, viewSize, modifiers);
    return viewPoint ? ImageEditorCanvasCursorDecision::resolve(inputs)
                     : ImageEditorCanvasCursorDecision::resolveWithoutPoint(inputs);
}

// Returns the ring to draw around the pointer, or nothing when the brush fits a cursor image. The
// early exit spares tools that can't have a ring the cost of gathering inputs.
std::optional<ImageEditorCanvasCursorRing> canvasCursorRing(const ImageEditorViewModel& viewModel,
                                                            const ImageEditorViewState& state, QPointF viewPoint,
                                                            QSizeF viewSize, Qt::KeyboardModifiers modifiers)
{
    // Only the family's own cursor carries a ring, and the family is the
    // selected tool's.
    if (!canShowRing(canvasCursorFamily(viewModel.tool.selectedTool.get())))
        return std::nullopt;
    // Going through the full decision keeps ring and pointer in agreement: when a pan, a drag, a
    // handle or Caps Lock takes the cursor, that choice has no ring and the canvas draws none.
    return canvasCursorChoice(viewModel, state, viewPoint, viewSize, modifiers).canvasRing;
}

} // namespace nilt
