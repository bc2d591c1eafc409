/*
 * Answers which layers the label, clipping and mask commands would touch, without changing the
 * document. The index functions walk the layers from 0 upwards and keep those that pass the id,
 * lock and state tests; the can... functions for selections only ask whether such a list is empty,
 * so a menu state and its command rest on the same rule. Context queries first turn the clicked
 * row into a set of ids through contextActionLayerIDs. The results are positions in the document
 * as it stands, so they must be used before layers are added, removed or reordered.
 */
#include "layers/ImageEditorLayerLabelClippingMaskTargets.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"

#include <algorithm>

namespace nilt {
namespace {

// Returns the first layer with this id, or null. The pointer refers into the document, so it must
// not be kept across a change to the layers.
const ImageEditorLayer* findLayer(const ImageEditorDocument& document, const QUuid& id)
{
    const auto it = std::ranges::find_if(document.layers, [&](const ImageEditorLayer& layer) { return layer.id == id; });
    return it == document.layers.end() ? nullptr : &*it;
}

// The mask commands' id set: the selection, else the active layer alone.
std::set<QUuid> maskTargetIDs(const ImageEditorDocument& document)
{
    if (!document.selectedLayerIDs.empty())
        return document.selectedLayerIDs;
    if (document.selectedLayerID)
        return {*document.selectedLayerID};
    return {};
}

// Keeps the unlocked target layers whose mask state equals `hasMask`. With targets 0 (masked), 1
// (no mask) and 2 (no mask, locked), false gives {1} and true gives {0}. A selection whose layers
// all fail the tests gives an empty list; the active layer is not tried instead.
std::vector<qsizetype> maskTargetIndices(const ImageEditorViewModel& viewModel, bool hasMask)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> ids = maskTargetIDs(document);
    std::vector<qsizetype> result;
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        const ImageEditorLayer& layer = document.layers[size_t(i)];
        if (ids.contains(layer.id) && !document.isLayerLockedInHierarchy(layer) && layer.mask.has_value() == hasMask)
            result.push_back(i);
    }
    return result;
}

} // namespace

// No value means either that there is no active layer or that it has no label; callers cannot tell
// the two apart.
std::optional<ImageEditorLayerLabelColor> activeLayerLabelColor(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    return active ? active->labelColor : std::nullopt;
}

std::optional<ImageEditorLayerLabelColor> layerLabelColor(const ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    const ImageEditorLayer* layer = findLayer(viewModel.document.get(), layerID);
    // An unknown id reads the same as a layer without a label.
    return layer ? layer->labelColor : std::nullopt;
}

bool contextLabelColorWouldChange(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                  std::optional<ImageEditorLayerLabelColor> color)
{
    const std::set<QUuid> context = contextActionLayerIDs(viewModel, layerID);
    // Walks the layers rather than the ids, so an id without a layer cannot count as a change, and
    // an empty context gives false.
    return std::ranges::any_of(viewModel.document.get().layers, [&](const ImageEditorLayer& layer) {
        return context.contains(layer.id) && layer.labelColor != color;
    });
}

bool canToggleClippingMask(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return false;
    const ImageEditorLayer& layer = document.layers[size_t(*index)];
    if (layer.isGroup() || document.isLayerLockedInHierarchy(layer))
        return false;
    // The clipping test comes first so that a layer which already clips can be released even when
    // no base is left below it.
    return layer.isClippingMask || document.hasClippingBaseBelow(*index, layer.groupID);
}

std::vector<qsizetype> clippingMaskCreationIndices(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result;
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        const ImageEditorLayer& layer = document.layers[size_t(i)];
        // The base is looked up with the layer's own group id. Each layer is judged by the flags
        // as they are now, not as they would be once the earlier ones in the list start to clip.
        if (ids.contains(layer.id) && !layer.isGroup() && !layer.isClippingMask
            && !document.isLayerLockedInHierarchy(layer) && document.hasClippingBaseBelow(i, layer.groupID))
            result.push_back(i);
    }
    return result;
}

std::vector<qsizetype> clippingMaskReleaseIndices(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result;
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        const ImageEditorLayer& layer = document.layers[size_t(i)];
        // Unlike creation, release needs no base below and no group test: an unlocked layer that
        // carries the flag can always drop it.
        if (ids.contains(layer.id) && layer.isClippingMask && !document.isLayerLockedInHierarchy(layer))
            result.push_back(i);
    }
    return result;
}

bool canCreateClippingMasksForSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return !clippingMaskCreationIndices(viewModel, viewModel.document.get().selectedLayerIDs).empty();
}

bool canReleaseClippingMasksOfSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return !clippingMaskReleaseIndices(viewModel, viewModel.document.get().selectedLayerIDs).empty();
}

std::optional<ImageEditorLayerClippingMaskContextAction> clippingMaskContextAction(const ImageEditorViewModel& viewModel,
                                                                                   const QUuid& layerID)
{
    const std::set<QUuid> context = contextActionLayerIDs(viewModel, layerID);
    // Creation wins over release. A context with one clippable and one clipping layer gives
    // create; once no layer in it can start to clip, the same row gives release.
    if (!clippingMaskCreationIndices(viewModel, context).empty())
        return ImageEditorLayerClippingMaskContextAction::create;
    if (!clippingMaskReleaseIndices(viewModel, context).empty())
        return ImageEditorLayerClippingMaskContextAction::release;
    return std::nullopt;
}

bool selectedLayersHaveMask(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Reads the selected ids alone and counts locked layers too, so a true result does not mean
    // that layerMaskDeletionIndices has anything to offer.
    return std::ranges::any_of(document.layers, [&](const ImageEditorLayer& layer) {
        return document.selectedLayerIDs.contains(layer.id) && layer.mask.has_value();
    });
}

std::vector<qsizetype> layerMaskAdditionIndices(const ImageEditorViewModel& viewModel)
{
    return maskTargetIndices(viewModel, false);
}

std::vector<qsizetype> layerMaskDeletionIndices(const ImageEditorViewModel& viewModel)
{
    return maskTargetIndices(viewModel, true);
}

bool canAddLayerMasks(const ImageEditorViewModel& viewModel) { return !layerMaskAdditionIndices(viewModel).empty(); }

bool canDeleteLayerMasks(const ImageEditorViewModel& viewModel) { return !layerMaskDeletionIndices(viewModel).empty(); }

} // namespace nilt
