/*
 * Handles the drags of three path tools: the pen, path selection and direct selection. The change
 * handlers work out what the press hit, latch the answer in the view state and update the edit as
 * samples arrive; the end handlers read those flags to decide what to commit. The end handlers do
 * not reset the flags, so they have to be cleared before the next press. For the pen, a press is
 * tried as an anchor conversion, a path continuation, an anchor move and finally a new point, and
 * Pen::isPenClick separates clicks from drags throughout.
 */
#include "editor/ImageEditorViewModel.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "input/ImageEditorPenDragActions.h"
#include "layers/ImageEditorLayerMove.h"
#include "ui/input/canvas/ImageEditorCanvasDragTools.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPathSelection.h"
#include "vector/ImageEditorPenPathContinuation.h"
#include "vector/ImageEditorPenPaths.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {

namespace Pen = ImageEditorPenDragActions;

namespace {

// Read from the live flags, so pressing or letting go of Alt during a drag takes effect with the
// next sample.
bool keepsSmooth(const ImageEditorCanvasDragSample& sample) { return !sample.liveFlags.testFlag(Qt::AltModifier); }

// Depends on the drag length as well as the keys, so the answer can change during a drag and is
// asked for again with each sample.
bool constrains(const ImageEditorCanvasDragSample& sample)
{
    return Pen::constrainsPathAnchorDrag(sample.liveFlags, sample.dragLength);
}

// One sample of an anchor drag under way: moving away from an anchor a click
// would delete makes the gesture a move; a blocked anchor stays put.
void continueAnchorDrag(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    // The change goes one way. A drag that leaves the anchor and comes back to it stays
    // selectionOnly, although its length may count as a click again.
    if (view.state().penAnchorDeletionGestureState == ImageEditorPenAnchorDeletionState::available
        && !Pen::isPenClick(sample.dragLength))
        view.updateState([](ImageEditorViewState& s) {
            s.penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::selectionOnly;
        });
    if (view.state().penAnchorDeletionGestureState != ImageEditorPenAnchorDeletionState::blocked)
        updatePathAnchorMove(view.viewModel(), sample.point, constrains(sample), keepsSmooth(sample));
    view.refreshCanvasCursor();
}

} // namespace

