/*
 * Answers from the current document alone; with no pixel selection the result is false for every
 * point.
 */
#include "pointer/ImageEditorMoveToolPress.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

bool pixelSelectionMoveAvailable(const ImageEditorViewModel& viewModel, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return document.selection && document.selection->contains(point, document.canvasSize);
}

} // namespace nilt
