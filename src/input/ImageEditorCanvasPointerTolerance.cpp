/*
 * Turns a fixed reach of four screen points into canvas pixels through the display scale.
 */
#include "input/ImageEditorCanvasPointerTolerance.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorCanvasPointerTolerance {

namespace {
constexpr double tolerancePoints = 4.0;
}

double points() { return tolerancePoints; }

double onScreenScale(const QRectF& displayedRect, QSizeF canvasSize)
{
    return displayedRect.width() / std::max(1.0, canvasSize.width());
}

double canvasPixels(double scale)
{
    if (!std::isfinite(scale) || !(scale > 0))
        return tolerancePoints;
    // A 1000 pixel canvas shown 500 points wide has scale 0.5, giving 8 pixels.
    return tolerancePoints / scale;
}

} // namespace nilt::ImageEditorCanvasPointerTolerance
