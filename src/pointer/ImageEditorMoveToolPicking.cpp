#include "pointer/ImageEditorMoveToolPicking.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorObjectPicking.h"

#include <cmath>
#include <set>

namespace nilt {
namespace {

bool isFinite(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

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

std::optional<QUuid> layerAtPoint(const ImageEditorViewModel& viewModel, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!isFinite(point))
        return std::nullopt;
    const std::optional<qsizetype> index = topmostNonComponentLayerIndexAtPoint(document, point);
    if (!index)
        return std::nullopt;
    return document.layers[std::size_t(*index)].id;
}

} // namespace

bool isMoveToolPickingEnabled(const ImageEditorViewModel& viewModel)
{
    return viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::components
        || viewModel.tool.isMoveToolAutoSelectEnabled.get();
}

NiltCanvasContentHit canvasContentHit(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (!isFinite(point))
        return NiltCanvasContentHit::none;
    const ImageEditorDocument& document = viewModel.document.get();
    if (isMoveToolPickingEnabled(viewModel)) {
        const std::optional<qsizetype> index = topmostNonComponentLayerIndexAtPoint(document, point);
        if (!index)
            return NiltCanvasContentHit::none;
        return isLayerMovable(document, document.layers[std::size_t(*index)]) ? NiltCanvasContentHit::movable
                                                                               : NiltCanvasContentHit::blocked;
    }
    const std::optional<QRectF> bounds = selectedLayersTransformBounds(viewModel);
    if (!bounds || !bounds->contains(point))
        return NiltCanvasContentHit::none;
    return canMoveSelectedLayers(viewModel) ? NiltCanvasContentHit::movable : NiltCanvasContentHit::blocked;
}

bool autoSelectLayerAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point)
{
    const std::optional<QUuid> id = layerAtPoint(viewModel, point);
    if (!id)
        return false;
    std::set<QUuid> ids = extend ? viewModel.document.get().selectedLayerIDs : std::set<QUuid>{};
    ids.insert(*id);
    const qlonglong count = qlonglong(ids.size());
    storeLayerSelection(viewModel, std::move(ids));
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.layerRangeSelected"), count);
    return true;
}

bool selectObjectAtPoint(ImageEditorViewModel& viewModel, bool adding, QPointF point)
{
    return autoSelectLayerAtPoint(viewModel, adding, point);
}

bool prepareMoveAtPoint(ImageEditorViewModel& viewModel, QPointF point)
{
    if (isMoveToolPickingEnabled(viewModel)) {
        const std::optional<QUuid> id = layerAtPoint(viewModel, point);
        if (id && !viewModel.document.get().selectedLayerIDs.contains(*id))
            storeLayerSelection(viewModel, {*id});
    }
    return canMoveSelectedLayers(viewModel);
}

bool prepareDuplicateMoveAtPoint(ImageEditorViewModel& viewModel, QPointF point)
{
    return prepareMoveAtPoint(viewModel, point);
}

} // namespace nilt
