#include "pointer/ImageEditorGroupEntry.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "platform/L10n.h"

namespace nilt {
namespace {

// The front-most direct child of the selected group that is visible in its
// hierarchy, or nothing when the group cannot be entered.
std::optional<ImageEditorLayer> frontmostVisibleChild(const ImageEditorViewModel& viewModel)
{
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1)
        return std::nullopt;
    const std::optional<ImageEditorLayer> group = document.selectedLayer();
    if (!group || !group->isGroup())
        return std::nullopt;
    for (auto layer = document.layers.rbegin(); layer != document.layers.rend(); ++layer) {
        if (layer->groupID == group->id && document.isLayerVisibleInHierarchy(*layer))
            return *layer;
    }
    return std::nullopt;
}

} // namespace

bool canEnterSelectedGroup(const ImageEditorViewModel& viewModel)
{
    return frontmostVisibleChild(viewModel).has_value();
}

bool enterSelectedGroup(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> child = frontmostVisibleChild(viewModel);
    if (!child)
        return false;
    // Only the selection changes, so the rendered composite stays valid.
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.selectedLayerID = child->id;
        document.selectedLayerIDs = {child->id};
    });
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.layerChildSelected"), child->name);
    return true;
}

} // namespace nilt
