#include "ui/panels/layers/ImageEditorLayerPanelListing.h"

#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorLayerRowPresentation.h"

namespace nilt {

std::vector<QUuid> filteredLayerIDs(const ImageEditorView& editorView)
{
    return filteredLayerIDs(editorView.viewModel(), ImageEditorLayerRowPresentation::panelFilter(editorView.state()));
}

} // namespace nilt
