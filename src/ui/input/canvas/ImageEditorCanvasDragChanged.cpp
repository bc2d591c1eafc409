/*
 * Turns the samples of a canvas drag into view state, tool by tool. handleCanvasDragChanged builds
 * one sample and offers it in a fixed order to the pan, a crop handle, the eyedropper and then
 * dispatch; the first that takes it ends the handling. The steps share latches in the view state,
 * such as isCanvasPanGestureActive, activeCropHandle and dragStart: an early sample sets them and
 * later samples read them. Lasso points, crop corners and stroke samples are only recorded here,
 * and the release handler commits from that record.
 */
#include "document/ImageEditorColorSamplerPoint.h"
#include "editor/ImageEditorColorSampleTarget.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCanvasDragValue.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "input/ImageEditorShiftConstrainedDrag.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "selection/ImageEditorPatchTool.h"
#include "ui/input/canvas/ImageEditorCanvasDragTools.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {
namespace {

using Tool = ImageEditorTool;

// A sample off the canvas is dropped, so a stroke that leaves and returns goes on as neighbouring
// samples with no mark of the gap.
void recordStrokeSample(ImageEditorView& view, const ImageEditorCanvasDragSample& sample, bool keepsDragPoints)
{
    if (!sample.point)
        return;
    // Only the first sample changes what the window shows (a stroke is under
    // way); the stroke is written into the layer at release, its coverage
    // laid as the samples come. Announcing every sample would refresh the
    // whole window once per pointer event.
    const bool starts = view.state().brushStrokeSamples.empty();
    // The lists are changed in place, without updateState, so the announcement is left to the last
    // lines. starts has to be read before the push, since the list is never empty after it.
    ImageEditorViewState& state = view.state();
    if (keepsDragPoints)
        state.dragPoints.push_back(*sample.point);
    state.brushStrokeSamples.push_back(
        ImageEditorBrushStrokeSample{*sample.point, state.activeBrushPressure, state.activeBrushTilt});
    // The live stroke must be begun before its first sample is appended.
    if (starts)
        view.beginLiveStroke(sample.tool);
    view.appendLiveStrokeSample(state.brushStrokeSamples.back());
    if (starts)
        view.notifyStateChanged();
}

// The first samples of a pan, a crop handle drag or an eyedropper drag
// latch it; each answers whether it took the sample.
bool takesPan(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    const ImageEditorViewState& state = view.state();
    // The latch is one of the three conditions, so a pan goes on when the spacebar is let go in
    // mid-drag.
    const bool pans = state.isSpacebarPanning || state.isCanvasPanGestureActive || sample.tool == Tool::hand;
    // Another gesture already under way on the canvas keeps the sample from becoming a pan.
    if (!pans || isCanvasGestureActive(view.viewModel(), state))
        return false;
    // handleCanvasDragEnded tests this latch to send the release to endPan instead of the tool.
    view.updateState([](ImageEditorViewState& s) { s.isCanvasPanGestureActive = true; });
    panCanvasByDragTranslation(view, sample.translation());
    return true;
}

// False leaves the drag to dispatch, which then draws a new crop rect.
bool takesCropHandleDrag(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    if (sample.tool != Tool::crop)
        return false;
    // The hit test uses the start of the press and runs only while no handle is held. A press off
    // the canvas has no startPoint and can't take a handle.
    if (!view.state().activeCropHandle
        && !(sample.startPoint && beginCropHandleDrag(view, *sample.startPoint, sample.viewSize)))
        return false;
    // The clamped point lets the handle keep following a pointer that has left the canvas.
    updateCropHandleDrag(view, sample.clampedPoint);
    return true;
}

// Serves two cases: the temporary eyedropper of brush and pencil, which takes the sample, and the
// eyedropper tool, which updates its colour and still answers false. That is harmless, as dispatch
// does nothing for the eyedropper.
bool takesEyedropperDrag(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    const ImageEditorViewState& state = view.state();
    const bool paints = sample.tool == Tool::brush || sample.tool == Tool::pencil;
    // Alt counts only before the first stroke sample; pressed later, it leaves the stroke alone.
    // Once latched, the gesture stays an eyedropper even if Alt is released.
    if (state.isTemporaryEyedropperGestureActive
        || (paints && state.brushStrokeSamples.empty() && sample.liveFlags.testFlag(Qt::AltModifier))) {
        view.updateState([](ImageEditorViewState& s) {
            s.isTemporaryEyedropperGestureActive = true;
            s.activeBrushPressure.reset();
            s.activeBrushTilt.reset();
        });
        // Off the canvas the sample goes on to dispatch, where recordStrokeSample drops it for
        // want of a point, so no stroke begins.
        if (!sample.point)
            return false;
        // The chosen colour follows the pointer live, the ring beside it.
        view.updateEyedropperSample(ImageEditorColorSampleTarget::foreground, *sample.point);
        return true;
    }
    // Alt is read once, at the first sample, and the target then holds until release. Letting go
    // of Alt in mid-drag doesn't turn background into foreground.
    if (sample.tool == Tool::eyedropper && !state.eyedropperGestureTarget) {
        const ImageEditorColorSampleTarget target = sample.liveFlags.testFlag(Qt::AltModifier)
                                                        ? ImageEditorColorSampleTarget::background
                                                        : ImageEditorColorSampleTarget::foreground;
        view.updateState([&](ImageEditorViewState& s) { s.eyedropperGestureTarget = target; });
    }
    if (sample.tool == Tool::eyedropper && sample.point && view.state().eyedropperGestureTarget)
        view.updateEyedropperSample(*view.state().eyedropperGestureTarget, *sample.point);
    return false;
}

// Keeps two opposite corners for crop, rectangle and ellipse. dragStart is the first sample on the
// canvas, so a press outside starts the rect where the pointer enters; dragEnd is emptied again
// whenever the pointer is outside.
void recordDragRect(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    view.updateState([&](ImageEditorViewState& state) {
        // A new crop drag discards the earlier rect. beginCropHandleDrag then finds no rect to
        // hit, so this drag can't turn into a handle drag later on.
        if (sample.tool == Tool::crop && !state.dragStart)
            state.pendingCropRect.reset();
        if (!state.dragStart)
            state.dragStart = sample.point;
        state.dragEnd = sample.point;
    });
}

// An Option-press on a marker removes it on release; a plain press on one
// drags it; the view model hears of the move only on release.
void recordColorSamplerDrag(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    const ImageEditorViewState& state = view.state();
    // Once either latch is set, the press isn't classified again. A plain press on bare canvas
    // sets neither, and its start location is tested again with each sample.
    if (!state.colorSamplerDrag && !state.isColorSamplerRemovalGestureActive) {
        const std::optional<QUuid> hit = colorSamplerUnderPointer(view, sample.value.startLocation, sample.viewSize);
        if (sample.liveFlags.testFlag(Qt::AltModifier)) {
            // The removal is latched even when no marker was hit, so an Alt-press on bare canvas
            // doesn't pin a new sampler at release.
            view.updateState([&](ImageEditorViewState& s) {
                s.isColorSamplerRemovalGestureActive = true;
                s.pendingColorSamplerRemovalID = hit;
            });
        } else if (hit) {
            for (const ImageEditorColorSamplerPoint& point : view.viewModel().colors.colorSamplerPoints.get()) {
                if (point.id == *hit)
                    view.updateState([&](ImageEditorViewState& s) {
                        s.colorSamplerDrag = ImageEditorColorSamplerDrag{point.id, point.point};
                    });
            }
        }
    }
    // Off the canvas the preview stays at its last place, and that is the point commitColorSampler
    // drops the marker on.
    if (view.state().colorSamplerDrag && sample.point)
        view.updateState([&](ImageEditorViewState& s) { s.colorSamplerDrag->previewPoint = *sample.point; });
}

// The tools differ mainly in how they treat positions off the canvas: point skips them,
// clampedPoint holds them at the edge and unclampedPoint lets them run outside.
void dispatch(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    const ImageEditorViewState& state = view.state();
    switch (sample.tool) {
    case Tool::move:
        moveToolDragChanged(view, sample);
        return;
    case Tool::marquee:
        // A marquee can begin only on the canvas, but afterwards its end is clamped, so it can be
        // pulled right up to the edge.
        if (!state.dragStart && sample.point)
            view.beginMarqueeDrag(sample.liveFlags, *sample.point);
        if (view.state().dragStart)
            view.updateState([&](ImageEditorViewState& s) { s.dragEnd = sample.clampedPoint; });
        return;
    case Tool::lasso:
        // Only the first lasso point has to lie on the canvas. Later ones are clamped, so the
        // outline follows the border instead of breaking off.
        if (!state.dragPoints.empty())
            view.updateState([&](ImageEditorViewState& s) { s.dragPoints.push_back(sample.clampedPoint); });
        else if (sample.point)
            view.updateState([&](ImageEditorViewState& s) { s.dragPoints.push_back(*sample.point); });
        return;
    case Tool::quickSelection:
        if (sample.point)
            view.updateState([&](ImageEditorViewState& s) { s.dragPoints.push_back(*sample.point); });
        return;
    case Tool::crop:
    case Tool::rectangle:
    case Tool::ellipse:
        recordDragRect(view, sample);
        return;
    case Tool::text:
        // The start is where the press began. A press off the canvas never gets one, and dragEnd
        // then stays unset as well.
        view.updateState([&](ImageEditorViewState& s) {
            if (!s.dragStart)
                s.dragStart = sample.startPoint;
            if (s.dragStart)
                s.dragEnd = sample.clampedPoint;
        });
        return;
    case Tool::gradient:
        // The end is left unclamped, so a gradient may finish outside the canvas.
        view.updateState([&](ImageEditorViewState& s) {
            if (!s.dragStart)
                s.dragStart = sample.startPoint;
            if (s.dragStart)
                s.dragEnd = sample.unclampedPoint;
        });
        // Replaces the plain pointer location set by handleCanvasDragChanged with the point Shift
        // holds the gradient to.
        if (view.state().dragStart)
            updatePointerLocation(view.viewModel(), shiftConstrainedDragPoint(view.state(), sample.unclampedPoint));
        return;
    case Tool::brush:
    case Tool::pencil:
    case Tool::historyBrush:
    case Tool::eraser:
    case Tool::sponge:
        recordStrokeSample(view, sample, false);
        return;
    case Tool::cloneStamp:
    case Tool::blur:
    case Tool::sharpen:
    case Tool::smudge:
    case Tool::healingBrush:
    case Tool::dodge:
    case Tool::burn:
        recordStrokeSample(view, sample, true);
        return;
    case Tool::patchTool:
        // Either choice leaves a mark that closes this branch for later samples: dragStart for a
        // move, a first point in dragPoints for a drawing. While isPatchGestureBlocked is set,
        // neither can start.
        if (!state.dragStart && state.dragPoints.empty() && !state.isPatchGestureBlocked) {
            // A drag that starts inside the selection moves the patch;
            // anywhere else it draws the patch selection.
            if (sample.startPoint && isPointInPatchSelection(view.viewModel(), sample.startPoint)) {
                view.updateState([&](ImageEditorViewState& s) { s.dragStart = sample.startPoint; });
                view.updatePatchDrag(sample.liveFlags, false, sample.clampedPoint);
            } else {
                view.updateState([&](ImageEditorViewState& s) {
                    s.isDrawingPatchSelection = true;
                    s.dragPoints = {sample.clampedPoint};
                });
            }
        } else if (state.isDrawingPatchSelection) {
            view.updateState([&](ImageEditorViewState& s) { s.dragPoints.push_back(sample.clampedPoint); });
        } else if (state.dragStart) {
            view.updatePatchDrag(sample.liveFlags, false, sample.clampedPoint);
        }
        return;
    case Tool::colorSampler:
        recordColorSamplerDrag(view, sample);
        return;
    case Tool::pen:
        penDragChanged(view, sample);
        return;
    case Tool::pathSelection:
        pathSelectionDragChanged(view, sample);
        return;
    case Tool::directSelection:
        directSelectionDragChanged(view, sample);
        return;
    default:
        // The wand, red eye, bucket, eyedropper, sampler and zoom act on
        // release; the hand pans above.
        return;
    }
}

} // namespace

// Receives the press as well as the moves. While an anchor drag is cancelled or a selected object
// is being moved, samples are ignored altogether.
void ImageEditorView::handleCanvasDragChanged(const ImageEditorCanvasDragValue& value, QSizeF viewSize)
{
    if (state().isPathAnchorDragCancelled || state().isSelectedObjectMoveGestureActive)
        return;
    const ImageEditorCanvasDragSample sample = makeCanvasDragSample(*this, value, viewSize);
    // A pan returns before the drag is marked active and before the pointer location is updated.
    if (takesPan(*this, sample))
        return;
    viewModel().canvasPointerCaptureState->isCanvasDragActive = true;
    updatePointerLocation(viewModel(), sample.point);
    if (takesCropHandleDrag(*this, sample) || takesEyedropperDrag(*this, sample))
        return;
    dispatch(*this, sample);
}

} // namespace nilt
