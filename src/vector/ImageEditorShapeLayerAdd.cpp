/*
 * Adds a rectangle or ellipse layer from a canvas drag in one pass: check the span, build the
 * layer, record the undo step, insert and select, then name the change in the history.
 */
#include "vector/ImageEditorShapeLayerAdd.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {

bool addShapeLayer(ImageEditorViewModel& viewModel, ImageEditorShapeKind kind, QPointF from, QPointF to)
{
    // The points may come in any order: (50, 40) to (10, 10) gives a 40 × 30 rectangle at (10,
    // 10).
    const QRectF rect = QRectF(from, to).normalized();
    if (rect.width() < 1 || rect.height() < 1)
        return false;
    ImageEditorShapeContent content;
    content.kind = kind;
    content.fillColor = viewModel.colors.foregroundColor.get();
    const bool isEllipse = kind == ImageEditorShapeKind::ellipse;
    ImageEditorLayer layer = ImageEditorLayer::shape(
        L10n::string(isEllipse ? QStringLiteral("imageEditor.layer.ellipseName")
                               : QStringLiteral("imageEditor.layer.rectangleName")),
        content, rect);
    // Recorded before the document is modified and after the size check, so a refused drag leaves
    // no undo step.
    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& document) {
        // Without an active layer the shape goes to the end of the list; otherwise it goes right
        // after the active layer and joins its group.
        auto at = document.layers.end();
        if (document.selectedLayerID) {
            const auto active = std::ranges::find(document.layers, *document.selectedLayerID, &ImageEditorLayer::id);
            if (active != document.layers.end()) {
                layer.groupID = active->groupID;
                at = std::next(active);
            }
        }
        // Read before the layer is moved from, as both selection fields need it.
        const QUuid id = layer.id;
        document.layers.insert(at, std::move(layer));
        document.selectedLayerIDs = {id};
        document.selectedLayerID = id;
    });
    viewModel.appendHistoryEntry(L10n::string(isEllipse ? QStringLiteral("imageEditor.history.ellipseAdd")
                                                        : QStringLiteral("imageEditor.history.rectangleAdd")));
    return true;
}

} // namespace nilt
