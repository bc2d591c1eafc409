/*
 * Maps a crop handle to its point on the box, the same points that handleAt measures pointer
 * distances from.
 */
#include "canvas/crop/ImageEditorCropHandle.h"

#include "platform/RectMath.h"

namespace nilt {

QPointF cropHandlePoint(ImageEditorCropHandle handle, const QRectF& rect)
{
    // Standardising first means that minX and minY really are the smaller coordinates when a rect
    // has negative sides, so left and right do not trade places.
    const QRectF r = RectMath::standardized(rect);
    const double minX = r.x();
    const double minY = r.y();
    const double maxX = r.x() + r.width();
    const double maxY = r.y() + r.height();
    const double midX = r.x() + r.width() / 2;
    const double midY = r.y() + r.height() / 2;
    // For a rect at (10, 20) sized 100 x 50, right gives (110, 45) and bottomLeft gives (10, 70).
    switch (handle) {
    case ImageEditorCropHandle::move:
        return {midX, midY};
    case ImageEditorCropHandle::topLeft:
        return {minX, minY};
    case ImageEditorCropHandle::top:
        return {midX, minY};
    case ImageEditorCropHandle::topRight:
        return {maxX, minY};
    case ImageEditorCropHandle::right:
        return {maxX, midY};
    case ImageEditorCropHandle::bottomRight:
        return {maxX, maxY};
    case ImageEditorCropHandle::bottom:
        return {midX, maxY};
    case ImageEditorCropHandle::bottomLeft:
        return {minX, maxY};
    case ImageEditorCropHandle::left:
        return {minX, midY};
    }
    return {midX, midY};
}

} // namespace nilt
