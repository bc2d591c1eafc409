/*
 * Answers three hover questions in a fixed order: tool and Option first, then any gesture in
 * progress, then a fresh query at the pointer. Deletion and continuation need Option up while
 * conversion needs it down, so for the same input conversion never shows together with either.
 */
#include "input/ImageEditorPenCursorStates.h"

#include "editor/ImageEditorViewModel.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPenPathContinuation.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt::ImageEditorPenCursorStates {

ImageEditorPenAnchorDeletionState anchorDeletionUnderPointer(const ImageEditorViewModel& viewModel,
                                                             const ImageEditorViewState& state, ImageEditorTool tool,
                                                             std::optional<QPointF> point, bool optionHeld)
{
    if (tool != ImageEditorTool::pen || optionHeld)
        return ImageEditorPenAnchorDeletionState::none;
    // The pointer leaves the pressed anchor during a drag, so a fresh query could change the
    // answer midway; the stored state keeps it steady.
    if (state.isMovingPathAnchor)
        return state.penAnchorDeletionGestureState;
    return penAnchorDeletionState(viewModel, point);
}

ImageEditorPenPathContinuationState continuationUnderPointer(const ImageEditorViewModel& viewModel,
                                                             const ImageEditorViewState& state, ImageEditorTool tool,
                                                             std::optional<QPointF> point, bool optionHeld)
{
    if (tool != ImageEditorTool::pen || optionHeld)
        return ImageEditorPenPathContinuationState::none;
    // Tested before the pending path, so a held continuation keeps its answer even when that path
    // has history.
    if (state.penPathContinuationGestureState != ImageEditorPenPathContinuationState::none)
        return state.penPathContinuationGestureState;
    // This comes ahead of the anchor-drag test, so a join can still be reported while an anchor is
    // moving.
    if (viewModel.hasPendingPenPathHistory())
        return pendingPenPathJoinState(viewModel, point);
    if (state.isMovingPathAnchor)
        return ImageEditorPenPathContinuationState::none;
    return penPathContinuationState(viewModel, point);
}

bool conversionIndicator(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state, ImageEditorTool tool,
                         std::optional<QPointF> point, bool optionHeld)
{
    if (!optionHeld || (tool != ImageEditorTool::pen && tool != ImageEditorTool::directSelection))
        return false;
    // The point is not passed on here, so the answer does not follow the pointer during the drag.
    if (state.isMovingPathAnchor)
        return movingAnchorConversionIndicator(viewModel);
    return anchorConversionIndicator(viewModel, point, tool == ImageEditorTool::directSelection);
}

} // namespace nilt::ImageEditorPenCursorStates
