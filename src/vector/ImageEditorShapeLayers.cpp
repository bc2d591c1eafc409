#include "vector/ImageEditorShapeLayers.h"

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {

bool addShapeLayer(ImageEditorViewModel& viewModel, ImageEditorShapeKind kind, QPointF corner, QPointF oppositeCorner)
{
    const QRectF rect(std::min(corner.x(), oppositeCorner.x()), std::min(corner.y(), oppositeCorner.y()),
                      std::abs(oppositeCorner.x() - corner.x()), std::abs(oppositeCorner.y() - corner.y()));
    if (kind == ImageEditorShapeKind::path || !(rect.width() >= 1) || !(rect.height() >= 1))
        return false;
    ImageEditorShapeContent content;
    content.kind = kind;
    content.fillColor = viewModel.colors.foregroundColor.get();
    content.strokeOpacity = 0;
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    ImageEditorLayer layer = ImageEditorLayer::shape(
        L10n::string(kind == ImageEditorShapeKind::ellipse ? QStringLiteral("imageEditor.layer.ellipseName")
                                                           : QStringLiteral("imageEditor.layer.rectangleName")),
        content, rect);
    const QUuid id = layer.id;
    // Above the active layer, in its group; on top without one.
    auto at = document.layers.end();
    if (document.selectedLayerID) {
        const auto active = std::ranges::find(document.layers, *document.selectedLayerID, &ImageEditorLayer::id);
        if (active != document.layers.end()) {
            layer.groupID = active->groupID;
            at = std::next(active);
        }
    }
    document.layers.insert(at, std::move(layer));
    document.selectedLayerID = id;
    document.selectedLayerIDs = {id};
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.layerShapeNew")));
    return true;
}

} // namespace nilt
