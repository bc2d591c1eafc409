#include "layers/masks/ImageEditorMaskTargets.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "pixels/ImageEditorMaskImageHelpers.h"

#include <algorithm>
#include <functional>

namespace nilt::ImageEditorMaskTargets {
namespace {

std::vector<qsizetype> unlockedTargets(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids,
                                       const std::function<bool(const ImageEditorLayer&)>& keeps)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result;
    for (const std::size_t index : document.layers.indicesOf(ids)) {
        const ImageEditorLayer& layer = document.layers[index];
        if (!document.isLayerLockedInHierarchy(layer) && keeps(layer))
            result.push_back(qsizetype(index));
    }
    return result;
}

} // namespace

std::set<QUuid> targetLayerIDs(const ImageEditorViewModel& viewModel)
{
    return selectedOrActiveLayerIDs(viewModel.document.get());
}

std::vector<qsizetype> layerMaskTargetIndices(const ImageEditorViewModel& viewModel, const LayerIDs& ids)
{
    return unlockedTargets(viewModel, ids.value_or(targetLayerIDs(viewModel)),
                           [](const ImageEditorLayer& layer) { return layer.mask.has_value(); });
}

std::vector<qsizetype> maskLinkTargetIndices(const ImageEditorViewModel& viewModel, const LayerIDs& ids)
{
    return unlockedTargets(viewModel, ids.value_or(targetLayerIDs(viewModel)), [](const ImageEditorLayer& layer) {
        return layer.mask.has_value() || layer.vectorMask.has_value();
    });
}

std::vector<qsizetype> layerMaskInvertTargetIndices(const ImageEditorViewModel& viewModel, const LayerIDs& ids)
{
    return unlockedTargets(viewModel, ids.value_or(targetLayerIDs(viewModel)), [](const ImageEditorLayer& layer) {
        return layer.mask && invertedMaskImage(*layer.mask).has_value();
    });
}

std::vector<qsizetype> maskCopyTargetIndices(const ImageEditorViewModel& viewModel, const QUuid& sourceID,
                                             const LayerIDs& ids)
{
    std::set<QUuid> candidates = ids.value_or(viewModel.document.get().selectedLayerIDs);
    candidates.erase(sourceID);
    return unlockedTargets(viewModel, candidates, [](const ImageEditorLayer&) { return true; });
}

bool includesActiveLayer(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& indices)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selectedLayerID)
        return false;
    return std::ranges::any_of(indices, [&](qsizetype index) {
        return index >= 0 && index < qsizetype(document.layers.size())
               && document.layers[std::size_t(index)].id == *document.selectedLayerID;
    });
}

} // namespace nilt::ImageEditorMaskTargets
