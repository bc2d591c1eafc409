#include "canvas/ImageEditorRulerGeometry.h"

#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/Numeric.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorRulerGeometry {

Bands bands(const QRectF& r)
{
    return {
        QRectF(r.left(), r.top() - thickness, r.width(), thickness),
        QRectF(r.left() - thickness, r.top(), thickness, r.height()),
        QRectF(r.left() - thickness, r.top() - thickness, thickness, thickness),
    };
}

QRectF topHitArea(const QRectF& r)
{
    const double width = std::max(1.0, r.width());
    return QRectF(r.center().x() - width / 2, r.top() - thickness, width, thickness);
}

QRectF leftHitArea(const QRectF& r)
{
    const double height = std::max(1.0, r.height());
    return QRectF(r.left() - thickness, r.center().y() - height / 2, thickness, height);
}

ImageEditorGuideOrientation orientationForTopBand() { return ImageEditorGuideOrientation::vertical; }
ImageEditorGuideOrientation orientationForLeftBand() { return ImageEditorGuideOrientation::horizontal; }

double step(double pointsPerPixel)
{
    for (const double candidate : {10.0, 25.0, 50.0, 100.0, 250.0, 500.0, 1000.0, 2000.0})
        if (candidate * pointsPerPixel >= minimumTickSpacing)
            return candidate;
    return 5000;
}

std::vector<double> tickValues(double canvasLength, double step)
{
    std::vector<double> values;
    if (!(step > 0) || !std::isfinite(canvasLength))
        return values;
    // Counting whole steps keeps the values exact; the step is at least 10,
    // so only an absurd canvas could ask for many.
    for (long long index = 0; index < 100000; ++index) {
        const double value = double(index) * step;
        if (!(value <= canvasLength + 0.5))
            break;
        values.push_back(value);
    }
    return values;
}

double guidePositionForViewPoint(ImageEditorGuideOrientation orientation, QPointF viewPoint, const QRectF& canvasRect,
                                 QSizeF canvasSize)
{
    const QPointF point = ImageEditorCanvasGeometry::imagePoint(viewPoint, canvasRect, canvasSize);
    const bool vertical = orientation == ImageEditorGuideOrientation::vertical;
    const double coordinate = roundHalfAwayFromZero(vertical ? point.x() : point.y());
    const double extent = std::max(roundHalfAwayFromZero(vertical ? canvasSize.width() : canvasSize.height()), 0.0);
    if (std::isnan(coordinate))
        return 0;
    return std::min(std::max(coordinate, 0.0), extent);
}

bool releasesOnCanvas(QPointF viewPoint, const QRectF& canvasRect)
{
    return RectMath::contains(canvasRect, viewPoint);
}

} // namespace nilt::ImageEditorRulerGeometry
