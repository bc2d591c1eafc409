#include "layers/ImageEditorLayerSelectionCommands.h"

#include "editor/adjustments/ImageEditorAdjustmentControlLoading.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "editor/vector/ImageEditorSelectedLayerControlLoading.h"

namespace nilt {

void reloadControlsFromActiveLayer(ImageEditorViewModel& viewModel)
{
    // NOTE: the fill controls and the path-anchor selection join here once
    // they have loaders of their own.
    loadAdjustmentControlsFromSelectedLayer(viewModel);
    loadFilterControlsFromSelectedLayer(viewModel);
    loadTextControlsFromSelectedLayer(viewModel);
    loadShapeControlsFromSelectedLayer(viewModel);
}

} // namespace nilt
