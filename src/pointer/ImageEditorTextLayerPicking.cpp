/*
 * Hit-tests text layers from the end of the layer list backwards and makes the first match the
 * sole selection. The document is replaced only when that changes the selection, yet a layer
 * already selected still counts as a hit.
 */
#include "pointer/ImageEditorTextLayerPicking.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt {

bool selectTextLayerAtPoint(ImageEditorViewModel& viewModel, const std::optional<QUuid>& skippedLayerID, QPointF point,
                            double tolerance)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return false;
    // A negative or non-finite tolerance counts as zero, so the frame never shrinks.
    const double grow = std::isfinite(tolerance) ? std::max(tolerance, 0.0) : 0;
    const ImageEditorDocument& document = viewModel.document.get();
    for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it) {
        if (!it->isTextLayer() || !it->isVisible || it->id == skippedLayerID)
            continue;
        const QRectF area = RectMath::standardized(it->frame).adjusted(-grow, -grow, grow, grow);
        if (point.x() < area.left() || point.x() > area.right() || point.y() < area.top()
            || point.y() > area.bottom())
            continue;
        const QUuid id = it->id;
        if (document.selectedLayerIDs != std::set<QUuid>{id} || document.selectedLayerID != id) {
            // Both selection fields change on a copy that is assigned once, so the view model
            // never holds one without the other.
            ImageEditorDocument changed = document;
            changed.selectedLayerID = id;
            changed.selectedLayerIDs = {id};
            viewModel.document = std::move(changed);
        }
        return true;
    }
    return false;
}

} // namespace nilt