void penDragChanged(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const ImageEditorViewState& state = view.state();
    // Once latched, a conversion keeps the drag until the release. The unclamped point is used so
    // that the drag can reach beyond the canvas edge.
    if (state.isPenAnchorConversionGestureActive) {
        if (const auto& action = state.penAnchorConversionAction) {
            // Built before the update, because action refers to the very state field the update
            // replaces.
            const auto rebuilt =
                Pen::makePenAnchorConversionAction(action->anchorPoint, sample.unclampedPoint, sample.dragLength);
            view.updateState([&](ImageEditorViewState& s) { s.penAnchorConversionAction = rebuilt; });
        }
        view.refreshCanvasCursor();
        return;
    }
    // Keeps the rest of a cancelled drag from starting a new gesture out of the same press.
    if (state.isPathAnchorDragCancelled)
        return;
    // True while the press has not been taken and began on the canvas. Once a pending creation
    // action is stored at the end of this function, later samples can no longer turn the press
    // into an anchor move or a conversion.
    const bool fresh = !state.pendingPenCreationAction && !state.isMovingPathAnchor && sample.startPoint;
    if (fresh && sample.liveFlags.testFlag(Qt::AltModifier)) {
        if (const auto target = penAnchorConversionTarget(viewModel, *sample.startPoint)) {
            view.updateState([&](ImageEditorViewState& s) {
                s.isPenAnchorConversionGestureActive = true;
                s.penAnchorConversionTarget = target;
                // A blocked target claims the gesture too, so an Alt press on it does not fall
                // through and place a new point.
                s.isPenAnchorConversionGestureBlocked = target->isBlocked;
                s.penAnchorConversionAction =
                    Pen::makePenAnchorConversionAction(target->anchorPoint, sample.unclampedPoint, sample.dragLength);
            });
            view.refreshCanvasCursor();
            return;
        }
    }
    if (state.isMovingPathAnchor) {
        continueAnchorDrag(view, sample);
        return;
    }
    // A press on an open end of a path: a click continues the path from
    // there (at the release), a drag moves that end.
    if (fresh && viewModel.readouts.pendingPenPathAnchors.get().empty()) {
        // While the drag is no longer than a click, nothing marks the press as taken, so this is
        // asked again with each sample. The sample that passes the click length is the one that
        // begins the move.
        const ImageEditorPenPathContinuationState continuation = penPathContinuationState(viewModel, sample.startPoint);
        if (continuation != ImageEditorPenPathContinuationState::none) {
            view.updateState([&](ImageEditorViewState& s) { s.penPathContinuationGestureState = continuation; });
            if (continuation == ImageEditorPenPathContinuationState::available && !Pen::isPenClick(sample.dragLength)
                && selectPenContinuationAnchorAndBeginMove(viewModel, sample.startPoint, constrains(sample),
                                                           keepsSmooth(sample))) {
                view.updateState([](ImageEditorViewState& s) {
                    s.isMovingPathAnchor = true;
                    s.penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::selectionOnly;
                    // penDragEnded looks at the continuation before the anchor move. Left in
                    // place, it would make the release return there and the move would not be
                    // ended.
                    s.penPathContinuationGestureState = ImageEditorPenPathContinuationState::none;
                });
                // Brings the anchor to the pointer at once, making up for the distance spent while
                // the press could still be a click.
                updatePathAnchorMove(viewModel, sample.point, constrains(sample), keepsSmooth(sample));
            }
            view.refreshCanvasCursor();
            return;
        }
    }
    if (fresh && viewModel.readouts.pendingPenPathAnchors.get().empty()
        && beginPathAnchorMove(viewModel, sample.startPoint, constrains(sample), keepsSmooth(sample))) {
        auto deletion = penAnchorDeletionState(viewModel, sample.startPoint);
        // The same step down as in continueAnchorDrag, for a drag whose first sample is already
        // longer than a click.
        if (deletion == ImageEditorPenAnchorDeletionState::available && !Pen::isPenClick(sample.dragLength))
            deletion = ImageEditorPenAnchorDeletionState::selectionOnly;
        view.updateState([&](ImageEditorViewState& s) {
            s.isMovingPathAnchor = true;
            s.penAnchorDeletionGestureState = deletion;
        });
        if (deletion != ImageEditorPenAnchorDeletionState::blocked)
            updatePathAnchorMove(viewModel, sample.point, constrains(sample), keepsSmooth(sample));
        view.refreshCanvasCursor();
        return;
    }
    // Rebuilt with each sample so that the pending point follows the drag. The path itself changes
    // only when penDragEnded adds the point.
    const auto action = Pen::makePendingPenCreationAction(sample.startPoint, sample.point, sample.dragLength);
    view.updateState([&](ImageEditorViewState& s) { s.pendingPenCreationAction = action; });
}

// Checks the latched gestures in a fixed order and returns after the first that applies, so one
// release commits at most one edit.
void penDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const ImageEditorViewState& state = view.state();
    if (state.isPenAnchorConversionGestureActive) {
        if (!state.isPathAnchorDragCancelled && state.penAnchorConversionTarget && state.penAnchorConversionAction) {
            // Left empty, this tells convertPenAnchor that the press was a click. Otherwise it is
            // the offset from the anchor to the pointer: an anchor at (40, 40) released at (55,
            // 30) gives 15 by -10.
            std::optional<QSizeF> drag;
            if (!Pen::isPenClick(sample.dragLength)) {
                const QPointF d = sample.unclampedPoint - state.penAnchorConversionAction->anchorPoint;
                drag = QSizeF(d.x(), d.y());
            }
            convertPenAnchor(viewModel, *state.penAnchorConversionTarget, drag);
        }
        return;
    }
    // Returns for a blocked end or a longer drag as well, so that no new point is placed on top of
    // the path's end.
    if (state.penPathContinuationGestureState != ImageEditorPenPathContinuationState::none) {
        if (!state.isPathAnchorDragCancelled
            && state.penPathContinuationGestureState == ImageEditorPenPathContinuationState::available
            && Pen::isPenClick(sample.dragLength))
            beginPenPathContinuation(viewModel, sample.startPoint);
        return;
    }
    if (state.isMovingPathAnchor) {
        if (!state.isPathAnchorDragCancelled)
            endPathAnchorMove(viewModel, state.penAnchorDeletionGestureState, Pen::isPenClick(sample.dragLength));
        return;
    }
    if (state.isPathAnchorDragCancelled)
        return;
    // A click on a path's segment adds an anchor there rather than a new point.
    if (sample.startPoint && Pen::isPenClick(sample.dragLength) && !viewModel.hasPendingPenPathHistory()
        && insertPathAnchorOnSegment(viewModel, *sample.startPoint))
        return;
    const Qt::KeyboardModifiers four = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Control has to be the only one of the four held: Control with Shift goes on to add a point.
    // Modifiers outside the mask, such as the keypad's, do not count.
    if (viewModel.hasPendingPenPathHistory() && (sample.liveFlags & four) == Qt::ControlModifier) {
        finishPenPath(viewModel, false);
        return;
    }
    std::optional<ImageEditorPendingPenGestureAction> action = state.pendingPenCreationAction;
    // Covers a release that no change sample came before, or whose samples stored no action.
    if (!action)
        action = Pen::makePendingPenCreationAction(sample.startPoint, sample.point, sample.dragLength);
    if (!action)
        return;
    addPenPoint(viewModel, action->anchorPoint, action->symmetricControlDrag,
                state.canvasModifierFlags.testFlag(Qt::ShiftModifier));
}

