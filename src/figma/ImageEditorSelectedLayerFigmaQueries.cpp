#include "figma/ImageEditorSelectedLayerFigmaQueries.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

NiltFigmaComponentProperties selectedLayerNiltFigmaComponentProperties(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    for (const ImageEditorLayer& layer : document.layers) {
        if (document.selectedLayerID && layer.id == *document.selectedLayerID)
            return layer.niltFigma->niltFigmaComponentProperties;
    }
    return {};
}

std::optional<NiltFigmaSizeConstraints> selectedLayerNiltFigmaSizeConstraints(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    for (const ImageEditorLayer& layer : document.layers) {
        if (document.selectedLayerID && layer.id == *document.selectedLayerID)
            return layer.niltFigma->niltFigmaSizeConstraints;
    }
    return std::nullopt;
}

namespace {

const ImageEditorLayer* layerFigmaQueriesSelectedLayer(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    return index ? &document.layers[std::size_t(*index)] : nullptr;
}

} // namespace

std::optional<QString> selectedLayerNiltFigmaSourceID(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = layerFigmaQueriesSelectedLayer(viewModel);
    return layer ? layer->niltFigma->niltFigmaSourceID : std::nullopt;
}

std::optional<QString> selectedLayerNiltFigmaNodeType(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = layerFigmaQueriesSelectedLayer(viewModel);
    return layer ? layer->niltFigma->niltFigmaNodeType : std::nullopt;
}

std::optional<NiltFigmaComponentRole> selectedLayerNiltFigmaComponentRole(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = layerFigmaQueriesSelectedLayer(viewModel);
    return layer ? layer->niltFigma->niltFigmaComponentRole : std::nullopt;
}

} // namespace nilt
