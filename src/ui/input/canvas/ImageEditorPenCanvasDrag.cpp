#include "editor/ImageEditorViewModel.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "input/ImageEditorPenDragActions.h"
#include "layers/ImageEditorLayerMove.h"
#include "ui/input/canvas/ImageEditorCanvasDragTools.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorPathSelection.h"
#include "vector/ImageEditorPenPaths.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {

namespace Pen = ImageEditorPenDragActions;

// NOTE: the anchor edits of finished paths (conversion, anchor moves and
// deletion, continuing an open path, inserting on a segment, direct
// selection) latch here once the view model answers the queries they start
// from; until then every pen press places anchors.
void penDragChanged(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    const ImageEditorViewState& state = view.state();
    if (state.isPenAnchorConversionGestureActive) {
        if (const auto& action = state.penAnchorConversionAction) {
            const auto rebuilt =
                Pen::makePenAnchorConversionAction(action->anchorPoint, sample.unclampedPoint, sample.dragLength);
            view.updateState([&](ImageEditorViewState& s) { s.penAnchorConversionAction = rebuilt; });
        }
        return;
    }
    if (state.isMovingPathAnchor || state.isPathAnchorDragCancelled)
        return;
    const auto action = Pen::makePendingPenCreationAction(sample.startPoint, sample.point, sample.dragLength);
    view.updateState([&](ImageEditorViewState& s) { s.pendingPenCreationAction = action; });
}

void penDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const ImageEditorViewState& state = view.state();
    if (state.isPenAnchorConversionGestureActive)
        return;
    if (state.isMovingPathAnchor) {
        if (!state.isPathAnchorDragCancelled)
            finishPathAnchorMove(viewModel);
        return;
    }
    if (state.isPathAnchorDragCancelled)
        return;
    const Qt::KeyboardModifiers four = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (viewModel.hasPendingPenPathHistory() && (sample.liveFlags & four) == Qt::ControlModifier) {
        finishPenPath(viewModel, false);
        return;
    }
    std::optional<ImageEditorPendingPenGestureAction> action = state.pendingPenCreationAction;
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
        view.updateState([](ImageEditorViewState& s) { s.isPathSelectionGestureResolved = true; });
        if (sample.startPoint) {
            const std::optional<ImageEditorPathSelectionTarget> target =
                pathSelectionTarget(viewModel, *sample.startPoint);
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

void directSelectionDragChanged(ImageEditorView& view, const ImageEditorCanvasDragSample&)
{
    if (!view.state().isDirectPathGestureResolved)
        view.updateState([](ImageEditorViewState& s) { s.isDirectPathGestureResolved = true; });
}

void directSelectionDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample&)
{
    if (view.state().isMovingPathAnchor && !view.state().isPathAnchorDragCancelled)
        finishPathAnchorMove(view.viewModel());
}

} // namespace nilt
