/*
 * Copy and Cut availability is worked out afresh from the view model on each call, with the
 * document's selection choosing between the pixel checks and the whole-layer checks.
 */
#include "selection/ImageEditorCopyAvailability.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <algorithm>

namespace nilt {

bool canCopySelectedLayers(const ImageEditorViewModel& viewModel)
{
    // The first selected layer outside every selected group answers.
    const ImageEditorDocument& document = viewModel.document.get();
    // With a top-level group G and its child C both selected, C is passed over because its
    // ancestor G is among the selected IDs, and G gives true. An empty index list gives false.
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel), [&](std::size_t i) {
        return !ImageEditorLayerCompositeHierarchy::hasAncestorIn(document.layers[i], document.selectedLayerIDs,
                                                                  document.layers);
    });
}

bool canCutSelectedLayers(const ImageEditorViewModel& viewModel) { return canCutTheSelectedLayers(viewModel); }

bool canCopy(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().selection ? canCopySelection(viewModel) : canCopySelectedLayers(viewModel);
}

bool canCut(const ImageEditorViewModel& viewModel)
{
    // Both the copy and the clear must be possible here. The layer removal rules behind
    // canCutSelectedLayers are not asked, since this path returns first.
    if (viewModel.document.get().selection)
        return canCopySelection(viewModel) && canClearSelectionPixels(viewModel);
    return canCutSelectedLayers(viewModel);
}

} // namespace nilt
