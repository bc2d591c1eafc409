#include "document/ImageEditorRetainedLayerTables.h"

namespace nilt::ImageEditorRetainedLayerTables {

std::pair<std::size_t, std::size_t> rangeNotKeptBetween(const std::shared_ptr<const RetainedLayerList>& mine,
                                                        const std::shared_ptr<const RetainedLayerList>& theirs)
{
    // A list made from the other shares its layers on either side of the
    // ones it retained anew.
    const RetainedLayerList* made = mine->base.lock() == theirs   ? mine.get()
                                    : theirs->base.lock() == mine ? theirs.get()
                                                                  : nullptr;
    return {made ? made->keptBelow : 0, mine->layers.size() - (made ? made->keptAbove : 0)};
}

std::optional<std::vector<std::size_t>> layersDiffering(const std::shared_ptr<const RetainedLayerList>& mine,
                                                        const std::shared_ptr<const RetainedLayerList>& theirs)
{
    if (mine->layers.size() != theirs->layers.size())
        return std::nullopt;
    std::vector<std::size_t> differing;
    if (mine == theirs)
        return differing;
    const auto [below, end] = rangeNotKeptBetween(mine, theirs);
    for (std::size_t i = below; i < end; ++i) {
        const std::shared_ptr<const RetainedLayer>& a = mine->layers[i];
        const std::shared_ptr<const RetainedLayer>& b = theirs->layers[i];
        if (a == b)
            continue;
        // Layers of one skeleton (one placed apart from the other) are of
        // one id without a read of it: an undo of a comp that moved 10,000
        // layers read both skeletons of each.
        if (a->skeleton != b->skeleton && a->skeleton->layer.id != b->skeleton->layer.id)
            return std::nullopt;
        differing.push_back(i);
    }
    return differing;
}

} // namespace nilt::ImageEditorRetainedLayerTables
