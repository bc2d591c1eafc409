/*
 * Turns Move tool drag samples into one gesture: a canvas pan, a pixel selection move, a slice or
 * hotspot drag, a duplicate move, a layer pick, a box selection or a layer move.
 * moveToolDragChanged chooses the gesture while the drag is young and latches it in the view
 * state, so later samples go back to the same branch; the order of its checks is the priority
 * between gestures. Translations are totals since the press, not steps. At the release, one
 * function lands the moves, one lands the box and one clears the shared drag state.
 */
#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "editor/selection/ImageEditorPixelSelectionMove.h"
#include "layers/ImageEditorLayerMove.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "pointer/ImageEditorMoveToolPicking.h"
#include "pointer/ImageEditorObjectBoxSelection.h"
#include "pointer/ImageEditorObjectBoxSelectionPolicy.h"
#include "pointer/ImageEditorObjectDragEventPolicy.h"
#include "selection/ImageEditorPixelSelectionMoves.h"
#include "ui/input/canvas/ImageEditorCanvasDragTools.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {
namespace {

using ImageEditorObjectDragEventPolicy::CloneDragDecision;
using ImageEditorObjectDragEventPolicy::CommandPickMode;

// The view translation in canvas pixels, per axis.
void updatePixelSelectionMoveDrag(ImageEditorView& view, Qt::KeyboardModifiers flags, QSizeF translation,
                                  QSizeF viewSize)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const QRectF rect = displayedCanvasRect(viewModel, viewSize);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // Scales view points to canvas pixels: with a canvas 1000 pixels wide shown 500 points wide, a
    // drag of 10 points is 20 pixels. An empty displayed rect gives no movement instead of a
    // division by zero.
    const QSizeF delta = rect.width() > 0 && rect.height() > 0
                             ? QSizeF(translation.width() * canvasSize.width() / rect.width(),
                                      translation.height() * canvasSize.height() / rect.height())
                             : QSizeF(0, 0);
    updatePixelSelectionMove(viewModel, flags, delta);
}

// Sets up the state applyObjectMoveDrag works from. The last translation has to start at zero so
// that the first step covers the whole distance since the press, including what was travelled
// before the move was recognised. An axis left from an earlier drag would steer this one.
void latchObjectMove(ImageEditorView& view)
{
    view.updateState([](ImageEditorViewState& state) {
        state.lastMoveTranslation = QSizeF(0, 0);
        state.objectMoveAxisLock.reset();
        state.isObjectMoveGestureActive = true;
    });
}

} // namespace

