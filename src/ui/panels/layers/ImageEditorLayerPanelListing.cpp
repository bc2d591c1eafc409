#include "ui/panels/layers/ImageEditorLayerPanelListing.h"

#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorSideTable.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorLayerRowPresentation.h"

namespace nilt {
namespace {

// The listed ids of one document under one filter: the panel's buttons, its
// rows and its menus ask for them several times after every edit.
struct ListedLayerIDs {
    ImageEditorDocumentStamp stamp;
    ImageEditorLayerPanelFilter filter;
    std::vector<QUuid> ids;
};

} // namespace

std::vector<QUuid> filteredLayerIDs(const ImageEditorView& editorView)
{
    // Never destroyed: a view model may outlive static destruction.
    static auto& listed = *new ImageEditorSideTable<std::optional<ListedLayerIDs>>;
    const ImageEditorViewModel& viewModel = editorView.viewModel();
    const ImageEditorLayerPanelFilter filter = ImageEditorLayerRowPresentation::panelFilter(editorView.state());
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    std::optional<ListedLayerIDs>& known = listed[viewModel];
    if (!known || known->stamp != stamp || known->filter != filter)
        known = ListedLayerIDs{stamp, filter, filteredLayerIDs(viewModel, filter)};
    return known->ids;
}

} // namespace nilt
