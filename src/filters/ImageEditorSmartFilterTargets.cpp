#include "filters/ImageEditorSmartFilterTargets.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {

std::vector<qsizetype> smartFilterTargetLayerIndices(const ImageEditorViewModel& viewModel, qsizetype position)
{
    std::vector<qsizetype> indices;
    if (position < 0)
        return indices;
    const auto& layers = viewModel.document.get().layers;
    for (qsizetype index : smartFilteredSelectedLayerIndices(viewModel)) {
        if (qsizetype(layers[std::size_t(index)].smartFilters.size()) > position)
            indices.push_back(index);
    }
    return indices;
}

bool ImageEditorSmartFilterTargets::includesActiveLayer() const
{
    return std::ranges::find(layerIndices, location.layerIndex) != layerIndices.end();
}

std::optional<ImageEditorSmartFilterTargets> smartFilterTargets(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    if (!location)
        return std::nullopt;
    return ImageEditorSmartFilterTargets{*location, smartFilterTargetLayerIndices(viewModel, location->smartFilterIndex)};
}

const ImageEditorSmartFilter& smartFilterAt(const ImageEditorViewModel& viewModel, qsizetype layerIndex,
                                            qsizetype position)
{
    return viewModel.document.get().layers[std::size_t(layerIndex)].smartFilters[std::size_t(position)];
}

const ImageEditorSmartFilter& activeSmartFilter(const ImageEditorViewModel& viewModel,
                                                const ImageEditorSmartFilterTargets& targets)
{
    return smartFilterAt(viewModel, targets.location.layerIndex, targets.location.smartFilterIndex);
}

void editSmartFilterAt(ImageEditorDocument& document, qsizetype layerIndex, qsizetype position,
                       const std::function<void(ImageEditorSmartFilter&)>& change)
{
    change(document.layers[std::size_t(layerIndex)].smartFilters[std::size_t(position)]);
}

void editSmartFilterList(ImageEditorDocument& document, qsizetype layerIndex,
                         const std::function<void(std::vector<ImageEditorSmartFilter>&)>& change)
{
    change(document.layers[std::size_t(layerIndex)].smartFilters);
}

void failSmartFilterOperation(ImageEditorViewModel& viewModel)
{
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.operationFailed"));
}

void appendSmartFilterHistory(ImageEditorViewModel& viewModel, std::size_t count, const char* singleKey,
                              const char* severalKey)
{
    viewModel.appendHistoryEntry(L10n::string(QLatin1String(count < 2 ? singleKey : severalKey)));
}

} // namespace nilt
