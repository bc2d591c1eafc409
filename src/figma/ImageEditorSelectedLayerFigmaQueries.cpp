#include "figma/ImageEditorSelectedLayerFigmaQueries.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

NiltFigmaComponentProperties selectedLayerNiltFigmaComponentProperties(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    for (const ImageEditorLayer& layer : document.layers) {
        if (document.selectedLayerID && layer.id == *document.selectedLayerID)
            return layer.niltFigmaComponentProperties;
    }
    return {};
}

std::optional<NiltFigmaSizeConstraints> selectedLayerNiltFigmaSizeConstraints(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    for (const ImageEditorLayer& layer : document.layers) {
        if (document.selectedLayerID && layer.id == *document.selectedLayerID)
            return layer.niltFigmaSizeConstraints;
    }
    return std::nullopt;
}

} // namespace nilt
