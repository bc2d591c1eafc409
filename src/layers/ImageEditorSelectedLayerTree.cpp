/*
 * Answers two questions about nested groups by walking ids: upwards through groupID links, and
 * downwards through an explicit stack of groups. Both walks remember the groups they have met, so
 * a looped chain cannot keep them running.
 */
#include "layers/ImageEditorSelectedLayerTree.h"

#include "document/ImageEditorDocumentLayers.h"

#include <algorithm>
#include <vector>

namespace nilt::ImageEditorSelectedLayerTree {

bool hasSelectedAncestor(const ImageEditorDocumentLayers& layers, const ImageEditorLayer& layer,
                         const std::set<QUuid>& selected)
{
    // A chain is rarely deeper than a few groups: a linear look beats a set.
    std::vector<QUuid> visited;
    // The walk starts at the enclosing group, so the layer's own presence in `selected` does not
    // count.
    std::optional<QUuid> group = layer.groupID;
    while (group) {
        if (std::ranges::find(visited, *group) != visited.end())
            return false;
        visited.push_back(*group);
        const std::optional<std::size_t> index = layers.indexOf(*group);
        if (!index)
            return false;
        // Asked only after the id was found among the layers: a selected id that names no layer is
        // no ancestor.
        if (selected.contains(*group))
            return true;
        const ImageEditorLayer& parent = layers[*index];
        if (!parent.isGroup())
            return false;
        group = parent.groupID;
    }
    return false;
}

bool anyInGroupTree(const ImageEditorDocumentLayers& layers, const QUuid& groupID,
                    const std::function<bool(const ImageEditorLayer&)>& test)
{
    std::set<QUuid> expanded{groupID};
    std::vector<QUuid> pending{groupID};
    while (!pending.empty()) {
        const QUuid parent = pending.back();
        pending.pop_back();
        for (const std::size_t index : layers.indicesInGroup(parent)) {
            const ImageEditorLayer& member = layers[index];
            if (test(member))
                return true;
            // Each group is queued once, and `groupID` is in the set from the start, so a loop
            // back to it is not expanded again.
            if (member.isGroup() && expanded.insert(member.id).second)
                pending.push_back(member.id);
        }
    }
    return false;
}

} // namespace nilt::ImageEditorSelectedLayerTree
