/*
 * Answers read-only questions about stack groups by scanning the document's flat layer list, where
 * a layer's groupID names its parent. canRelayoutStack builds on the membership queries: it
 * collects the layers a relayout would move and looks for a position lock among them. The
 * selection queries first resolve the selected layer and then give nothing, or false, when there
 * is none. Returned indices count into the list as it stands, so they go stale once layers are
 * inserted, removed or reordered.
 */
#include "components/ImageEditorStackLayoutQueries.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"

#include <algorithm>

namespace nilt {
namespace {

const ImageEditorLayer* layerWithID(const ImageEditorDocument& document, const QUuid& id)
{
    const auto found = std::ranges::find(document.layers, id, &ImageEditorLayer::id);
    // The pointer goes into the layer list and must not outlive a change to it. An id that no
    // layer carries gives null, so a stale selection is treated like no selection.
    return found == document.layers.end() ? nullptr : &*found;
}

const ImageEditorLayer* selectedStackLayer(const ImageEditorDocument& document)
{
    return document.selectedLayerID ? layerWithID(document, *document.selectedLayerID) : nullptr;
}

} // namespace

std::vector<qsizetype> stackChildIndices(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    std::vector<qsizetype> indices;
    if (!layer.isGroup())
        return indices;
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        const ImageEditorLayer& child = document.layers[std::size_t(i)];
        // A background child is kept here too unless it is also excluded. With the list [a in g, b
        // in g but excluded, c in another group, g] the result for g is {0}.
        if (child.groupID == layer.id && !child.isStackLayoutExcluded)
            indices.push_back(i);
    }
    return indices;
}

std::vector<qsizetype> stackBackgroundIndices(const ImageEditorDocument& document, const QUuid& groupID)
{
    std::vector<qsizetype> indices;
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        const ImageEditorLayer& child = document.layers[std::size_t(i)];
        if (child.groupID == groupID && child.isStackLayoutBackground)
            indices.push_back(i);
    }
    return indices;
}

std::set<QUuid> subtreeLayerIDs(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    std::set<QUuid> ids{layer.id};
    if (!layer.isGroup())
        return ids;
    for (const ImageEditorLayer& other : document.layers) {
        // Looks upwards from every layer instead of descending from the group. For a text in group
        // h inside group g, both h and g enclose the text, so it is collected for g as well.
        for (qsizetype index : document.enclosingGroupIndices(other)) {
            if (document.layers[std::size_t(index)].id == layer.id) {
                ids.insert(other.id);
                break;
            }
        }
    }
    return ids;
}

bool canRelayoutStack(const ImageEditorDocument& document, const QUuid& groupID)
{
    const auto group = std::ranges::find_if(document.layers, [&](const ImageEditorLayer& layer) {
        return layer.id == groupID && layer.isGroup() && layer.stackLayout;
    });
    if (group == document.layers.end() || document.isPositionLockedInHierarchy(*group))
        return false;
    // Background children add just their own id, stack children their whole subtree. A set,
    // because one layer can qualify in both ways.
    std::set<QUuid> moved;
    for (qsizetype index : stackBackgroundIndices(document, groupID))
        moved.insert(document.layers[std::size_t(index)].id);
    for (qsizetype index : stackChildIndices(document, *group))
        moved.merge(subtreeLayerIDs(document, document.layers[std::size_t(index)]));
    // With nothing to move this is true, so an unlocked stack without children passes.
    return std::ranges::none_of(document.layers, [&](const ImageEditorLayer& layer) {
        return moved.contains(layer.id) && document.isPositionLockedInHierarchy(layer);
    });
}

std::optional<ImageEditorStackLayout> selectedStackLayout(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = selectedStackLayer(viewModel.document.get());
    if (!layer || !layer->isGroup())
        return std::nullopt;
    return layer->stackLayout;
}

std::optional<ImageEditorStackChildLayout> selectedStackChildLayout(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer* layer = selectedStackLayer(document);
    if (!layer || layer->isStackLayoutExcluded || layer->isStackLayoutBackground || !layer->groupID)
        return std::nullopt;
    // Any layer with the parent's id and a stack layout counts, whatever its kind.
    const bool parentStacks = std::ranges::any_of(document.layers, [&](const ImageEditorLayer& other) {
        return other.id == *layer->groupID && other.stackLayout;
    });
    if (!parentStacks)
        return std::nullopt;
    // A child without settings of its own reads the same as one that stores the defaults.
    return layer->stackChildLayout.value_or(ImageEditorStackChildLayout{});
}

bool canReflowSelectedStackLayout(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer* layer = selectedStackLayer(document);
    // The emptiness test is needed because canRelayoutStack accepts an empty stack; it also
    // rejects a selected layer that is no group.
    return layer && !stackChildIndices(document, *layer).empty() && canRelayoutStack(document, layer->id);
}

} // namespace nilt
