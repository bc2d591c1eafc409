#include "ui/panels/layers/ImageEditorLayerPanelListing.h"

#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "ui/workspace/ImageEditorView.h"

namespace nilt {

ImageEditorLayerPanelFilter layerPanelFilter(const ImageEditorView& editorView)
{
    const ImageEditorViewState& s = editorView.state();
    return {.searchText = s.layerSearchQuery,
            .labelColor = s.selectedLayerLabelFilter,
            .kind = s.selectedLayerKindFilter,
            .state = s.selectedLayerStateFilter,
            .attribute = s.selectedLayerAttributeFilter};
}

std::vector<QUuid> filteredLayerIDs(const ImageEditorView& editorView)
{
    return filteredLayerIDs(editorView.viewModel(), layerPanelFilter(editorView));
}

} // namespace nilt