void moveToolDragChanged(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const ImageEditorViewState& state = view.state();
    const QSizeF translation = sample.translation();
    const Qt::KeyboardModifiers flags = sample.liveFlags;

    // Pressed off the canvas, the drag pans it until the release, which ends
    // the pan alone: a move or a box selection begun once the canvas brought
    // the press's point under it would outlive the drag.
    if (state.isCanvasPanGestureActive) {
        panCanvasByDragTranslation(view, translation);
        return;
    }
    if (state.isPixelSelectionMoveGestureActive) {
        updatePixelSelectionMoveDrag(view, flags, translation, sample.viewSize);
        return;
    }
    // The box only follows the pointer here; what it selects is worked out in
    // moveToolBoxSelectionEnded. The translation is kept beside the clamped point because the
    // release tests the drag threshold against it.
    if (state.objectSelectionBoxDrag) {
        view.updateState([&](ImageEditorViewState& s) {
            s.objectSelectionBoxDrag->endCanvasPoint = sample.clampedPoint;
            s.objectSelectionBoxDrag->viewTranslation = translation;
        });
        return;
    }
    const CloneDragDecision decision =
        ImageEditorObjectDragEventPolicy::cloneDragDecision(flags, sample.value.startLocation, sample.value.location);
    const Qt::KeyboardModifiers anyModifier =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // beginPixelSelectionMove stands last because it starts the move: it may run only once the
    // modifiers and the start point have been accepted.
    if (decision == CloneDragDecision::unavailable && !(flags & anyModifier) && sample.startPoint
        && beginPixelSelectionMove(viewModel, *sample.startPoint)) {
        view.updateState([](ImageEditorViewState& s) { s.isPixelSelectionMoveGestureActive = true; });
        updatePixelSelectionMoveDrag(view, flags, translation, sample.viewSize);
        return;
    }
    // A slice or hotspot under the start moves on its own, one history
    // entry at the release.
    if (!state.isDeliveryObjectMoveGestureActive && !state.isCanvasSelectionGestureActive
        && !state.isObjectMoveGestureActive && sample.startPoint && view.beginDeliveryObjectDrag(*sample.startPoint))
        view.updateState([](ImageEditorViewState& s) { s.isDeliveryObjectMoveGestureActive = true; });
    // Read again from the view, since the lines above may just have set the flag. The first sample
    // then moves the slice or hotspot in the same call.
    if (view.state().isDeliveryObjectMoveGestureActive) {
        view.updateDeliveryObjectDrag(translation, sample.viewSize);
        return;
    }
    // A duplicate drag stays in this branch whatever keys are held by now. If the duplicate could
    // not begin, the object move flag is unset and the rest of the drag does nothing.
    if (state.isCanvasCloneGestureActive) {
        if (state.isObjectMoveGestureActive)
            view.applyObjectMoveDrag(translation, sample.viewSize, flags);
        return;
    }
    const bool picking = isMoveToolPickingEnabled(viewModel);
    // With picking off this is false, so empty canvas turns a duplicate drag away only while
    // objects can be picked.
    const bool startIsEmpty =
        picking && sample.startPoint && canvasContentHit(viewModel, *sample.startPoint) == NiltCanvasContentHit::none;
    if (decision != CloneDragDecision::unavailable && !startIsEmpty && !state.isCanvasSelectionGestureActive
        && !state.isObjectMoveGestureActive) {
        // A pending duplicate waits for the pointer to go 3 points.
        if (decision != CloneDragDecision::activate || !sample.startPoint
            || !prepareDuplicateMoveAtPoint(viewModel, *sample.startPoint))
            return;
        // Latched before the duplicate is begun, so that a failed begin still claims the drag and
        // no later sample starts a different gesture from the same press.
        view.updateState([](ImageEditorViewState& s) { s.isCanvasCloneGestureActive = true; });
        if (!beginDuplicateLayerMove(viewModel))
            return;
        latchObjectMove(view);
        view.applyObjectMoveDrag(translation, sample.viewSize, flags);
        return;
    }

    // A pick by modifier happens once. The flag it sets makes the following samples return below,
    // so the picked layer is not dragged along.
    const CommandPickMode pick = ImageEditorObjectDragEventPolicy::commandPickMode(flags);
    if (pick != CommandPickMode::none && !state.isCanvasSelectionGestureActive && !state.isObjectMoveGestureActive
        && sample.startPoint && autoSelectLayerAtPoint(viewModel, pick == CommandPickMode::extend, *sample.startPoint))
        view.updateState([](ImageEditorViewState& s) { s.isCanvasSelectionGestureActive = true; });
    if (view.state().isCanvasSelectionGestureActive)
        return;
    // Shift on an object changes the selection and ends the gesture's work there. When
    // clickSelectObject returns false, the drag goes on and can still become a box selection or a
    // move.
    if (picking && flags.testFlag(Qt::ShiftModifier) && !state.isObjectMoveGestureActive && sample.startPoint
        && clickSelectObject(viewModel, true, *sample.startPoint)) {
        view.updateState([](ImageEditorViewState& s) { s.isCanvasSelectionGestureActive = true; });
        return;
    }

    if (!view.state().isObjectMoveGestureActive) {
        if (!sample.startPoint) {
            view.updateState([](ImageEditorViewState& s) { s.isCanvasPanGestureActive = true; });
            panCanvasByDragTranslation(view, translation);
            return;
        }
        // Mode, scope and inclusion are fixed as the box begins. Later samples change only its end
        // point and translation, so keys pressed or let go during the drag do not alter what the
        // box will do.
        if (picking && canvasContentHit(viewModel, *sample.startPoint) == NiltCanvasContentHit::none) {
            view.updateState([&](ImageEditorViewState& s) {
                s.objectSelectionBoxDrag = ImageEditorObjectSelectionBoxDrag{
                    .startCanvasPoint = *sample.startPoint,
                    .endCanvasPoint = sample.clampedPoint,
                    .viewTranslation = translation,
                    .mode = ImageEditorObjectBoxSelectionPolicy::mode(flags),
                    .scope = ImageEditorObjectBoxSelectionPolicy::scope(
                        viewModel.workspace.selectedLeftSidebarTab.get(), flags),
                    .inclusion = viewModel.tool.moveToolBoxSelectionInclusion.get(),
                };
            });
            return;
        }
        // Nothing is latched when either call fails, so the next sample tries again.
        if (!prepareObjectMoveSelection(viewModel, *sample.startPoint) || !beginLayerMove(viewModel))
            return;
        latchObjectMove(view);
    }
    view.applyObjectMoveDrag(translation, sample.viewSize, flags);
}

