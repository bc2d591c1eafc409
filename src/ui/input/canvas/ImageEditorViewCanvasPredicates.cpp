// The canvas mapping, the interaction predicates and the Escape cancel of
// the editor view.
#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "editor/selection/ImageEditorPixelSelectionMove.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "input/ImageEditorCanvasGestureResets.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/input/ImageEditorTransformRotateCursor.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorPenCancel.h"
#include "workspace/ImageEditorWorkspaceHooks.h"

namespace nilt {

// The member has the same name as the free function it forwards to, so the call below needs its
// nilt:: prefix. Without it, name lookup would stop at the member, whose parameter list has no
// place for the view model.
QPointF ImageEditorView::mapPointThroughCanvasRect(ImageEditorCanvasGeometry::PointMapping mapping, QPointF point,
                                                   QSizeF viewSize) const
{
    return nilt::mapPointThroughCanvasRect(*viewModel_, mapping, point, viewSize);
}

QRectF ImageEditorView::mapRectThroughCanvasRect(const QRectF& imageRect, QSizeF viewSize) const
{
    return nilt::mapRectThroughCanvasRect(*viewModel_, imageRect, viewSize);
}

// An empty result stands for a point that has no image position inside the canvas, so callers must
// test it before use.
std::optional<QPointF> ImageEditorView::imagePointInsideCanvas(QPointF viewPoint, QSizeF viewSize) const
{
    return nilt::imagePointInsideCanvas(*viewModel_, viewPoint, viewSize);
}

// This predicate and the two after it are worked out from the view model and the view state
// together on each call. Nothing is cached here, so an answer taken before an updateState may be
// out of date after it.
ImageEditorTool ImageEditorView::effectiveCanvasTool() const { return nilt::effectiveCanvasTool(*viewModel_, state_); }

bool ImageEditorView::isCanvasGestureInProgress() const { return nilt::isCanvasGestureInProgress(*viewModel_, state_); }

bool ImageEditorView::isCanvasInteractionInProgress() const
{
    return nilt::isCanvasInteractionInProgress(*viewModel_, state_);
}

void ImageEditorView::resetPenAnchorConversionGesture()
{
    updateState(
        [](ImageEditorViewState& state) { ImageEditorCanvasGestureResets::resetPenAnchorConversionGesture(state); });
}

// The two blocks are separate checks and not alternatives, so one call can end both an anchor
// conversion and an anchor move. Unlike the Escape path below, it does not stop at the first
// match.
void ImageEditorView::cancelPathEditingGestures()
{
    if (state_.isPenAnchorConversionGestureActive) {
        updateState([](ImageEditorViewState& state) {
            state.isPathAnchorDragCancelled = true;
            ImageEditorCanvasGestureResets::resetPenAnchorConversionGesture(state);
        });
        setCanvasCursor(Qt::ArrowCursor);
    }
    // The transaction in the view model is tested as well as the view's own flag, so a move whose
    // undo step is still open is cancelled even when the flag is already down.
    if (state_.isMovingPathAnchor || viewModel_->isPathAnchorMoveUndoTransactionActive) {
        updateState([](ImageEditorViewState& state) { state.isPathAnchorDragCancelled = true; });
        cancelPathAnchorMove(*viewModel_);
        setCanvasCursor(Qt::ArrowCursor);
    }
}

// Does nothing while there is no root layout or the layout has no canvas view, so the cancel paths
// can call it without checking first.
void ImageEditorView::setCanvasCursor(const QCursor& cursor)
{
    if (ImageEditorCanvasView* canvas = rootLayout_ ? rootLayout_->canvasView() : nullptr)
        canvas->setCanvasCursor(cursor);
}

bool ImageEditorView::cancelCanvasInteraction() { return cancelSelectedObject(); }

// Returns true when Escape was used up here, either by cancelling a gesture or by changing the
// selection in the last line, and false when there was nothing to do.
bool ImageEditorView::cancelSelectedObject()
{
    // Escape cancels at most one gesture, the first of this fixed order
    // that is under way; the flags it raises keep the rest of that drag
    // inert until the pointer is released.
    if (state_.objectSelectionBoxDrag) {
        updateState([](ImageEditorViewState& state) { state.objectSelectionBoxDrag.reset(); });
        setCanvasCursor(Qt::ArrowCursor);
        return true;
    }
    // updateState passes on the result of the lambda, so one call both ends the overlay drags and
    // tells whether there were any.
    if (updateState([this](ImageEditorViewState& state) {
            return ImageEditorWorkspaceHooks::cancelGradientOverlayDrags(state, *viewModel_);
        })) {
        setCanvasCursor(Qt::ArrowCursor);
        return true;
    }
    const ImageEditorTool tool = effectiveCanvasTool();
    // Any one of the four traces is enough. A preview image that is still there after the drag
    // points have gone therefore counts as a patch gesture too.
    if (tool == ImageEditorTool::patchTool
        && (state_.dragStart || !state_.dragPoints.empty() || state_.isDrawingPatchSelection
            || state_.patchPreviewImage)) {
        // All fields go back to their resting values except isPatchGestureBlocked, which is
        // raised.
        updateState([](ImageEditorViewState& state) {
            state.dragStart.reset();
            state.dragEnd.reset();
            state.dragPoints.clear();
            state.patchPreviewImage.reset();
            state.patchRawDragEnd.reset();
            state.patchDragConstraintAxis.reset();
            state.isDrawingPatchSelection = false;
            state.isPatchGestureBlocked = true;
            state.lastPatchPreviewUpdateTime = 0;
        });
        setCanvasCursor(Qt::ArrowCursor);
        return true;
    }
    // The open transaction decides here, and the view's gesture flag is only brought in line after
    // the cancel.
    if (viewModel_->pixelSelectionMoveTransaction) {
        cancelPixelSelectionMove(*viewModel_);
        updateState([](ImageEditorViewState& state) { state.isPixelSelectionMoveGestureActive = false; });
        setCanvasCursor(Qt::ArrowCursor);
        return true;
    }
    // The flag goes up before the attempt. When cancelPathAnchorMove reports false, control falls
    // through to the checks below with the flag still raised.
    if (state_.isMovingPathAnchor) {
        updateState([](ImageEditorViewState& state) { state.isPathAnchorDragCancelled = true; });
        if (cancelPathAnchorMove(*viewModel_)) {
            setCanvasCursor(Qt::ArrowCursor);
            return true;
        }
    }
    // Called whatever the tool is, and kept in a variable because the call itself does the
    // cancelling. With the pen tool, an active pointer sequence that has no points yet also
    // counts: hadPenPoints is false, but the second half of the condition holds unless an anchor
    // is being moved.
    const bool hadPenPoints = cancelPen(*viewModel_);
    if (hadPenPoints
        || (tool == ImageEditorTool::pen && state_.isPenPointerSequenceActive && !state_.isMovingPathAnchor)) {
        updateState([](ImageEditorViewState& state) {
            state.isPathAnchorDragCancelled = true;
            state.pendingPenCreationAction.reset();
            ImageEditorCanvasGestureResets::resetPenAnchorConversionGesture(state);
        });
        setCanvasCursor(Qt::ArrowCursor);
        return true;
    }
    if (state_.isMovingTransformReferencePoint) {
        updateState([](ImageEditorViewState& state) { state.isTransformReferencePointDragCancelled = true; });
        cancelTransformReferencePointDrag(*viewModel_);
        setCanvasCursor(Qt::CrossCursor);
        return true;
    }
    // The active handle and the rotating flag are left alone here, so they can still choose the
    // cursor. For example, topLeft gives the falling diagonal and topRight the rising one; with no
    // handle, the rotating flag decides between the rotate cursor and the arrow.
    if (cancelLayerResizeOrRotate(*viewModel_)) {
        // The pointer is still over the handle it was dragging.
        using H = ImageEditorLayerResizeHandle;
        if (const std::optional<H> handle = state_.activeResizeHandle) {
            switch (*handle) {
            case H::top:
            case H::bottom:
                setCanvasCursor(Qt::SizeVerCursor);
                break;
            case H::left:
            case H::right:
                setCanvasCursor(Qt::SizeHorCursor);
                break;
            case H::topLeft:
            case H::bottomRight:
                setCanvasCursor(Qt::SizeFDiagCursor);
                break;
            case H::topRight:
            case H::bottomLeft:
                setCanvasCursor(Qt::SizeBDiagCursor);
                break;
            }
        } else {
            setCanvasCursor(state_.isRotatingLayer ? transformRotateCursor() : QCursor(Qt::ArrowCursor));
        }
        return true;
    }
    // The stored translation and the axis lock belong to the cancelled drag. Clearing them lets
    // the next move start from zero with no axis chosen.
    if (cancelLayerMove(*viewModel_)) {
        updateState([](ImageEditorViewState& state) {
            state.isSelectedObjectMoveGestureActive = false;
            state.isObjectMoveGestureActive = false;
            state.lastMoveTranslation = QSizeF(0, 0);
            state.objectMoveAxisLock.reset();
        });
        setCanvasCursor(Qt::ArrowCursor);
        return true;
    }
    // Reached only when no gesture was cancelled. The parent group is tried only if the deselect
    // reports false, so one press of Escape takes one step.
    return deselectCanvasObjectOnEscape(*viewModel_) || selectParentGroupOnEscape(*viewModel_);
}

} // namespace nilt
