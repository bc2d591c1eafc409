#pragma once

#include "document/ImageEditorTool.h"
#include "vector/ImageEditorPenGestureTypes.h"

#include <QPointF>
#include <Qt>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// What the pen and the direct selection show under the pointer, from the
// view model's hover queries and the gesture the canvas holds. Points are
// canvas pixels (none: the pointer is off the canvas).
namespace ImageEditorPenCursorStates {

// `none` unless the pen is effective without Option; during an anchor drag
// the state taken at its press.
ImageEditorPenAnchorDeletionState anchorDeletionUnderPointer(const ImageEditorViewModel& viewModel,
                                                             const ImageEditorViewState& state, ImageEditorTool tool,
                                                             std::optional<QPointF> point, bool optionHeld);
// A continuation pressed but not released yet; else, while the pen has
// anchors placed or undone, whether a click would join another path's end;
// else whether it would continue an open path from its end.
ImageEditorPenPathContinuationState continuationUnderPointer(const ImageEditorViewModel& viewModel,
                                                             const ImageEditorViewState& state, ImageEditorTool tool,
                                                             std::optional<QPointF> point, bool optionHeld);
// Option with the pen or the direct selection over a handle of a smooth
// anchor (while dragging one: the dragged handle's anchor at the press).
bool conversionIndicator(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state, ImageEditorTool tool,
                         std::optional<QPointF> point, bool optionHeld);

} // namespace ImageEditorPenCursorStates

} // namespace nilt