// Applies the release sample before landing the move, so the final position counts even if no
// change sample reported it. The box selection and the object move flags are left to the two
// functions below.
void moveToolDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    if (view.state().isPixelSelectionMoveGestureActive) {
        updatePixelSelectionMoveDrag(view, sample.liveFlags, sample.translation(), sample.viewSize);
        commitPixelSelectionMove(viewModel);
        view.updateState([](ImageEditorViewState& s) { s.isPixelSelectionMoveGestureActive = false; });
    } else if (view.state().isObjectMoveGestureActive) {
        view.applyObjectMoveDrag(sample.translation(), sample.viewSize, sample.liveFlags);
        releaseLayerMove(viewModel);
    } else if (view.state().isDeliveryObjectMoveGestureActive) {
        view.updateDeliveryObjectDrag(sample.translation(), sample.viewSize);
        view.finishDeliveryObjectDrag();
        view.updateState([](ImageEditorViewState& s) { s.isDeliveryObjectMoveGestureActive = false; });
    }
}

// A box that passed the threshold selects what it covers. A shorter one acts like a click on empty
// canvas: in replace mode it clears the selection, in other modes it leaves the selection alone.
void moveToolBoxSelectionEnded(ImageEditorView& view)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const std::optional<ImageEditorObjectSelectionBoxDrag> box = view.state().objectSelectionBoxDrag;
    if (!box)
        return;
    const std::optional<QRectF> rect =
        ImageEditorObjectBoxSelectionPolicy::selectionRect(box->startCanvasPoint, box->endCanvasPoint);
    if (ImageEditorObjectBoxSelectionPolicy::hasReachedDragThreshold(box->viewTranslation) && rect)
        commitObjectBoxSelection(viewModel, box->mode, box->scope, box->inclusion, *rect);
    else if (box->mode == ImageEditorObjectBoxSelectionMode::replace)
        clearLayerSelection(viewModel);
    view.updateState([](ImageEditorViewState& s) {
        s.objectSelectionBoxDrag.reset();
        s.lastMoveTranslation = QSizeF(0, 0);
        s.objectMoveAxisLock.reset();
    });
}

// Has to run after moveToolDragEnded, which reads the object move flag cleared here to know that a
// layer move must be released. The pixel selection and slice flags are not touched, since that
// function clears them itself.
void moveToolCanvasSelectionEnded(ImageEditorView& view)
{
    view.updateState([](ImageEditorViewState& s) {
        s.isCanvasSelectionGestureActive = false;
        s.dragPoints.clear();
        s.brushStrokeSamples.clear();
        s.dragStart.reset();
        s.dragEnd.reset();
        s.lastPanTranslation = QSizeF(0, 0);
        s.lastMoveTranslation = QSizeF(0, 0);
        s.objectMoveAxisLock.reset();
        s.isObjectMoveGestureActive = false;
        // Left set, this flag would send the next drag straight into the duplicate branch, where
        // it would return without starting anything.
        s.isCanvasCloneGestureActive = false;
        s.isSelectedObjectMoveGestureActive = false;
    });
}

} // namespace nilt
