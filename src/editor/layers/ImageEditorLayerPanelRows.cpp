/*
 * Walks the document's layers from last to first and collects those the layers panel lists, as
 * copies, as ids or as rows that refer to the document's own layers. The functions that build a
 * list make one LayerTreeIndex over the current document and ask it whether a layer's enclosing
 * groups are expanded, so a result describes only the document state it was read from. The
 * filtered lists share one walk and differ just in what they keep of each layer. The unfiltered
 * ids come instead from the listing that displayedLayerListing hands out.
 */
#include "editor/layers/ImageEditorLayerPanelRows.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/LayerTreeIndex.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorDisplayedLayerListing.h"

#include <algorithm>
#include <optional>

namespace nilt {
namespace {

// Calls `take` with each listed layer and its index, top row first. The
// panel asks on every refresh, so nothing is copied that is not listed.
// Every question up the tree goes through one index: a step up is a look-up,
// not a search of the stack, so the walk costs the layers times their depth.
template <typename Take>
void forEachListedLayer(const LayerTreeIndex& tree, const ImageEditorLayerPanelFilter& filter, Take take)
{
    const ImageEditorDocumentLayers& layers = tree.document().layers;
    const ImageEditorLayerPanelFilter::NameSearch search(filter.searchText);
    // The test reads the index before lowering it, so three layers give 2, 1, 0 and an empty stack
    // gives no pass. An unsigned index tested with >= 0 would never stop.
    for (std::size_t index = layers.size(); index-- > 0;) {
        const ImageEditorLayer& layer = layers[index];
        if (tree.areEnclosingGroupsExpanded(layer) && filter.matches(layer, tree, search))
            take(layer, index);
    }
}

} // namespace

std::vector<ImageEditorLayer> displayedLayers(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const LayerTreeIndex tree(document);
    std::vector<ImageEditorLayer> rows;
    // The whole stack is the upper limit, so no append reallocates.
    rows.reserve(document.layers.size());
    for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it) {
        if (tree.areEnclosingGroupsExpanded(*it))
            rows.push_back(*it);
    }
    return rows;
}

std::vector<QUuid> displayedLayerIDs(const ImageEditorViewModel& viewModel)
{
    // The temporary pointer holds the listing until the ids are copied out.
    return *sharedDisplayedLayerIDs(viewModel);
}

std::shared_ptr<const std::vector<QUuid>> sharedDisplayedLayerIDs(const ImageEditorViewModel& viewModel)
{
    std::shared_ptr<const ImageEditorLayerPanelListing> listing = displayedLayerListing(viewModel);
    // The aliasing constructor: the result points at the ids but shares ownership of the whole
    // listing, which therefore lives as long as a caller holds the ids.
    return {listing, &listing->ids};
}

std::vector<ImageEditorLayer> filteredLayers(const ImageEditorViewModel& viewModel,
                                             const ImageEditorLayerPanelFilter& filter)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const LayerTreeIndex tree(document);
    std::vector<ImageEditorLayer> rows;
    rows.reserve(document.layers.size());
    forEachListedLayer(tree, filter, [&](const ImageEditorLayer& layer, std::size_t) { rows.push_back(layer); });
    return rows;
}

std::vector<ImageEditorLayer> filteredLayers(const ImageEditorViewModel& viewModel, const QString& searchText,
                                             ImageEditorLayerKindFilter kind,
                                             std::optional<ImageEditorLayerLabelColor> labelColor,
                                             ImageEditorLayerStateFilter state,
                                             ImageEditorLayerAttributeFilter attribute)
{
    // Designated initialisers must follow the order in which the filter declares its fields, so
    // labelColor stands before kind here, unlike in the parameters.
    return filteredLayers(
        viewModel,
        ImageEditorLayerPanelFilter{
            .searchText = searchText, .labelColor = labelColor, .kind = kind, .state = state, .attribute = attribute});
}

std::vector<QUuid> filteredLayerIDs(const ImageEditorViewModel& viewModel, const ImageEditorLayerPanelFilter& filter)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const LayerTreeIndex tree(document);
    std::vector<QUuid> rows;
    rows.reserve(document.layers.size());
    forEachListedLayer(tree, filter, [&](const ImageEditorLayer& layer, std::size_t) { rows.push_back(layer.id); });
    return rows;
}

std::vector<ImageEditorLayerPanelRow> listedLayerRows(const ImageEditorViewModel& viewModel,
                                                      const ImageEditorLayerPanelFilter& filter)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const LayerTreeIndex tree(document);
    // A link counts when it names another layer of the document.
    const auto hasLinks = [&](const ImageEditorLayer& layer) {
        // A layer's own id and ids that no layer of the document has are passed over, so a layer
        // linked only to a deleted one shows no link.
        return std::ranges::any_of(layer.linkedLayerIDs, [&](const QUuid& linked) {
            return linked != layer.id && document.layers.indexOf(linked).has_value();
        });
    };
    std::vector<ImageEditorLayerPanelRow> rows;
    rows.reserve(document.layers.size());
    forEachListedLayer(tree, filter, [&](const ImageEditorLayer& layer, std::size_t index) {
        // The row's reference binds to the layer inside document.layers, since the walk passes
        // references on. That member also makes rows unassignable, so the list cannot be sorted in
        // place.
        rows.push_back({layer, index, tree.nestingDepth(layer), tree.isLockedInHierarchy(layer), hasLinks(layer)});
    });
    return rows;
}

} // namespace nilt
