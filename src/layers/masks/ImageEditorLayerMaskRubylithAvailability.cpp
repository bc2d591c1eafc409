/*
 * Tests the sidebar tab, the edit target and the selection count in turn, and only when all of
 * them pass fetches the selected layer to see whether it holds a mask image.
 */
#include "layers/masks/ImageEditorLayerMaskRubylithAvailability.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"

namespace nilt {

bool canToggleLayerMaskRubylith(const ImageEditorViewModel& viewModel)
{
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools)
        return false;
    if (!viewModel.readouts.isEditingLayerMask.get())
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1)
        return false;
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    return layer && layer->mask.has_value();
}

} // namespace nilt
