/*
 * Finds the topmost visible path layer under a point by its frame, and makes it the layer
 * selection only when it is not position-locked, so a miss or a locked hit leaves the document
 * untouched.
 */
#include "vector/ImageEditorPathSelection.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <cmath>

namespace nilt {

std::optional<ImageEditorPathSelectionTarget> pathSelectionTarget(const ImageEditorViewModel& viewModel, QPointF point)
{
    // NaN makes the four comparisons below false, so without this test it would hit the first
    // visible path.
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it) {
        const std::optional<ImageEditorShapeContent> shape = it->shapeContent();
        if (!shape || shape->kind != ImageEditorShapeKind::path || !it->isVisible)
            continue;
        const QRectF frame = RectMath::standardized(it->frame);
        // Edges count as inside, so a frame of zero width or height can still be hit.
        if (point.x() < frame.left() || point.x() > frame.right() || point.y() < frame.top()
            || point.y() > frame.bottom())
            continue;
        // A locked hit ends the search too; paths beneath it are not tried.
        return ImageEditorPathSelectionTarget{it->id, document.isPositionLockedInHierarchy(*it)};
    }
    return std::nullopt;
}

bool selectPathAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point)
{
    const std::optional<ImageEditorPathSelectionTarget> target = pathSelectionTarget(viewModel, point);
    if (!target || target->isBlocked)
        return false;
    viewModel.document.modify([&](ImageEditorDocument& document) {
        if (!extend)
            document.selectedLayerIDs.clear();
        document.selectedLayerIDs.insert(target->layerID);
        document.selectedLayerID = target->layerID;
    });
    setStatus(viewModel, "imageEditor.status.pathSelected");
    return true;
}

} // namespace nilt
