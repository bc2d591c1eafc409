/*
 * Copies the document's canvas size into the four resize readouts, so that the image and canvas
 * targets agree.
 */
#include "editor/import/ImageEditorResizeTargets.h"

#include "editor/ImageEditorViewModel.h"

#include <cmath>

namespace nilt {

void syncResizeTargetsToCanvas(ImageEditorViewModel& viewModel)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // Rounded once for both targets: a width of 100.5 gives 101 in each.
    const double width = std::round(canvas.width());
    const double height = std::round(canvas.height());
    viewModel.readouts.targetImageWidth = width;
    viewModel.readouts.targetImageHeight = height;
    viewModel.readouts.targetCanvasWidth = width;
    viewModel.readouts.targetCanvasHeight = height;
}

} // namespace nilt
