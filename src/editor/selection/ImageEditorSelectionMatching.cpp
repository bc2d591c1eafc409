#include "editor/selection/ImageEditorSelectionMatching.h"

#include "document/selection/ImageEditorSelectionRasterization.h"

namespace nilt {

ImageEditorSelection fullCanvasSelection(QSizeF canvasSize)
{
    ImageEditorSelection selection = ImageEditorSelection::fromRect(QRectF(QPointF(0, 0), canvasSize));
    selection.isPolygon = true;
    return selection;
}

bool selectionsMatch(const std::optional<ImageEditorSelection>& a, const std::optional<ImageEditorSelection>& b,
                     QSizeF canvasSize)
{
    if (!a || !b)
        return !a && !b;
    if (*a == *b)
        return true;
    const std::optional<ImageEditorSelectionMask> maskA = rasterizedMask(*a, canvasSize);
    const std::optional<ImageEditorSelectionMask> maskB = rasterizedMask(*b, canvasSize);
    return maskA && maskB && *maskA == *maskB;
}

} // namespace nilt
