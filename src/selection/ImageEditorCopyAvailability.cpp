#include "selection/ImageEditorCopyAvailability.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "layers/ImageEditorLayerHierarchyDeletion.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <algorithm>
#include <set>

namespace nilt {

bool canCopySelectedLayers(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return !ImageEditorLayerCompositeHierarchy::rootLayerIDs(document.layers, document.selectedLayerIDs).empty();
}

bool canCutSelectedLayers(const ImageEditorViewModel& viewModel)
{
    if (isMovingLayers(viewModel))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> roots =
        ImageEditorLayerCompositeHierarchy::rootLayerIDs(document.layers, document.selectedLayerIDs);
    if (roots.empty())
        return false;
    const std::set<QUuid> deleted = ImageEditorLayerHierarchyDeletion::deletedLayerIDs(
        document.layers, document.selectedLayerIDs,
        [&document](const ImageEditorLayer& layer) { return document.isLayerLockedInHierarchy(layer); });
    // A root the planner leaves in place is one it refused.
    if (!std::ranges::includes(deleted, roots))
        return false;
    return std::ranges::any_of(document.layers,
                               [&deleted](const ImageEditorLayer& layer) { return !deleted.contains(layer.id); });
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
