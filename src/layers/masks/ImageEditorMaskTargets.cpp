/*
 * Works out which layers a mask command acts on, as indices into the document's layers. The index
 * lists all come from unlockedTargets, which drops locked layers and then asks a predicate whether
 * the layer has what the action needs. The indices fit only the document they were read from, so
 * use them before layers are inserted or erased.
 */
#include "layers/masks/ImageEditorMaskTargets.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "pixels/ImageEditorMaskImageHelpers.h"

#include <algorithm>
#include <functional>

namespace nilt::ImageEditorMaskTargets {
namespace {

// The targets `ids` names, or, without ids, those of the selection kept for
// the document as it is: a copy of the selection's ids looked up again cost
// each of the mask submenu's rows a walk of the stack.
std::vector<qsizetype> unlockedTargets(const ImageEditorViewModel& viewModel, const LayerIDs& ids,
                                       const std::function<bool(const ImageEditorLayer&)>& keeps)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result;
    // Indices are appended as they arrive and never sorted, so the ascending order promised to
    // callers rests on the two sources below.
    const auto consider = [&](std::size_t index) {
        const ImageEditorLayer& layer = document.layers[index];
        if (!document.isLayerLockedInHierarchy(layer) && keeps(layer))
            result.push_back(qsizetype(index));
    };
    // A given but empty set is looked up as it stands and does not fall back to the selection.
    if (ids)
        std::ranges::for_each(document.layers.indicesOf(*ids), consider);
    else
        std::ranges::for_each(*keptTargetLayerIndices(viewModel), consider);
    return result;
}

} // namespace

std::set<QUuid> targetLayerIDs(const ImageEditorViewModel& viewModel)
{
    return selectedOrActiveLayerIDs(viewModel.document.get());
}

std::vector<qsizetype> layerMaskTargetIndices(const ImageEditorViewModel& viewModel, const LayerIDs& ids)
{
    return unlockedTargets(viewModel, ids, [](const ImageEditorLayer& layer) { return layer.mask.has_value(); });
}

std::vector<qsizetype> maskLinkTargetIndices(const ImageEditorViewModel& viewModel, const LayerIDs& ids)
{
    return unlockedTargets(viewModel, ids, [](const ImageEditorLayer& layer) {
        return layer.mask.has_value() || layer.vectorMask.has_value();
    });
}

std::vector<qsizetype> layerMaskInvertTargetIndices(const ImageEditorViewModel& viewModel, const LayerIDs& ids)
{
    return unlockedTargets(viewModel, ids, [](const ImageEditorLayer& layer) {
        // The inversion is really carried out and its image thrown away, so this query costs one
        // inversion per unlocked masked target.
        return layer.mask && invertedMaskImage(*layer.mask).has_value();
    });
}

std::vector<qsizetype> maskCopyTargetIndices(const ImageEditorViewModel& viewModel, const QUuid& sourceID,
                                             const LayerIDs& ids)
{
    // The fallback is the multi-selection alone, not the active layer. With A and B selected and A
    // as source the result is B; with only A selected it is empty.
    std::set<QUuid> candidates = ids.value_or(viewModel.document.get().selectedLayerIDs);
    candidates.erase(sourceID);
    return unlockedTargets(viewModel, candidates, [](const ImageEditorLayer&) { return true; });
}

bool includesActiveLayer(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& indices)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selectedLayerID)
        return false;
    // The range check comes before the cast: a negative index turned into std::size_t would become
    // a huge one.
    return std::ranges::any_of(indices, [&](qsizetype index) {
        return index >= 0 && index < qsizetype(document.layers.size())
               && document.layers[std::size_t(index)].id == *document.selectedLayerID;
    });
}

} // namespace nilt::ImageEditorMaskTargets
