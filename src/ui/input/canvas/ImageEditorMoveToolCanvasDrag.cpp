#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorPixelSelectionMove.h"
#include "layers/ImageEditorLayerMove.h"
#include "pointer/ImageEditorMoveToolPicking.h"
#include "pointer/ImageEditorObjectBoxSelectionPolicy.h"
#include "pointer/ImageEditorObjectDragEventPolicy.h"
#include "ui/input/canvas/ImageEditorCanvasDragTools.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {
namespace {

using ImageEditorObjectDragEventPolicy::CloneDragDecision;
using ImageEditorObjectDragEventPolicy::CommandPickMode;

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

    if (state.objectSelectionBoxDrag) {
        view.updateState([&](ImageEditorViewState& s) {
            s.objectSelectionBoxDrag->endCanvasPoint = sample.clampedPoint;
            s.objectSelectionBoxDrag->viewTranslation = translation;
        });
        return;
    }
    const CloneDragDecision decision = ImageEditorObjectDragEventPolicy::cloneDragDecision(
        flags, sample.value.startLocation, sample.value.location);
    // NOTE: moves of selected pixels, slices and hotspots, and the Option
    // duplicate, start here once their view-model operations exist.
    if (state.isCanvasCloneGestureActive) {
        if (state.isObjectMoveGestureActive)
            applyObjectMoveDrag(view, translation, sample.viewSize, flags);
        return;
    }
    const bool picking = isMoveToolPickingEnabled(viewModel);
    const bool startIsEmpty =
        picking && sample.startPoint && canvasContentHit(viewModel, *sample.startPoint) == NiltCanvasContentHit::none;
    if (decision != CloneDragDecision::unavailable && !startIsEmpty && !state.isCanvasSelectionGestureActive
        && !state.isObjectMoveGestureActive)
        return;

    const CommandPickMode pick = ImageEditorObjectDragEventPolicy::commandPickMode(flags);
    if (pick != CommandPickMode::none && !state.isCanvasSelectionGestureActive && !state.isObjectMoveGestureActive
        && sample.startPoint
        && autoSelectLayerAtPoint(viewModel, pick == CommandPickMode::extend, *sample.startPoint))
        view.updateState([](ImageEditorViewState& s) { s.isCanvasSelectionGestureActive = true; });
    if (view.state().isCanvasSelectionGestureActive)
        return;
    if (picking && flags.testFlag(Qt::ShiftModifier) && !state.isObjectMoveGestureActive && sample.startPoint
        && selectObjectAtPoint(viewModel, true, *sample.startPoint)) {
        view.updateState([](ImageEditorViewState& s) { s.isCanvasSelectionGestureActive = true; });
        return;
    }

    if (!view.state().isObjectMoveGestureActive) {
        if (!sample.startPoint) {
            view.updateState([](ImageEditorViewState& s) { s.isCanvasPanGestureActive = true; });
            panCanvasByDragTranslation(view, translation);
            return;
        }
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
        if (!prepareMoveAtPoint(viewModel, *sample.startPoint) || !beginLayerMove(viewModel))
            return;
        latchObjectMove(view);
    }
    applyObjectMoveDrag(view, translation, sample.viewSize, flags);
}

void moveToolDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    if (view.state().isPixelSelectionMoveGestureActive) {
        commitPixelSelectionMove(viewModel);
        view.updateState([](ImageEditorViewState& s) { s.isPixelSelectionMoveGestureActive = false; });
    } else if (view.state().isObjectMoveGestureActive) {
        applyObjectMoveDrag(view, sample.translation(), sample.viewSize, sample.liveFlags);
        finishLayerMove(viewModel);
    }
}

void moveToolBoxSelectionEnded(ImageEditorView& view)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const std::optional<ImageEditorObjectSelectionBoxDrag> box = view.state().objectSelectionBoxDrag;
    if (!box)
        return;
    const std::optional<QRectF> rect =
        ImageEditorObjectBoxSelectionPolicy::selectionRect(box->startCanvasPoint, box->endCanvasPoint);
    if (ImageEditorObjectBoxSelectionPolicy::hasReachedDragThreshold(box->viewTranslation) && rect)
        selectObjectsInBox(viewModel, box->mode, box->scope, box->inclusion, *rect);
    else if (box->mode == ImageEditorObjectBoxSelectionMode::replace)
        clearLayerSelection(viewModel);
    view.updateState([](ImageEditorViewState& s) {
        s.objectSelectionBoxDrag.reset();
        s.lastMoveTranslation = QSizeF(0, 0);
        s.objectMoveAxisLock.reset();
    });
}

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
        s.isCanvasCloneGestureActive = false;
        s.isSelectedObjectMoveGestureActive = false;
    });
}

} // namespace nilt
