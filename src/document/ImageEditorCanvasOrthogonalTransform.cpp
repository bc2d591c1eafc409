/*
 * Works out the size of the canvas after a quarter turn, half turn or flip, refusing sizes that
 * have no usable geometry.
 */
#include "document/ImageEditorCanvasOrthogonalTransform.h"

#include <cmath>

namespace nilt {

std::expected<QSizeF, ImageEditorHotspotOrthogonalTransformError>
transformedCanvasSize(ImageEditorCanvasOrthogonalTransform transform, QSizeF canvasSize)
{
    const double width = canvasSize.width();
    const double height = canvasSize.height();
    // Zero, negative, infinite and not-a-number sides all stop here, before the transform is
    // looked at.
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0))
        return std::unexpected(ImageEditorHotspotOrthogonalTransformError::invalidGeometry);
    switch (transform) {
    case ImageEditorCanvasOrthogonalTransform::clockwise90:
    case ImageEditorCanvasOrthogonalTransform::counterclockwise90:
        // An 800 by 600 canvas becomes 600 by 800, in either direction of turn.
        return QSizeF(height, width);
    case ImageEditorCanvasOrthogonalTransform::rotate180:
    case ImageEditorCanvasOrthogonalTransform::flipHorizontal:
    case ImageEditorCanvasOrthogonalTransform::flipVertical:
        break;
    }
    // Half turns and flips move the content but keep both sides.
    return canvasSize;
}

} // namespace nilt
