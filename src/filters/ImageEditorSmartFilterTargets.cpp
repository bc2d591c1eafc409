/*
 * Carries an operation on one smart filter over to several layers and reports how it went. An id
 * is looked up on the active layer alone; from there on its position stands for it, and the
 * selected layers long enough to have that position become the targets. Changes go through one
 * shared routine that publishes the document, and recordSmartFilterEdit must follow to make the
 * undo step. Positions are not checked again after the search, so they must come from it.
 */
#include "filters/ImageEditorSmartFilterTargets.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {

// A position is a zero-based index: position 3 needs a list of at least four entries, and shorter
// lists are skipped.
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

// The active layer supplies the position but need not be a target itself.
bool ImageEditorSmartFilterTargets::includesActiveLayer() const
{
    return std::ranges::find(layerIndices, location.layerIndex) != layerIndices.end();
}

// Finding the id does not mean something can be changed: the result may hold an empty layer list,
// so callers check both.
std::optional<ImageEditorSmartFilterTargets> smartFilterTargets(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    if (!location)
        return std::nullopt;
    return ImageEditorSmartFilterTargets{*location,
                                         smartFilterTargetLayerIndices(viewModel, location->smartFilterIndex)};
}

// No range check is made, and the reference points into the current document. Copy the entry if it
// has to outlive an edit.
const ImageEditorSmartFilter& smartFilterAt(const ImageEditorViewModel& viewModel, qsizetype layerIndex,
                                            qsizetype position)
{
    return viewModel.document.get().layers[std::size_t(layerIndex)].smartFilters[std::size_t(position)];
}

// Keeps the order of the given layers. Each of them must have an entry at the position.
std::vector<qsizetype> smartFilterLayersWhere(const ImageEditorViewModel& viewModel,
                                              const std::vector<qsizetype>& layers, qsizetype position,
                                              const std::function<bool(const ImageEditorSmartFilter&)>& test)
{
    std::vector<qsizetype> passing;
    for (qsizetype index : layers) {
        if (test(smartFilterAt(viewModel, index, position)))
            passing.push_back(index);
    }
    return passing;
}

// Works even when the active layer is not a target, because the location was found on it.
const ImageEditorSmartFilter& activeSmartFilter(const ImageEditorViewModel& viewModel,
                                                const ImageEditorSmartFilterTargets& targets)
{
    return smartFilterAt(viewModel, targets.location.layerIndex, targets.location.smartFilterIndex);
}

void commitSmartFilterEntries(ImageEditorEdit& edit, const std::vector<qsizetype>& layers, qsizetype position,
                              const std::function<void(qsizetype layerIndex, ImageEditorSmartFilter&)>& change)
{
    // The entry is changed inside its list, so single entries and whole lists share one way to
    // write and publish.
    commitSmartFilterLists(edit, layers, [&](qsizetype index, std::vector<ImageEditorSmartFilter>& list) {
        change(index, list[std::size_t(position)]);
    });
}

void commitSmartFilterLists(
    ImageEditorEdit& edit, const std::vector<qsizetype>& layers,
    const std::function<void(qsizetype layerIndex, std::vector<ImageEditorSmartFilter>&)>& change)
{
    ImageEditorDocument& document = edit.document();
    for (qsizetype index : layers)
        change(index, document.layers.edit(std::size_t(index)).smartFilters);
    // Published once, after the last layer, so the layers change together rather than one by one.
    edit.publish();
}

// The first reason that applies is given, from no layer through the wrong kind to locked pixels.
// Null means the selected layer itself is no obstacle.
const char* smartFilterLayerRefusalKey(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    if (!layer)
        return "imageEditor.status.smartFilterNeedsLayer";
    if (layer->isGroup() || layer->isAdjustmentLayer() || layer->isFilterLayer())
        return "imageEditor.status.smartFilterNotCarried";
    if (document.arePixelsLockedInHierarchy(*layer))
        return "imageEditor.status.smartFilterLayerLocked";
    return nullptr;
}

// Sets the status alone; callers return their own empty result.
void failSmartFilterOperation(ImageEditorViewModel& viewModel)
{
    // Left without words: a filter the selected layer no longer holds, or
    // a setting no panel offers.
    const char* key = smartFilterLayerRefusalKey(viewModel);
    setStatus(viewModel, key ? key : "imageEditor.status.operationFailed");
}

void reportSmartFilterUnchanged(ImageEditorViewModel& viewModel)
{
    // Locked layers are no targets: the others may already be as asked.
    const char* key = smartFilterLayerRefusalKey(viewModel);
    setStatus(viewModel, key ? key : "imageEditor.status.smartFilterUnchanged");
}

// The count selects the wording: one layer gets the single title and no status text, and the
// arguments go unused. From two layers on, the status text is added if a key was given.
void recordSmartFilterEdit(ImageEditorEdit& edit, std::size_t count, const char* singleKey, const char* severalKey,
                           const char* severalStatusKey, const std::vector<L10n::Argument>& statusArguments)
{
    const QString title = L10n::string(QLatin1String(count < 2 ? singleKey : severalKey));
    if (count >= 2 && severalStatusKey)
        edit.commit(title, L10n::formatList(QLatin1String(severalStatusKey), statusArguments));
    else
        edit.commit(title);
}

} // namespace nilt
