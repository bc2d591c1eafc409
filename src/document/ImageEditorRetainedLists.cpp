/*
 * Counts the layers lying outside the runs that a list shares, below and above, with a list of its
 * lineage still found in the shared retained lists.
 */
#include "document/ImageEditorRetainedLists.h"

#include "document/ImageEditorRetainedLayerTables.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace nilt {

using ImageEditorRetainedLayerTables::RetainedLayerList;
using ImageEditorRetainedLayerTables::RetainedLayerLists;

std::size_t layersRetainingWalks(const ImageEditorDocumentLayers& layers)
{
    if (RetainedLayerLists::shared().find(layers.identity()))
        return 0;
    // As retainedLayersOf finds what it walks beside.
    const std::size_t count = layers.size();
    std::shared_ptr<const RetainedLayerList> base;
    const std::optional<ImageEditorDocumentLayers::Lineage> lineage = layers.nearestLineage([&](std::uint64_t since) {
        base = RetainedLayerLists::shared().find(since);
        return base != nullptr;
    });
    // Kept runs longer together than the shorter list would overlap, and the unsigned subtraction
    // below could wrap, so the whole count is returned.
    if (!base || lineage->keptBelow + lineage->keptAbove > std::min(count, base->layers.size()))
        return count;
    // With 10 layers, 6 kept below and 3 above, 1 is left.
    return count - lineage->keptBelow - lineage->keptAbove;
}

} // namespace nilt
