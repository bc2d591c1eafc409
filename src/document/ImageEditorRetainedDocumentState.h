#pragma once

// What a retained document holds, and the walks over its pixel fields that
// retaining, restoring and reading it share: for the retained document alone.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedLayerTables.h"
#include "document/ImageEditorRetainedRegistry.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <type_traits>
#include <vector>

namespace nilt {

struct ImageEditorRetainedDocumentState {
    using LayerList = ImageEditorRetainedLayerTables::RetainedLayerList;
    ImageEditorDocument fields; // every field but the layers, the pixels and the selected layers' ids
    // Shared by the documents retained in a row of one selection: each step
    // retains the document before and after it, and a copy of each of the
    // thousands of ids a selection may hold cost a step an allocation apiece.
    std::shared_ptr<const std::set<QUuid>> selectedLayerIDs = noLayerIDs();
    // Bottom first; shared whole by the documents retained from one live list.
    std::shared_ptr<const LayerList> layerList = noLayers();
    // The masks outside the layers, in the order of their fields.
    std::vector<std::shared_ptr<const ImageEditorRetainedRegistry::Pixels>> documentPixels;
    // withoutPixels(), made once asked for: most steps are never asked.
    mutable std::once_flag skeletonMade;
    mutable ImageEditorDocument skeleton;

    [[nodiscard]] const ImageEditorRetainedLayerTables::RetainedLayerRuns& layers() const { return layerList->layers; }
    [[nodiscard]] ImageEditorDocument fieldsWithSelectedLayerIDs() const
    {
        ImageEditorDocument document = fields;
        document.selectedLayerIDs = *selectedLayerIDs;
        return document;
    }
    // `ids` as `previous` holds them when they are the same, else a copy.
    [[nodiscard]] static std::shared_ptr<const std::set<QUuid>>
    layerIDsSharedWith(const ImageEditorRetainedDocumentState* previous, const std::set<QUuid>& ids);
    // The copies layerIDsSharedWith made, in the process.
    [[nodiscard]] static std::int64_t layerIDSetsCopied();

private:
    static const std::shared_ptr<const std::set<QUuid>>& noLayerIDs()
    {
        static const auto& none =
            *new std::shared_ptr<const std::set<QUuid>>(std::make_shared<const std::set<QUuid>>());
        return none;
    }
    static const std::shared_ptr<const LayerList>& noLayers()
    {
        static const auto& none = *new std::shared_ptr<const LayerList>(std::make_shared<const LayerList>());
        return none;
    }
};

namespace ImageEditorRetainedDocumentFields {

using ImageEditorRetainedRegistry::Field;
using ImageEditorRetainedRegistry::Slot;

// Every pixel field of one layer, in one fixed order, its image first.
template <typename Layer, typename OnImage, typename OnMask>
void forEachLayerPixelField(Layer& layer, OnImage&& onImage, OnMask&& onMask)
{
    onImage(Slot{layer.id, {}, Field::layerImage}, layer.image);
    if (layer.mask)
        onImage(Slot{layer.id, {}, Field::layerMask}, *layer.mask);
    if (layer.postFilterCutoutMask)
        onImage(Slot{layer.id, {}, Field::cutoutMask}, *layer.postFilterCutoutMask);
    if (layer.niltFigma->niltFigmaImageFillSourceImage) {
        const Slot slot{layer.id, {}, Field::imageFillSource};
        if constexpr (std::is_const_v<Layer>)
            onImage(slot, *layer.niltFigma->niltFigmaImageFillSourceImage);
        else
            onImage(slot, *layer.niltFigma.edit().niltFigmaImageFillSourceImage);
    }
    for (auto& filter : layer.smartFilters) {
        if (filter.mask)
            onMask(Slot{layer.id, filter.id, Field::smartFilterMask}, *filter.mask);
    }
}

// Every pixel field of a document but its layers' (masks all), in one
// fixed order.
template <typename Document, typename OnMask>
void forEachDocumentPixelField(Document& document, OnMask&& onMask)
{
    for (auto& channel : document.alphaChannels)
        onMask(Slot{channel.id, {}, Field::channel}, channel.mask);
    if (document.selection && document.selection->rasterMask)
        onMask(Slot{{}, {}, Field::selection}, *document.selection->rasterMask);
    if (document.savedSelection && document.savedSelection->rasterMask)
        onMask(Slot{{}, {}, Field::savedSelection}, *document.savedSelection->rasterMask);
}

// The first retained layer from the bottom with id `id`, if any.
inline const ImageEditorRetainedLayerTables::RetainedLayer*
retainedLayerWithID(const ImageEditorRetainedDocumentState& state, const QUuid& id)
{
    const auto found =
        std::ranges::find_if(state.layers(), [&](const auto& layer) { return layer->skeleton->layer.id == id; });
    return found == state.layers().end() ? nullptr : found->get();
}

} // namespace ImageEditorRetainedDocumentFields

} // namespace nilt
