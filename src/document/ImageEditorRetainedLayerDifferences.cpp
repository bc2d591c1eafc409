/*
 * Compares two retained layer lists index by index, by pointer rather than by content, narrowing
 * the walk when one list was made directly from the other.
 */
#include "document/ImageEditorRetainedLayerTables.h"

namespace nilt::ImageEditorRetainedLayerTables {

std::optional<std::vector<std::size_t>> layersDiffering(const std::shared_ptr<const RetainedLayerList>& mine,
                                                        const std::shared_ptr<const RetainedLayerList>& theirs)
{
    if (mine->layers.size() != theirs->layers.size())
        return std::nullopt;
    std::vector<std::size_t> differing;
    if (mine == theirs)
        return differing;
    // An expired base locks to null and matches neither list, so the walk then covers every index:
    // slower, with the same result.
    const RetainedLayerList* made = mine->base.lock() == theirs   ? mine.get()
                                    : theirs->base.lock() == mine ? theirs.get()
                                                                  : nullptr;
    const std::size_t below = made ? made->keptBelow : 0;
    // With 10 layers, keptBelow 3 and keptAbove 5, only indices 3 and 4 are visited.
    const std::size_t end = mine->layers.size() - (made ? made->keptAbove : 0);
    for (std::size_t i = below; i < end; ++i) {
        const std::shared_ptr<const RetainedLayer>& a = mine->layers[i];
        const std::shared_ptr<const RetainedLayer>& b = theirs->layers[i];
        if (a == b)
            continue;
        // One mismatched id discards the indices gathered so far, since positions no longer pair
        // the same layers.
        if (a->skeleton->layer.id != b->skeleton->layer.id)
            return std::nullopt;
        differing.push_back(i);
    }
    return differing;
}

} // namespace nilt::ImageEditorRetainedLayerTables
