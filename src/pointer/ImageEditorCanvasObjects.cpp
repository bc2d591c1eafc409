/*
 * Finds the visible component instance groups of a document and gives each the united frame of its
 * visible direct children. One pass over the layers collects the groups, a second gathers children
 * by group id, and a last step joins the two, dropping groups without such a child.
 */
#include "pointer/ImageEditorCanvasObjects.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "platform/RectMath.h"
#include "pointer/NiltVisiblePixelProbe.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nilt {

std::vector<NiltCanvasObject> canvasObjects(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::map<QUuid, NiltCanvasObject> groups;
    for (qsizetype index = 0; index < qsizetype(document.layers.size()); ++index) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        if (layer.isGroup() && layer.niltComponentInstance && document.isLayerVisibleInHierarchy(layer))
            groups.try_emplace(layer.id, NiltCanvasObject{layer.id, layer.niltComponentInstance->kind, {}, index});
    }
    if (groups.empty())
        return {};
    // Deeper content counts through the frame of the nested group layer,
    // which is itself a direct child.
    std::map<QUuid, std::pair<QRectF, qsizetype>> children;
    // A pass of its own, as a child may stand before its group in the list.
    for (qsizetype index = 0; index < qsizetype(document.layers.size()); ++index) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        if (!layer.groupID || !groups.contains(*layer.groupID) || !document.isLayerVisibleInHierarchy(layer))
            continue;
        const QRectF frame = RectMath::standardized(layer.frame);
        // The first child sets the frame and index; later ones widen the frame and raise the
        // index.
        auto [it, inserted] = children.try_emplace(*layer.groupID, frame, index);
        if (!inserted)
            it->second = {RectMath::united(it->second.first, frame), std::max(it->second.second, index)};
    }
    std::vector<NiltCanvasObject> objects;
    for (auto& [id, object] : groups) {
        const auto child = children.find(id);
        if (child == children.end())
            continue;
        object.frame = child->second.first;
        // A group at 2 with children at 3 and 5 gets 5; a group at 6 keeps 6.
        object.frontIndex = std::max(object.frontIndex, child->second.second);
        objects.push_back(object);
    }
    return objects;
}

} // namespace nilt
