/*
 * Places the sampling ring by solving each axis separately with one helper, and derives handle hit
 * radii from the box's shorter side.
 */
#include "workspace/state/ImageEditorViewGeometry.h"

#include <algorithm>

namespace nilt::ImageEditorViewGeometry {
namespace {

double ringCoordinate(double pointer, double side, bool preferLess)
{
    const double margin = side > 0 ? std::min(28.0, side / 2) : 0.0;
    // Keeps far from falling below margin, as std::clamp requires, even for a negative side.
    const double far = std::max(side - margin, margin);
    double position = preferLess ? pointer - 42 : pointer + 42;
    // In a width of 200, a pointer at 190 would give 232, past 172, so it flips to 148.
    if (preferLess ? position < margin : position > far)
        position = preferLess ? pointer + 42 : pointer - 42;
    return std::clamp(position, margin, far);
}

} // namespace

QPointF eyedropperSamplingRingCenter(QPointF pointer, QSizeF viewSize)
{
    return QPointF(ringCoordinate(pointer.x(), viewSize.width(), false),
                   ringCoordinate(pointer.y(), viewSize.height(), true));
}

double compactHandleHitRadius(const QRectF& rect, double preferredRadius)
{
    const double width = rect.width();
    const double height = rect.height();
    if (width >= fullSizeHandleThreshold && height >= fullSizeHandleThreshold)
        return preferredRadius;
    // A 30 by 100 box gives 6.6, unless preferredRadius is smaller.
    const double compact = std::max(0.22 * std::min(width, height), 2.0);
    return std::min(preferredRadius, compact);
}

} // namespace nilt::ImageEditorViewGeometry
