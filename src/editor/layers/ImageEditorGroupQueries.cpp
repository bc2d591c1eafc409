#include "editor/layers/ImageEditorGroupQueries.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/figma/ImageEditorLayerDescendants.h"

namespace nilt {

std::set<QUuid> groupAndNestedGroupIDs(const ImageEditorViewModel& viewModel, const ImageEditorLayer& group)
{
    std::set<QUuid> ids{group.id};
    const std::set<QUuid> nested = layerAndDescendantIDs(viewModel, group.id);
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        if (layer.isGroup() && nested.contains(layer.id))
            ids.insert(layer.id);
    }
    return ids;
}

} // namespace nilt
