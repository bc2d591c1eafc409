#include "editor/layers/ImageEditorLayerPanelRows.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"

#include <algorithm>

namespace nilt {
namespace {

bool isShownInPanel(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    const std::vector<qsizetype> groups = document.enclosingGroupIndices(layer);
    return std::ranges::all_of(groups,
                               [&](qsizetype i) { return document.layers[std::size_t(i)].isGroupExpanded; });
}

// Calls `take` with each listed layer, top row first. The panel asks on
// every refresh, so nothing is copied that is not listed.
template <typename Take>
void forEachListedLayer(const ImageEditorDocument& document, const ImageEditorLayerPanelFilter& filter, Take take)
{
    for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it) {
        if (isShownInPanel(document, *it) && filter.matches(*it, document))
            take(*it);
    }
}

} // namespace

std::vector<ImageEditorLayer> displayedLayers(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<ImageEditorLayer> rows;
    rows.reserve(document.layers.size());
    for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it) {
        if (isShownInPanel(document, *it))
            rows.push_back(*it);
    }
    return rows;
}

std::vector<QUuid> displayedLayerIDs(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<QUuid> rows;
    rows.reserve(document.layers.size());
    for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it) {
        if (isShownInPanel(document, *it))
            rows.push_back(it->id);
    }
    return rows;
}

std::vector<ImageEditorLayer> filteredLayers(const ImageEditorViewModel& viewModel,
                                             const ImageEditorLayerPanelFilter& filter)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<ImageEditorLayer> rows;
    rows.reserve(document.layers.size());
    forEachListedLayer(document, filter, [&](const ImageEditorLayer& layer) { rows.push_back(layer); });
    return rows;
}

std::vector<ImageEditorLayer> filteredLayers(const ImageEditorViewModel& viewModel, const QString& searchText,
                                             ImageEditorLayerKindFilter kind,
                                             std::optional<ImageEditorLayerLabelColor> labelColor,
                                             ImageEditorLayerStateFilter state, ImageEditorLayerAttributeFilter attribute)
{
    return filteredLayers(viewModel, ImageEditorLayerPanelFilter{.searchText = searchText,
                                                                 .labelColor = labelColor,
                                                                 .kind = kind,
                                                                 .state = state,
                                                                 .attribute = attribute});
}

std::vector<QUuid> filteredLayerIDs(const ImageEditorViewModel& viewModel, const ImageEditorLayerPanelFilter& filter)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<QUuid> rows;
    rows.reserve(document.layers.size());
    forEachListedLayer(document, filter, [&](const ImageEditorLayer& layer) { rows.push_back(layer.id); });
    return rows;
}

} // namespace nilt
