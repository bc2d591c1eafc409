/*
 * Decides whether Delete may act on the selected canvas object, checking the drag state first,
 * then the selected layer, then the general layer-deletion rule.
 */
#include "layers/ImageEditorCanvasObjectDeletion.h"

#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"

namespace nilt {

bool canDeleteSelectedCanvasObject(const ImageEditorViewModel& viewModel)
{
    if (isMovingLayers(viewModel))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    // Both marks are required: a plain group does not qualify.
    if (!layer.isGroup() || !layer.niltComponentInstance)
        return false;
    return canDeleteSelectedLayers(viewModel);
}

} // namespace nilt
