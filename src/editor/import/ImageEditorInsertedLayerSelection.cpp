/*
 * Makes freshly inserted layers the selection. The IDs go into the document passed in, while the
 * mask, hotspot and export state are written straight to the view model.
 */
#include "editor/import/ImageEditorInsertedLayerSelection.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

void selectInsertedLayers(ImageEditorViewModel& viewModel, ImageEditorDocument& document, const std::set<QUuid>& ids,
                          const std::optional<QUuid>& primaryID)
{
    document.selectedLayerID = primaryID;
    document.selectedLayerIDs = ids;
    viewModel.readouts.isEditingLayerMask = false;
    viewModel.workspace.selectedHotspotID = std::nullopt;
    if (viewModel.documentLevel.exportSettings.get().scope == ImageEditorExportScope::slice) {
        // An empty set counts as fewer than two, so it gives selectedLayer as well.
        const ImageEditorExportScope scope =
            ids.size() < 2 ? ImageEditorExportScope::selectedLayer : ImageEditorExportScope::selectedLayers;
        viewModel.documentLevel.exportSettings.modify([scope](ImageEditorExportSettings& s) { s.scope = scope; });
    }
}

} // namespace nilt
