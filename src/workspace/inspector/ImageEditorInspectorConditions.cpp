#include "workspace/inspector/ImageEditorInspectorConditions.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

bool isSinglePathLayerSelected(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1 || !document.selectedLayerID)
        return false;
    for (const ImageEditorLayer& layer : document.layers) {
        if (layer.id != *document.selectedLayerID)
            continue;
        const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>();
        return shape && shape->content.kind == ImageEditorShapeKind::path && !shape->content.allSubpaths().empty();
    }
    return false;
}

} // namespace nilt
