/*
 * Collects the layers nested under a layer with an explicit worklist instead of recursion, so deep
 * nesting cannot exhaust the call stack. A shared atomic counter adds up the entries read by every
 * walk.
 */
#include "editor/figma/ImageEditorLayerDescendants.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"

#include <atomic>
#include <vector>

namespace nilt {
namespace {

std::atomic<std::int64_t> descendantEntriesReadCount{0};

} // namespace

std::set<QUuid> layerAndDescendantIDs(const ImageEditorDocument& document, const QUuid& layerID)
{
    std::set<QUuid> found;
    std::set<QUuid> expanded{layerID};
    std::vector<QUuid> worklist{layerID};
    while (!worklist.empty()) {
        const QUuid parent = worklist.back();
        worklist.pop_back();
        // Each layer met is a member: a walk of the whole stack per member
        // would cost a group of thousands millions of reads.
        const std::vector<std::size_t> members = document.layers.indicesInGroup(parent);
        // A group of three members adds 4, a layer without members adds 1.
        descendantEntriesReadCount += std::int64_t(members.size()) + 1;
        for (const std::size_t index : members) {
            const ImageEditorLayer& layer = document.layers[index];
            found.insert(layer.id);
            if (expanded.insert(layer.id).second)
                worklist.push_back(layer.id);
        }
    }
    // A cycle can lead back to the start: if A and B are each in the other's group, a walk from A
    // finds both, and this leaves B.
    found.erase(layerID);
    return found;
}

std::set<QUuid> layerAndDescendantIDs(const ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    return layerAndDescendantIDs(viewModel.document.get(), layerID);
}

std::int64_t layerDescendantEntriesRead() { return descendantEntriesReadCount.load(); }

} // namespace nilt
