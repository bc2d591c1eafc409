/*
 * Copies what the inspector sections read of a document into values that compare with ==, with
 * sizes or cache keys standing in for bitmaps. The layer reads first gather indices of the
 * selected layers, the groups around them and the members below them, then sort, thin out and
 * copy. The selection reads build on these and give nothing when they do; the pixel reads gather
 * on their own under the same limit.
 */
#include "workspace/sections/ImageEditorInspectorLayerReads.h"

#include "document/ImageEditorDocument.h"

#include <algorithm>

namespace nilt {

namespace {

// The image's size with no bitmap: an edit of its pixels leaves it equal.
PlatformImage sizeAlone(const PlatformImage& image) { return PlatformImage(image.size, QImage()); }

} // namespace

std::optional<ImageEditorInspectorLayerReads> ImageEditorInspectorLayerReads::of(const ImageEditorDocument& document)
{
    // A cheap way out before any walk over the layers; exactly mostLayers still passes. The count
    // is checked again below, once groups and members have been added.
    if (document.selectedLayerIDs.size() > mostLayers)
        return std::nullopt;
    ImageEditorInspectorLayerReads reads;
    reads.selectedIDs = document.selectedLayerIDs;
    reads.activeID = document.selectedLayerID;
    reads.canvasSize = document.canvasSize;
    std::vector<std::size_t> indices = document.layers.indicesOf(document.selectedLayerIDs);
    // The active layer is added even if the selection does not hold it. An ID the document lacks
    // adds nothing.
    if (reads.activeID) {
        if (const std::optional<std::size_t> active = document.layers.indexOf(*reads.activeID))
            indices.push_back(*active);
    }
    // Fixed before the loop, which appends to `indices`. The enclosing groups it appends are thus
    // not walked themselves and never enter `groups`, so their other members stay out.
    const std::size_t selected = indices.size();
    std::set<QUuid> groups;
    for (std::size_t i = 0; i < selected; ++i) {
        const ImageEditorLayer& layer = document.layers[indices[i]];
        for (const qsizetype group : document.enclosingGroupIndices(layer))
            indices.push_back(std::size_t(group));
        if (layer.isGroup())
            groups.insert(layer.id);
    }
    // A selected group's members at every depth: its stack layout, and the
    // edits that reach through it to them, read them.
    for (std::size_t found = 0; found != groups.size();) {
        // Passes repeat until one adds no group, because a nested group may come before its parent
        // in the list. With A selected, B in A and C in B, listed C, B, A: the first pass finds B,
        // the second C, and the third adds nothing and ends the loop.
        found = groups.size();
        for (const ImageEditorLayer& layer : document.layers) {
            if (layer.groupID && groups.contains(*layer.groupID) && layer.isGroup())
                groups.insert(layer.id);
        }
    }
    if (!groups.empty()) {
        for (std::size_t i = 0; i < document.layers.size(); ++i) {
            // Direct members are enough here, since `groups` already holds the nested groups of
            // every depth.
            if (const std::optional<QUuid>& group = document.layers[i].groupID; group && groups.contains(*group))
                indices.push_back(i);
        }
    }
    // Unique drops only neighbouring duplicates, so the sort must come first: {4, 1, 4} becomes
    // {1, 4}. It also puts the copies in document order.
    std::ranges::sort(indices);
    const auto [last, end] = std::ranges::unique(indices);
    indices.erase(last, end);
    if (indices.size() > mostLayers)
        return std::nullopt;
    reads.layers.reserve(indices.size());
    for (const std::size_t index : indices) {
        ImageEditorLayer layer = document.layers[index];
        // Taken before the bitmap is dropped from this copy; the document's own layer keeps its
        // bitmap.
        reads.pixelSizes.push_back(layer.image.pixelSize());
        layer.image = sizeAlone(layer.image);
        if (layer.mask)
            layer.mask = sizeAlone(*layer.mask);
        if (layer.postFilterCutoutMask)
            layer.postFilterCutoutMask = sizeAlone(*layer.postFilterCutoutMask);
        reads.layers.push_back(std::move(layer));
    }
    return reads;
}

std::optional<ImageEditorInspectorSelectionReads>
ImageEditorInspectorSelectionReads::of(const ImageEditorDocument& document)
{
    std::optional<ImageEditorInspectorLayerReads> layers = ImageEditorInspectorLayerReads::of(document);
    if (!layers)
        return std::nullopt;
    ImageEditorInspectorSelectionReads reads;
    reads.layers = std::move(*layers);
    reads.selection = document.selection;
    reads.savedSelection = document.savedSelection;
    return reads;
}

std::optional<ImageEditorInspectorSelectedPixels>
ImageEditorInspectorSelectedPixels::of(const ImageEditorDocument& document)
{
    ImageEditorInspectorSelectedPixels pixels;
    const std::vector<std::size_t> selected = document.layers.indicesOf(document.selectedLayerIDs);
    // A group's or a clipped layer's pixels come of other layers too.
    const bool readsOthers = std::ranges::any_of(selected, [&](std::size_t index) {
        return document.layers[index].isGroup() || document.layers[index].isClippingMask;
    });
    const auto add = [&](const ImageEditorLayer& layer) {
        pixels.images.push_back({layer.image.size, layer.image.bitmap.cacheKey()});
        // A layer without a mask still adds an empty entry, so each layer takes exactly two places
        // and adding or removing a mask shows as a difference.
        pixels.images.push_back(
            layer.mask ? ImageEditorInspectorSelectedPixels::Image{layer.mask->size, layer.mask->bitmap.cacheKey()}
                       : ImageEditorInspectorSelectedPixels::Image{});
    };
    // The limit applies to the layers about to be added: in a document of 1000 layers, three plain
    // selected ones pass, but one selected clipped layer gives nothing.
    if ((readsOthers ? document.layers.size() : selected.size()) > ImageEditorInspectorLayerReads::mostLayers)
        return std::nullopt;
    // The whole document is taken, so a stroke on a layer unrelated to the selection also makes
    // these reads unequal.
    if (readsOthers) {
        for (const ImageEditorLayer& layer : document.layers)
            add(layer);
    } else {
        for (const std::size_t index : selected)
            add(document.layers[index]);
    }
    return pixels;
}

} // namespace nilt