void pathSelectionDragChanged(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    if (!view.state().isPathSelectionGestureResolved) {
        // Set before the press is tested, so the first sample decides for the whole drag. A press
        // that missed does not pick up a path later on.
        view.updateState([](ImageEditorViewState& s) { s.isPathSelectionGestureResolved = true; });
        if (sample.startPoint) {
            const std::optional<ImageEditorPathSelectionTarget> target =
                pathSelectionTarget(viewModel, *sample.startPoint);
            // The order matters: the click selects first, and only then is the selection checked,
            // so a click that leaves the layer unselected does not start a move. beginLayerMove
            // comes last because it opens the move.
            if (target && !target->isBlocked
                && selectPathAtPoint(viewModel, sample.liveFlags.testFlag(Qt::ShiftModifier), *sample.startPoint)
                && viewModel.document.get().selectedLayerIDs.contains(target->layerID) && beginLayerMove(viewModel)) {
                view.updateState([](ImageEditorViewState& s) {
                    s.lastMoveTranslation = QSizeF(0, 0);
                    s.objectMoveAxisLock.reset();
                    s.isObjectMoveGestureActive = true;
                });
            }
        }
    }
    // Runs for the resolving sample too, so the first step already covers the distance since the
    // press.
    if (view.state().isObjectMoveGestureActive)
        view.applyObjectMoveDrag(sample.translation(), sample.viewSize, sample.liveFlags);
}

void pathSelectionDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    if (!view.state().isObjectMoveGestureActive)
        return;
    view.applyObjectMoveDrag(sample.translation(), sample.viewSize, sample.liveFlags);
    finishLayerMove(view.viewModel());
}

// The first sample only resolves the press and returns. Nothing is lost by that, since
// continueAnchorDrag is given the pointer's position and not a step, and the second sample catches
// up.
void directSelectionDragChanged(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    if (!view.state().isDirectPathGestureResolved) {
        view.updateState([](ImageEditorViewState& s) { s.isDirectPathGestureResolved = true; });
        if (!sample.startPoint || view.state().isPathAnchorDragCancelled)
            return;
        switch (directPathAnchorState(viewModel, *sample.startPoint)) {
        case ImageEditorDirectPathAnchorState::available: {
            const bool began =
                beginDirectPathAnchorMove(viewModel, *sample.startPoint, constrains(sample), keepsSmooth(sample));
            // When the move could not begin this stays false, and the rest of the drag is ignored.
            view.updateState([began](ImageEditorViewState& s) { s.isMovingPathAnchor = began; });
            break;
        }
        // Selects the subpath without latching a move, so dragging on does not shift it.
        case ImageEditorDirectPathAnchorState::occluded:
            selectOccludedSubpath(viewModel, *sample.startPoint);
            break;
        case ImageEditorDirectPathAnchorState::none:
        case ImageEditorDirectPathAnchorState::blocked:
            break;
        }
        return;
    }
    if (view.state().isMovingPathAnchor && !view.state().isPathAnchorDragCancelled)
        continueAnchorDrag(view, sample);
}

// Does not use the release sample: the anchor keeps the place the last change sample gave it.
void directSelectionDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample&)
{
    if (view.state().isMovingPathAnchor && !view.state().isPathAnchorDragCancelled)
        finishPathAnchorMove(view.viewModel());
}

} // namespace nilt
