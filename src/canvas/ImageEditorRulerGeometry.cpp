/*
 * Lays out the two ruler bands and their corner, picks the tick values they show, and turns a
 * pointer location into a guide position. The hit areas reuse the painted bands, so the place that
 * is drawn and the place that reacts cannot drift apart. No state is kept; a caller gets a step
 * from the scale and passes it on to tickValues.
 */
#include "canvas/ImageEditorRulerGeometry.h"

#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/Numeric.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorRulerGeometry {

Bands bands(QSizeF viewSize)
{
    // A view smaller than the ruler's thickness gives empty bands, not negative sizes.
    const double width = std::max(viewSize.width() - thickness, 0.0);
    const double height = std::max(viewSize.height() - thickness, 0.0);
    return {
        QRectF(thickness, 0, width, thickness),
        QRectF(0, thickness, thickness, height),
        QRectF(0, 0, thickness, thickness),
    };
}

QRectF topHitArea(QSizeF viewSize) { return bands(viewSize).top; }
QRectF leftHitArea(QSizeF viewSize) { return bands(viewSize).left; }

ImageEditorGuideOrientation orientationForTopBand() { return ImageEditorGuideOrientation::vertical; }
ImageEditorGuideOrientation orientationForLeftBand() { return ImageEditorGuideOrientation::horizontal; }

double step(double pointsPerPixel)
{
    // At 0.5 points per pixel, 50 gives 25 points and is passed over, while 100 gives 50 and is
    // taken.
    for (const double candidate : {10.0, 25.0, 50.0, 100.0, 250.0, 500.0, 1000.0, 2000.0})
        if (candidate * pointsPerPixel >= minimumTickSpacing)
            return candidate;
    return 5000;
}

std::vector<double> tickValues(double from, double to, double step)
{
    std::vector<double> values;
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to))
        return values;
    if (from > to)
        std::swap(from, to);
    // Counting whole steps keeps the values exact. A band is as long as a
    // screen and ticks stand at least 48 points apart, so a span asking for
    // more than a few hundred is no band's.
    const double first = std::ceil(from / step);
    const double last = std::floor(to / step);
    if (!(last - first < 10000))
        return values;
    // From -30 to 120 with step 50 the index runs from 0 to 2, giving 0, 50 and 100. Here ceil
    // yields negative zero, which the comparison replaces with plain 0.
    for (double index = first; index <= last; ++index)
        values.push_back(index * step == 0 ? 0.0 : index * step);
    return values;
}

double guidePositionForViewPoint(ImageEditorGuideOrientation orientation, QPointF viewPoint, const QRectF& canvasRect,
                                 QSizeF canvasSize)
{
    const QPointF point = ImageEditorCanvasGeometry::imagePoint(viewPoint, canvasRect, canvasSize);
    const bool vertical = orientation == ImageEditorGuideOrientation::vertical;
    const double coordinate = roundHalfAwayFromZero(vertical ? point.x() : point.y());
    const double extent = std::max(roundHalfAwayFromZero(vertical ? canvasSize.width() : canvasSize.height()), 0.0);
    // NaN must be caught before the clamp, because std::max and std::min would pass it through in
    // this argument order.
    if (std::isnan(coordinate))
        return 0;
    return std::min(std::max(coordinate, 0.0), extent);
}

bool releasesOnCanvas(QPointF viewPoint, const QRectF& canvasRect) { return RectMath::contains(canvasRect, viewPoint); }

} // namespace nilt::ImageEditorRulerGeometry
