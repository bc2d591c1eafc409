/*
 * Works out, without changing the document, which layers the label-colour, clipping-mask and
 * layer-mask commands would touch. The list queries collect the indices of every match, while the
 * yes/no queries walk kept index lists and stop at the first match. Several conditions therefore
 * stand twice, once in a list query and once in its yes/no twin, and the two must change together
 * or a menu would enable an item that finds no target.
 */
#include "layers/ImageEditorLayerTargetQueries.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorDocumentLayerSummary.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"

#include <algorithm>

namespace nilt {
namespace {

// Null for an id the document does not hold. The pointer leads into the document's layers, so use
// it before anything changes them.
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
    // Nothing is sorted here: the result has the order in which indicesOf yields the indices, and
    // callers are promised an ascending list.
    for (const std::size_t i : document.layers.indicesOf(ids)) {
        if (keep(qsizetype(i), document.layers[i]))
            indices.push_back(qsizetype(i));
    }
    return indices;
}

// `index` must be valid, since it is used to subscript the layers. The layer's own groupID goes
// into the search, so the answer depends on the group it sits in.
bool hasClippingBase(const ImageEditorDocument& document, qsizetype index)
{
    return document.hasClippingBaseBelow(index, document.layers[std::size_t(index)].groupID);
}

// With targets 1, 3 and 4, all unlocked and only 3 masked, `withMask` false gives {1, 4} and true
// gives {3}. A locked target appears in neither list.
std::vector<qsizetype> layerMaskIndices(const ImageEditorViewModel& viewModel, bool withMask)
{
    // The targets kept for the document as it is: the mask submenu asks
    // this from several rows.
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> indices;
    const auto held = keptTargetLayerIndices(viewModel);
    for (const std::size_t i : *held) {
        const ImageEditorLayer& layer = document.layers[i];
        if (layer.mask.has_value() == withMask && !document.isLayerLockedInHierarchy(layer))
            indices.push_back(qsizetype(i));
    }
    return indices;
}

} // namespace

// The ids are returned as stored, with no check that the document still has a layer for each.
std::set<QUuid> selectedOrActiveLayerIDs(const ImageEditorDocument& document)
{
    if (!document.selectedLayerIDs.empty())
        return document.selectedLayerIDs;
    if (document.selectedLayerID)
        return {*document.selectedLayerID};
    return {};
}

// An empty result means either no active layer or an active layer without a label; callers cannot
// tell the two apart.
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
    // all_of holds for an empty set, so without this test every colour would show as applied when
    // there is no context layer.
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
    // With two red layers and one unlabelled, red would change something and so would the nil
    // colour, while neither counts as applied. Once all three are red, red is applied and would
    // change nothing.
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
        // Groups are left out of both counts, so a selected group cannot turn "on" into "mixed".
        // One group, two clipping layers and one plain layer give considered 3 and clipping 2,
        // hence mixed.
        if (layer.isGroup())
            continue;
        ++considered;
        clipping += layer.isClippingMask ? 1 : 0;
    }
    // Must come before the comparison below: with no layer considered both counts are 0, and they
    // would compare equal and report "on".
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
    // A layer that already clips can be released even if no base is left below it; only a new clip
    // needs the search.
    return active.isClippingMask || hasClippingBase(document, *index);
}

std::vector<qsizetype> clippingMaskCreationIndices(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return indicesWhere(document, ids, [&](qsizetype i, const ImageEditorLayer& layer) {
        // The base search stands last so that it runs only for layers that pass the cheaper tests.
        // Requiring a layer that does not clip yet keeps this list disjoint from the release list.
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
    // The selection set is passed as it is; when it is empty there is no fallback to the active
    // layer.
    return !query(viewModel, viewModel.document.get().selectedLayerIDs).empty();
}

bool canCreateClippingMasksForSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // The first selected layer that could clip answers; the search for its
    // base comes last.
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel), [&](std::size_t i) {
        const ImageEditorLayer& layer = document.layers[i];
        return !layer.isGroup() && !layer.isClippingMask && !document.isLayerLockedInHierarchy(layer)
               && hasClippingBase(document, qsizetype(i));
    });
}

bool canReleaseClippingMasksOfSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // When no layer of the document clips, none can be released, so the walk over the selection is
    // skipped.
    if (!documentLayerSummary(viewModel).anyClipping)
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel), [&](std::size_t i) {
        const ImageEditorLayer& layer = document.layers[i];
        return layer.isClippingMask && !document.isLayerLockedInHierarchy(layer);
    });
}

bool canChangeClippingMasks(const ImageEditorViewModel& viewModel)
{
    // Exactly one selected layer is answered through the document's active layer. Any other count,
    // zero included, goes to the walks over the selection, where one layer to clip or to release
    // is enough.
    if (selectedLayerCount(viewModel) == 1)
        return canToggleClippingMask(viewModel);
    return canCreateClippingMasksForSelectedLayers(viewModel) || canReleaseClippingMasksOfSelectedLayers(viewModel);
}

std::optional<ImageEditorLayerClippingMaskContextAction>
clippingMaskContextAction(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    // A selected row's menu acts on the selection, as the Layer menu does.
    const ImageEditorDocument& document = viewModel.document.get();
    // The id must also resolve to a layer: one left in the selection set without a layer falls
    // through to the context-layer path below.
    if (document.selectedLayerIDs.contains(id) && document.layers.indexOf(id)) {
        // Create is asked first, so a selection holding both a layer to clip and a layer to
        // release offers create; release appears only when nothing can be clipped.
        if (canCreateClippingMasksForSelectedLayers(viewModel))
            return ImageEditorLayerClippingMaskContextAction::create;
        if (canReleaseClippingMasksOfSelectedLayers(viewModel))
            return ImageEditorLayerClippingMaskContextAction::release;
        return std::nullopt;
    }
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
    // There is no lock test here, so a locked layer's mask counts too, unlike in the deletion
    // list.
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

// Meaningful only while layerMaskAdditionIndices is empty. With an unlocked, unmasked target it
// would still blame the lock, since it does not test locks itself. For a masked target and a
// locked one without a mask, the answer is the locked text.
const char* layerMaskAdditionRefusalKey(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto held = keptTargetLayerIndices(viewModel);
    if (held->empty())
        return "imageEditor.status.layerMaskNeedsLayer";
    // A target without a mask that was still left out is held by a lock.
    const bool anyUnmasked =
        std::ranges::any_of(*held, [&](std::size_t i) { return !document.layers[i].mask.has_value(); });
    return anyUnmasked ? "imageEditor.status.layerMaskTargetsLocked" : "imageEditor.status.layerMaskAlreadyThere";
}

namespace {

// Whether an unlocked target has a mask (`withMask`) or none: the first one
// found answers.
bool anyLayerMaskTarget(const ImageEditorViewModel& viewModel, bool withMask)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The condition matches layerMaskIndices, so the answer is true exactly when that list would
    // not be empty.
    return std::ranges::any_of(*keptTargetLayerIndices(viewModel), [&](std::size_t i) {
        const ImageEditorLayer& layer = document.layers[i];
        return layer.mask.has_value() == withMask && !document.isLayerLockedInHierarchy(layer);
    });
}

} // namespace

bool canAddLayerMasks(const ImageEditorViewModel& viewModel) { return anyLayerMaskTarget(viewModel, false); }

// Adding and deleting can both be possible at once, when one unlocked target has a mask and
// another has none.
bool canDeleteLayerMasks(const ImageEditorViewModel& viewModel) { return anyLayerMaskTarget(viewModel, true); }

} // namespace nilt
