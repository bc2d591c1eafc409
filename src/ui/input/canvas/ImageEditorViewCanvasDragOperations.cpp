// The canvas drag operations the drag handlers and the capture callbacks
// share: Shift constraint, marquee, airbrush, object move, patch preview and
// the crop and selection hit tests.
#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCanvasDragOperations.h"
#include "input/ImageEditorCanvasGestureResets.h"
#include "input/ImageEditorShiftConstrainedDrag.h"
#include "layers/ImageEditorLayerMove.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/MonotonicClock.h"
#include "selection/ImageEditorPatchTool.h"
#include "selection/ImageEditorMarqueeSelection.h"
#include "selection/ImageEditorSelectionModifyCommands.h"
#include "selection/ImageEditorSelectionDragConstraints.h"
#include "ui/workspace/ImageEditorView.h"

#include <QGuiApplication>

namespace nilt {

namespace Ops = ImageEditorCanvasDragOperations;

// The namespace has to be spelled out, since the bare name would find this member function and not
// the free one.
QPointF ImageEditorView::shiftConstrainedDragPoint(QPointF point) const
{
    return nilt::shiftConstrainedDragPoint(state_, point);
}

// Only the first call of a drag counts; with dragStart set, later calls return. The intent is
// therefore fixed by the selection and the keys at that moment, and crossing the selection's edge
// later does not change it.
void ImageEditorView::beginMarqueeDrag(Qt::KeyboardModifiers flags, QPointF point)
{
    if (state_.dragStart)
        return;
    const bool inside = isPointInsideSelection(point);
    const ImageEditorMarqueeDragIntent intent =
        Ops::marqueeDragIntent(inside, viewModel_->selectionSettings.selectionMode.get(), flags);
    updateState([&](ImageEditorViewState& state) {
        state.dragStart = point;
        state.dragEnd = point;
        state.marqueeDragIntent = intent;
    });
}

void ImageEditorView::finishMarqueeDrag(Qt::KeyboardModifiers flags, QPointF point)
{
    // Copied out because the update below clears the fields. Clearing comes before any command
    // runs, so each way out of this function leaves no marquee behind.
    const std::optional<QPointF> start = state_.dragStart;
    const std::optional<ImageEditorMarqueeDragIntent> intent = state_.marqueeDragIntent;
    updateState([](ImageEditorViewState& state) {
        state.dragStart.reset();
        state.dragEnd.reset();
        state.marqueeDragIntent.reset();
    });
    if (!start)
        return;
    if (intent == ImageEditorMarqueeDragIntent::moveExistingSelection) {
        // The same delta the outline showed while dragging.
        const QSizeF delta = ImageEditorMarqueeMoveConstraint::constrainedDelta(flags, *start, point,
                                                                                viewModel_->document.get().canvasSize);
        moveSelectionByDrag(*viewModel_, delta.width(), delta.height());
        return;
    }
    // A new marquee takes its mode from the keys held at the release, unlike the intent, which was
    // settled at the start.
    const ImageEditorSelectionMode mode =
        selectionModeFromModifierFlags(flags, viewModel_->selectionSettings.selectionMode.get());
    createMarqueeSelection(*viewModel_, flags.testFlag(Qt::AltModifier), flags.testFlag(Qt::ShiftModifier), mode,
                           *start, point);
}

void ImageEditorView::advancePaintAirbrushStroke(std::optional<double> pressure, QPointF point)
{
    if (!viewModel_->brush.paintAirbrushEnabled.get()) {
        // Compared with an empty stroke first, so that painting with the airbrush off does not
        // cause a state update for each sample.
        if (state_.paintAirbrushStroke != ImageEditorToneAirbrushStroke{})
            updateState([](ImageEditorViewState& state) { state.paintAirbrushStroke.reset(); });
        return;
    }
    const double now = MonotonicClock::seconds();
    updateState([&](ImageEditorViewState& state) {
        if (state.paintAirbrushStroke.isActive())
            state.paintAirbrushStroke.advance(pressure, point, now);
        else
            state.paintAirbrushStroke.begin(pressure, point, now);
    });
}

// Returns the airbrush pulses for the release to commit. With the airbrush off, no stroke active
// or no point to end at, it returns none and still clears the stroke.
std::vector<ImageEditorBrushStrokeSample> ImageEditorView::finishPaintAirbrushStroke(std::optional<QPointF> point)
{
    // A reference into the state, so it is read only before the updates below. The end point falls
    // back to the stroke's last point when the release gave none.
    const ImageEditorToneAirbrushStroke& stroke = state_.paintAirbrushStroke;
    const std::optional<QPointF> end = point ? point : stroke.currentPoint;
    if (!viewModel_->brush.paintAirbrushEnabled.get() || !stroke.isActive() || !end) {
        updateState([](ImageEditorViewState& state) { state.paintAirbrushStroke.reset(); });
        return {};
    }
    const double now = MonotonicClock::seconds();
    return updateState([&](ImageEditorViewState& state) {
        return state.paintAirbrushStroke.finish(state.paintAirbrushStroke.currentPressure, *end, now);
    });
}

// The translation is the total since the press, so lastMoveTranslation is needed to turn it into a
// step. Applied as they come, totals of 10 and then 14 points would move the layers by 24 and not
// 14.
void ImageEditorView::applyObjectMoveDrag(QSizeF translation, QSizeF viewSize,
                                          std::optional<Qt::KeyboardModifiers> flags)
{
    const QRectF canvasRect = displayedCanvasRect(*viewModel_, viewSize);
    // The keyboard's answer counts only when the caller passed no flags, though value_or evaluates
    // the query either way.
    const bool shift = flags.value_or(QGuiApplication::queryKeyboardModifiers()).testFlag(Qt::ShiftModifier);
    const std::optional<ImageEditorObjectDragAxis> axis =
        Ops::objectDragAxisLock(state_.objectMoveAxisLock, shift, translation);
    const QSizeF step = Ops::objectDragConstrainedStep(axis, translation, state_.lastMoveTranslation);
    const std::optional<QSizeF> delta = Ops::canvasDelta(step, canvasRect, viewModel_->document.get().canvasSize);
    // Without a usable delta nothing is recorded, so the distance stays owed and the next sample
    // that can be mapped makes up for it.
    if (!delta)
        return;
    updateState([&](ImageEditorViewState& state) { state.objectMoveAxisLock = axis; });
    moveSelectedLayersBy(*viewModel_, true, axis, *delta);
    updateState([&](ImageEditorViewState& state) { state.lastMoveTranslation = translation; });
}

void ImageEditorView::clearColorSamplerDrag()
{
    updateState([](ImageEditorViewState& state) { ImageEditorCanvasGestureResets::clearColorSamplerDrag(state); });
}

void ImageEditorView::updatePatchDrag(Qt::KeyboardModifiers flags, bool force, QPointF point)
{
    const std::optional<QPointF> start = state_.dragStart;
    if (!start)
        return;
    // The axis chosen earlier goes back in, so the constraint can take it into account. The raw
    // point is stored beside the constrained end, because refreshPatchPreview needs it to apply
    // the constraint afresh.
    const Ops::PatchDragConstraint constraint =
        Ops::patchDragConstraint(*start, point, flags.testFlag(Qt::ShiftModifier), state_.patchDragConstraintAxis);
    updateState([&](ImageEditorViewState& state) {
        state.patchRawDragEnd = point;
        state.patchDragConstraintAxis = constraint.axis;
        state.dragEnd = constraint.end;
    });
    updatePointerLocation(*viewModel_, constraint.end);
    const double now = MonotonicClock::seconds();
    // The end point has been updated by now; only the preview image may be skipped, depending on
    // the time since the last one, on force and on whether there is an image yet.
    if (!Ops::shouldRecomputePatchPreview(state_.patchPreviewImage.has_value(), force, now,
                                          state_.lastPatchPreviewUpdateTime))
        return;
    std::optional<PlatformImage> preview = patchPreviewImage(*viewModel_, start, constraint.end);
    updateState([now, &preview](ImageEditorViewState& state) {
        // This time was taken before the preview was computed, so the computing itself counts
        // towards the wait for the next one.
        state.lastPatchPreviewUpdateTime = now;
        state.patchPreviewImage = std::move(preview);
    });
}

// Prefers the raw point. Starting from dragEnd would feed a constrained point back in, and letting
// go of Shift could not bring the patch back under the pointer.
void ImageEditorView::refreshPatchPreview()
{
    const std::optional<QPointF> point = state_.patchRawDragEnd ? state_.patchRawDragEnd : state_.dragEnd;
    if (point)
        updatePatchDrag(state_.canvasModifierFlags, true, *point);
}

double ImageEditorView::cropHandleHitTolerance(QSizeF viewSize) const
{
    return Ops::cropHandleHitTolerance(displayedCanvasRect(*viewModel_, viewSize),
                                       viewModel_->document.get().canvasSize);
}

// False when there is no selection, without asking for its shape.
bool ImageEditorView::isPointInsideSelection(QPointF point) const
{
    const ImageEditorDocument& document = viewModel_->document.get();
    return document.selection && document.selection->contains(point, document.canvasSize);
}

} // namespace nilt
