/*
 * Changes which layers are selected, by click, range, all or parent group. Each command works out
 * the new set and the active layer from the current document and passes them to writeSelection,
 * the one place that writes them. selectLayer and selectLayerRange also keep
 * layerSelectionAnchorID, where the next range starts.
 */
#include "layers/ImageEditorLayerSelectionCommands.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>
#include <set>

namespace nilt {
namespace {

bool hasLayer(const ImageEditorDocument& document, const QUuid& id)
{
    return std::ranges::any_of(document.layers, [&](const ImageEditorLayer& layer) { return layer.id == id; });
}

// Takes its arguments by value, so callers may pass ids read from the document being changed.
void writeSelection(ImageEditorViewModel& viewModel, std::set<QUuid> ids, std::optional<QUuid> active)
{
    // Set before the write because it applies to the next document mutation: a new selection
    // alters no pixels, so the rendered images can stay.
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.selectedLayerIDs = std::move(ids);
        document.selectedLayerID = std::move(active);
    });
    viewModel.readouts.isEditingLayerMask = false;
}

} // namespace

// selectsMask rules out toggling and selects the layer alone; mask editing is not turned on here,
// and writeSelection turns it off.
void selectLayer(ImageEditorViewModel& viewModel, const QUuid& id, bool selectsMask, bool togglesSelection)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!hasLayer(document, id))
        return;
    if (!togglesSelection || selectsMask) {
        const bool alreadySole = document.selectedLayerIDs == std::set<QUuid>{id} && document.selectedLayerID == id;
        // While a mask is being edited the write still goes ahead, as it is what returns editing
        // to the layer.
        if (alreadySole && !viewModel.readouts.isEditingLayerMask.get())
            return;
        writeSelection(viewModel, {id}, id);
        viewModel.documentLevel.layerSelectionAnchorID = id;
        return;
    }
    std::set<QUuid> ids = document.selectedLayerIDs;
    std::optional<QUuid> active = document.selectedLayerID;
    // The only selected layer stays selected: a toggle never empties the
    // selection.
    if (!ids.contains(id) || ids.size() == 1) {
        // For the sole selected layer the insert changes nothing, but the layer becomes the active
        // one.
        ids.insert(id);
        active = id;
    } else {
        ids.erase(id);
        if (active == id) {
            active.reset();
            // Searched from the end of the layer list: with three layers selected and the third
            // active, toggling the third off makes the second active.
            for (auto layer = document.layers.rbegin(); layer != document.layers.rend() && !active; ++layer) {
                if (ids.contains(layer->id))
                    active = layer->id;
            }
        }
    }
    // Read before ids is moved from.
    const bool stillSelected = ids.contains(id);
    writeSelection(viewModel, std::move(ids), active);
    viewModel.documentLevel.layerSelectionAnchorID = stillSelected ? std::optional<QUuid>(id) : active;
}

void selectLayerRange(ImageEditorViewModel& viewModel, const QUuid& id, std::vector<QUuid> order, bool extending)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The order may name layers that are gone; they are dropped first so that no missing id is
    // selected.
    std::erase_if(order, [&](const QUuid& entry) { return !hasLayer(document, entry); });
    const auto target = std::ranges::find(order, id);
    if (target == order.end())
        return;
    const std::optional<QUuid>& anchorID = viewModel.documentLevel.layerSelectionAnchorID;
    // The range starts at the stored anchor, else at the active layer, else at the clicked layer
    // itself, which then is the whole range.
    QUuid anchor = id;
    if (anchorID && std::ranges::find(order, *anchorID) != order.end())
        anchor = *anchorID;
    else if (document.selectedLayerID && std::ranges::find(order, *document.selectedLayerID) != order.end())
        anchor = *document.selectedLayerID;
    auto low = target;
    auto high = std::ranges::find(order, anchor);
    // The clicked layer may come before the anchor. With the anchor fourth and the click second,
    // the swap gives second to fourth, and high + 1 includes the last.
    if (high < low)
        std::swap(low, high);
    std::set<QUuid> ids = extending ? document.selectedLayerIDs : std::set<QUuid>{};
    ids.insert(low, high + 1);
    // Counted before the move; when extending, it includes the layers selected earlier.
    const qlonglong count = qlonglong(ids.size());
    writeSelection(viewModel, std::move(ids), id);
    // The anchor stays where the range began, so another range click pivots on the same layer.
    viewModel.documentLevel.layerSelectionAnchorID = anchor;
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.layerRangeSelected"), count);
}

void selectAllLayers(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.layers.empty())
        return;
    std::set<QUuid> ids;
    for (const ImageEditorLayer& layer : document.layers)
        ids.insert(layer.id);
    // Only the set is compared, so with all layers selected the active one is left as it is.
    if (ids == document.selectedLayerIDs)
        return;
    const qlonglong count = qlonglong(document.layers.size());
    // Copied before the write, since document refers to the live document.
    const QUuid top = document.layers.back().id;
    writeSelection(viewModel, std::move(ids), top);
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.layerSelectAll"), count);
}

void selectParentGroup(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> active = document.selectedLayer();
    // The group is held as a copy, so its id and name can still be read after the selection is
    // written.
    const std::optional<ImageEditorLayer> group = active ? document.parentGroup(*active) : std::nullopt;
    if (!group) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerNotInGroup"));
        return;
    }
    writeSelection(viewModel, {group->id}, group->id);
    viewModel.workspace.statusText =
        L10n::format(QStringLiteral("imageEditor.status.layerParentGroupSelected"), group->name);
}

} // namespace nilt
