#include "pointer/ImageEditorMoveToolPress.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorMoveToolPicking.h"
#include "pointer/ImageEditorObjectPicking.h"

namespace nilt {
namespace {

bool isToolsTabShown(const ImageEditorViewModel& viewModel)
{
    return viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools;
}

void selectOnly(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids, const std::optional<QUuid>& active)
{
    // Only the selection changes, so the rendered composite stays valid.
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.selectedLayerIDs = ids;
        document.selectedLayerID = active;
    });
}

bool isSelectedLayerFrameAt(const ImageEditorDocument& document, QPointF point)
{
    for (const ImageEditorLayer& layer : document.layers) {
        if (document.selectedLayerIDs.contains(layer.id) && layer.frame.normalized().contains(point))
            return true;
    }
    return false;
}

} // namespace

bool isObjectMoveCandidate(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (isMoveToolPickingEnabled(viewModel)) {
        if (const auto target = moveToolHoverTarget(viewModel, Qt::NoModifier, point))
            return !target->isBlocked;
    }
    return isSelectedLayerFrameAt(viewModel.document.get(), point);
}

bool pixelSelectionMoveAvailable(const ImageEditorViewModel& viewModel, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return document.selection && document.selection->contains(point, document.canvasSize);
}

bool clearComponentSelectionOnEscape(ImageEditorViewModel& viewModel)
{
    if (isToolsTabShown(viewModel))
        return false;
    const std::optional<ImageEditorLayer> selected = viewModel.document.get().selectedLayer();
    if (!selected || !selected->niltComponentInstance)
        return false;
    selectOnly(viewModel, {}, std::nullopt);
    return true;
}

bool selectParentGroupOnEscape(ImageEditorViewModel& viewModel)
{
    if (!isToolsTabShown(viewModel))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1)
        return false;
    const std::optional<ImageEditorLayer> selected = document.selectedLayer();
    const std::optional<ImageEditorLayer> group = selected ? document.parentGroup(*selected) : std::nullopt;
    if (!group)
        return false;
    selectOnly(viewModel, {group->id}, group->id);
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.layerParentSelected"), group->name);
    return true;
}

} // namespace nilt
