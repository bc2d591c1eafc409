/*
 * Answers read-only questions about the selected layer's Figma metadata. Each query finds the
 * layer through one helper and returns a copy of a single field, or an empty value when nothing is
 * selected, so callers need no selection test of their own.
 */
#include "figma/ImageEditorSelectedLayerFigmaQueries.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

namespace {

// The pointer refers into the document's layers and is valid only while they stay unchanged; the
// queries below copy from it before returning.
const ImageEditorLayer* layerFigmaQueriesSelectedLayer(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    return index ? &document.layers[std::size_t(*index)] : nullptr;
}

} // namespace

// An empty result can mean no selection or a layer without properties; the caller can't tell
// which.
NiltFigmaComponentProperties selectedLayerNiltFigmaComponentProperties(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = layerFigmaQueriesSelectedLayer(viewModel);
    return layer ? layer->niltFigma->niltFigmaComponentProperties : NiltFigmaComponentProperties{};
}

std::optional<NiltFigmaSizeConstraints> selectedLayerNiltFigmaSizeConstraints(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = layerFigmaQueriesSelectedLayer(viewModel);
    // Without a layer the result is the same empty optional as for a layer that has no
    // constraints.
    return layer ? layer->niltFigma->niltFigmaSizeConstraints : std::nullopt;
}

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
