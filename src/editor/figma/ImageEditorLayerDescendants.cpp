#include "editor/figma/ImageEditorLayerDescendants.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"

#include <vector>

namespace nilt {

std::set<QUuid> layerAndDescendantIDs(const ImageEditorDocument& document, const QUuid& layerID)
{
    std::set<QUuid> found;
    std::set<QUuid> expanded{layerID};
    std::vector<QUuid> worklist{layerID};
    while (!worklist.empty()) {
        const QUuid parent = worklist.back();
        worklist.pop_back();
        for (const ImageEditorLayer& layer : document.layers) {
            if (layer.groupID != parent)
                continue;
            found.insert(layer.id);
            if (expanded.insert(layer.id).second)
                worklist.push_back(layer.id);
        }
    }
    found.erase(layerID);
    return found;
}

std::set<QUuid> layerAndDescendantIDs(const ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    return layerAndDescendantIDs(viewModel.document.get(), layerID);
}

} // namespace nilt
