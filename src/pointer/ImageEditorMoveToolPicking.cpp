#include "pointer/ImageEditorMoveToolPicking.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorObjectPicking.h"

#include <cmath>
#include <set>

namespace nilt {
namespace {

void storeLayerSelection(ImageEditorViewModel& viewModel, std::set<QUuid> ids)
{
    ImageEditorDocument document = viewModel.document.get();
    if (document.selectedLayerIDs == ids)
        return;
    std::optional<QUuid> primary;
    for (auto it = document.layers.rbegin(); it != document.layers.rend() && !primary; ++it) {
        if (ids.contains(it->id))
            primary = it->id;
    }
    if (document.selectedLayerID && ids.contains(*document.selectedLayerID))
        primary = document.selectedLayerID;
    document.selectedLayerIDs = std::move(ids);
    document.selectedLayerID = primary;
    viewModel.document = std::move(document);
}

} // namespace

bool isMoveToolPickingEnabled(const ImageEditorViewModel& viewModel)
{
    return viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::components
        || viewModel.tool.isMoveToolAutoSelectEnabled.get();
}

void selectObjectsInBox(ImageEditorViewModel& viewModel, ImageEditorObjectBoxSelectionMode mode,
                        ImageEditorObjectBoxSelectionScope scope, ImageEditorObjectBoxSelectionInclusion inclusion,
                        const QRectF& rect)
{
    std::set<QUuid> boxed;
    for (const ImageEditorObjectBoxSelectionTarget& target :
         objectBoxSelectionTargets(viewModel, scope, inclusion, rect))
        boxed.insert(target.id);
    const std::set<QUuid>& current = viewModel.document.get().selectedLayerIDs;
    std::set<QUuid> ids;
    switch (mode) {
    case ImageEditorObjectBoxSelectionMode::replace: ids = boxed; break;
    case ImageEditorObjectBoxSelectionMode::add:
        ids = current;
        ids.insert(boxed.begin(), boxed.end());
        break;
    case ImageEditorObjectBoxSelectionMode::subtract:
        for (const QUuid& id : current) {
            if (!boxed.contains(id))
                ids.insert(id);
        }
        break;
    case ImageEditorObjectBoxSelectionMode::intersect:
        for (const QUuid& id : current) {
            if (boxed.contains(id))
                ids.insert(id);
        }
        break;
    }
    const qlonglong count = qlonglong(ids.size());
    storeLayerSelection(viewModel, std::move(ids));
    viewModel.workspace.statusText =
        count > 0 ? L10n::format(QStringLiteral("imageEditor.status.layerRangeSelected"), count)
                  : L10n::string(QStringLiteral("imageEditor.status.layerSelectionCleared"));
}

void clearLayerSelection(ImageEditorViewModel& viewModel)
{
    if (viewModel.document.get().selectedLayerIDs.empty() && !viewModel.document.get().selectedLayerID)
        return;
    storeLayerSelection(viewModel, {});
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerSelectionCleared"));
}

} // namespace nilt
