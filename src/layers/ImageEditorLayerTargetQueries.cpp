#include "layers/ImageEditorLayerTargetQueries.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"

#include <algorithm>

namespace nilt {
namespace {

const ImageEditorLayer* findLayer(const ImageEditorDocument& document, const QUuid& id)
{
    const std::optional<std::size_t> index = document.layers.indexOf(id);
    return index ? &document.layers[*index] : nullptr;
}

// The layers of `ids` that `keep` holds for, bottom first.
template <typename Keep>
std::vector<qsizetype> indicesWhere(const ImageEditorDocument& document, const std::set<QUuid>& ids, Keep keep)
{
    std::vector<qsizetype> indices;
    for (const std::size_t i : document.layers.indicesOf(ids)) {
        if (keep(qsizetype(i), document.layers[i]))
            indices.push_back(qsizetype(i));
    }
    return indices;
}

bool hasClippingBase(const ImageEditorDocument& document, qsizetype index)
{
    return document.hasClippingBaseBelow(index, document.layers[std::size_t(index)].groupID);
}

std::vector<qsizetype> layerMaskIndices(const ImageEditorViewModel& viewModel, bool withMask)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> targets = selectedOrActiveLayerIDs(document);
    return indicesWhere(document, targets, [&](qsizetype, const ImageEditorLayer& layer) {
        return !document.isLayerLockedInHierarchy(layer) && layer.mask.has_value() == withMask;
    });
}

// Whether any target of layerMaskIndices exists: the first target that holds
// answers, read from the selection's kept places rather than a walk of a
// copy of the selection, which at thousands of selected layers was the
// largest part of the layer panel's refresh after a click.
bool hasLayerMaskTarget(const ImageEditorViewModel& viewModel, bool withMask)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto isTarget = [&](std::size_t i) {
        const ImageEditorLayer& layer = document.layers[i];
        return layer.mask.has_value() == withMask && !document.isLayerLockedInHierarchy(layer);
    };
    if (!document.selectedLayerIDs.empty())
        return std::ranges::any_of(*keptSelectedLayerIndices(viewModel), isTarget);
    if (!document.selectedLayerID)
        return false;
    return std::ranges::any_of(document.layers.indicesOf({*document.selectedLayerID}), isTarget);
}

} // namespace

std::set<QUuid> selectedOrActiveLayerIDs(const ImageEditorDocument& document)
{
    if (!document.selectedLayerIDs.empty())
        return document.selectedLayerIDs;
    if (document.selectedLayerID)
        return {*document.selectedLayerID};
    return {};
}

std::optional<ImageEditorLayerLabelColor> activeLayerLabelColor(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    return active ? active->labelColor : std::nullopt;
}

bool activeLayerHasLabelColor(const ImageEditorViewModel& viewModel)
{
    return activeLayerLabelColor(viewModel).has_value();
}

std::optional<ImageEditorLayerLabelColor> layerLabelColor(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorLayer* layer = findLayer(viewModel.document.get(), id);
    return layer ? layer->labelColor : std::nullopt;
}

bool contextLabelColorIsApplied(const ImageEditorViewModel& viewModel, const QUuid& id,
                                std::optional<ImageEditorLayerLabelColor> color)
{
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, id);
    if (ids.empty())
        return false;
    return std::ranges::all_of(ids,
                               [&](const QUuid& contextID) { return layerLabelColor(viewModel, contextID) == color; });
}

bool contextLabelColorWouldChange(const ImageEditorViewModel& viewModel, const QUuid& id,
                                  std::optional<ImageEditorLayerLabelColor> color)
{
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, id);
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    return std::ranges::any_of(layers.indicesOf(ids), [&](std::size_t i) { return layers[i].labelColor != color; });
}

bool isActiveLayerClippingMask(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    return active && active->isClippingMask;
}

ImageEditorClippingMaskSelectionState clippingMaskSelectionState(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    qsizetype considered = 0;
    qsizetype clipping = 0;
    const auto selected = keptSelectedLayerIndices(viewModel);
    for (const std::size_t i : *selected) {
        const ImageEditorLayer& layer = document.layers[i];
        if (layer.isGroup())
            continue;
        ++considered;
        clipping += layer.isClippingMask ? 1 : 0;
    }
    if (clipping == 0)
        return ImageEditorClippingMaskSelectionState::off;
    return clipping == considered ? ImageEditorClippingMaskSelectionState::on
                                  : ImageEditorClippingMaskSelectionState::mixed;
}

bool canToggleClippingMask(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return false;
    const ImageEditorLayer& active = document.layers[std::size_t(*index)];
    if (active.isGroup() || document.isLayerLockedInHierarchy(active))
        return false;
    return active.isClippingMask || hasClippingBase(document, *index);
}

std::vector<qsizetype> clippingMaskCreationIndices(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return indicesWhere(document, ids, [&](qsizetype i, const ImageEditorLayer& layer) {
        return !layer.isGroup() && !layer.isClippingMask && !document.isLayerLockedInHierarchy(layer)
               && hasClippingBase(document, i);
    });
}

std::vector<qsizetype> clippingMaskReleaseIndices(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return indicesWhere(document, ids, [&](qsizetype, const ImageEditorLayer& layer) {
        return layer.isClippingMask && !document.isLayerLockedInHierarchy(layer);
    });
}

bool hasClippingTargets(const ImageEditorViewModel& viewModel, const ImageEditorLayerIndexQuery& query)
{
    return !query(viewModel, viewModel.document.get().selectedLayerIDs).empty();
}

bool canCreateClippingMasksForSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return hasClippingTargets(viewModel, clippingMaskCreationIndices);
}

bool canReleaseClippingMasksOfSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return hasClippingTargets(viewModel, clippingMaskReleaseIndices);
}

bool canChangeClippingMasks(const ImageEditorViewModel& viewModel)
{
    if (selectedLayerCount(viewModel) == 1)
        return canToggleClippingMask(viewModel);
    return canCreateClippingMasksForSelectedLayers(viewModel) || canReleaseClippingMasksOfSelectedLayers(viewModel);
}

std::optional<ImageEditorLayerClippingMaskContextAction>
clippingMaskContextAction(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, id);
    if (!clippingMaskCreationIndices(viewModel, ids).empty())
        return ImageEditorLayerClippingMaskContextAction::create;
    if (!clippingMaskReleaseIndices(viewModel, ids).empty())
        return ImageEditorLayerClippingMaskContextAction::release;
    return std::nullopt;
}

bool selectedLayersHaveMask(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel),
                               [&](std::size_t i) { return document.layers[i].mask.has_value(); });
}

std::vector<qsizetype> layerMaskAdditionIndices(const ImageEditorViewModel& viewModel)
{
    return layerMaskIndices(viewModel, false);
}

std::vector<qsizetype> layerMaskDeletionIndices(const ImageEditorViewModel& viewModel)
{
    return layerMaskIndices(viewModel, true);
}

bool canAddLayerMasks(const ImageEditorViewModel& viewModel) { return hasLayerMaskTarget(viewModel, false); }

bool canDeleteLayerMasks(const ImageEditorViewModel& viewModel) { return hasLayerMaskTarget(viewModel, true); }

} // namespace nilt
