/*
 * Lets a document retained after another share its set of selected layer ids when the two sets are
 * equal, and counts, for the whole process, the times a new set was made instead.
 */
#include "document/ImageEditorRetainedDocumentState.h"

#include <atomic>

namespace nilt {
namespace {

std::atomic<std::int64_t> selectedLayerIDSetsCopiedCount{0};

} // namespace

std::shared_ptr<const std::set<QUuid>>
ImageEditorRetainedDocumentState::layerIDsSharedWith(const ImageEditorRetainedDocumentState* previous,
                                                     const std::set<QUuid>& ids)
{
    // With no previous document the ids are copied, even when empty.
    if (previous && *previous->selectedLayerIDs == ids)
        return previous->selectedLayerIDs;
    selectedLayerIDSetsCopiedCount.fetch_add(1, std::memory_order_relaxed);
    return std::make_shared<const std::set<QUuid>>(ids);
}

std::int64_t ImageEditorRetainedDocumentState::layerIDSetsCopied() { return selectedLayerIDSetsCopiedCount.load(); }

} // namespace nilt
