#include "selection/ImageEditorCopyAvailability.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "layers/ImageEditorLayerHierarchyDeletion.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <algorithm>
#include <set>

namespace nilt {

bool canCopySelectedLayers(const ImageEditorViewModel& viewModel)
{
    // The first selected layer outside every selected group answers.
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel), [&](std::size_t i) {
        return !ImageEditorLayerCompositeHierarchy::hasAncestorIn(document.layers[i], document.selectedLayerIDs,
                                                                  document.layers);
    });
}

bool canCutSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // What the deletion's plan decides, read from the kept selection: the
    // cut takes the selected layers outside every selected group with their
    // members, refuses when one of them is locked, and must leave a layer.
    if (isMovingLayers(viewModel))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorDocumentLayers& layers = document.layers;
    const std::set<QUuid>& selected = document.selectedLayerIDs;
    const auto held = keptSelectedLayerIndices(viewModel);
    bool anyRoot = false;
    for (const std::size_t i : *held) {
        const ImageEditorLayer& layer = layers[i];
        if (ImageEditorLayerCompositeHierarchy::hasAncestorIn(layer, selected, layers))
            continue;
        if (document.isLayerLockedInHierarchy(layer))
            return false;
        anyRoot = true;
    }
    if (!anyRoot)
        return false;
    // A layer stays when neither it nor a group around it is selected.
    if (held->size() == layers.size())
        return false;
    return std::ranges::any_of(layers, [&](const ImageEditorLayer& layer) {
        return !selected.contains(layer.id)
               && !ImageEditorLayerCompositeHierarchy::hasAncestorIn(layer, selected, layers);
    });
}

bool canCopy(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().selection ? canCopySelection(viewModel) : canCopySelectedLayers(viewModel);
}

bool canCut(const ImageEditorViewModel& viewModel)
{
    if (viewModel.document.get().selection)
        return canCopySelection(viewModel) && canClearSelectionPixels(viewModel);
    return canCutSelectedLayers(viewModel);
}

} // namespace nilt
