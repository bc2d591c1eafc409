/*
 * Finds a group's nested groups by taking all its descendants and keeping those that are groups.
 * The group's own id goes in first, so the result is not empty even when nothing is nested.
 */
#include "editor/layers/ImageEditorGroupQueries.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/figma/ImageEditorLayerDescendants.h"

namespace nilt {

std::set<QUuid> groupAndNestedGroupIDs(const ImageEditorViewModel& viewModel, const ImageEditorLayer& group)
{
    std::set<QUuid> ids{group.id};
    const std::set<QUuid> nested = layerAndDescendantIDs(viewModel, group.id);
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    for (const std::size_t index : layers.indicesOf(nested)) {
        if (layers[index].isGroup())
            ids.insert(layers[index].id);
    }
    return ids;
}

} // namespace nilt
