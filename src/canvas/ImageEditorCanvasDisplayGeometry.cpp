/*
 * Pure geometry for drawing the canvas: it crops a displayed image to the view in whole pixels,
 * picks how far the image may be halved for a given scale, and words the canvas state for
 * accessibility. The functions hold no state and do not call each other, so they can be called in
 * any order.
 */
#include "canvas/ImageEditorCanvasDisplayGeometry.h"

#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorCanvasDisplayGeometry {

std::optional<VisiblePart> visiblePart(const QRectF& displayedRect, QSizeF viewSize, QSize imagePixels)
{
    const QRectF rect = displayedRect.normalized();
    // The comparisons are negated so that a NaN size is turned away along with zero.
    if (!(rect.width() > 0 && rect.height() > 0) || imagePixels.isEmpty() || !(viewSize.width() > 0)
        || !(viewSize.height() > 0))
        return std::nullopt;
    const QRectF view(QPointF(0, 0), viewSize);
    const double left = std::max(rect.left(), view.left());
    const double top = std::max(rect.top(), view.top());
    const double right = std::min(rect.right(), view.right());
    const double bottom = std::min(rect.bottom(), view.bottom());
    if (!(left < right && top < bottom))
        return std::nullopt;

    const double pixelsPerPointX = imagePixels.width() / rect.width();
    const double pixelsPerPointY = imagePixels.height() / rect.height();
    // Whole pixels covering the visible part, so the sampled edges match a
    // draw of the full image.
    const auto clampX = [&](double v) { return std::clamp(v, 0.0, double(imagePixels.width())); };
    // Clamping to whole bounds before the floor and ceil keeps rounding error in the scaling from
    // reaching past the image's edge.
    const auto clampY = [&](double v) { return std::clamp(v, 0.0, double(imagePixels.height())); };
    const int x0 = int(std::floor(clampX((left - rect.left()) * pixelsPerPointX)));
    const int y0 = int(std::floor(clampY((top - rect.top()) * pixelsPerPointY)));
    const int x1 = int(std::ceil(clampX((right - rect.left()) * pixelsPerPointX)));
    const int y1 = int(std::ceil(clampY((bottom - rect.top()) * pixelsPerPointY)));
    if (x1 <= x0 || y1 <= y0)
        return std::nullopt;
    const QRect source(x0, y0, x1 - x0, y1 - y0);
    const double pointsPerPixelX = rect.width() / imagePixels.width();
    const double pointsPerPixelY = rect.height() / imagePixels.height();
    // Placed from the rounded pixels, not the clipped edges, or the image would shift and stretch.
    // A 40 pixel wide image shown from -52 to 148 in a 100 point view gives columns 10 to 31, so
    // the target runs from -2 to 103.
    const QRectF target(rect.left() + x0 * pointsPerPixelX, rect.top() + y0 * pointsPerPixelY,
                        source.width() * pointsPerPixelX, source.height() * pointsPerPixelY);
    return VisiblePart{source, target};
}

int reductionLevel(double devicePixelsPerImagePixel)
{
    // Without this, a scale of zero would double to no effect and end at the cap of 16.
    if (!(devicePixelsPerImagePixel > 0) || !std::isfinite(devicePixelsPerImagePixel))
        return 0;
    int level = 0;
    double scale = devicePixelsPerImagePixel;
    // Each halving doubles the device pixels per remaining image pixel.
    while (scale < 0.5 && level < 16) {
        scale *= 2;
        ++level;
    }
    // A scale of 0.2 goes to 0.4, then 0.8, and gives 2.
    return level;
}

QString accessibilityValue(QSizeF canvasSize, double zoom, ImageEditorTool tool)
{
    // Converting a NaN or infinite double to an integer is undefined, so those read as 0.
    const auto whole = [](double v) { return std::isfinite(v) ? qint64(std::round(v)) : qint64(0); };
    return L10n::format(QStringLiteral("imageEditor.accessibility.canvasValue"), whole(canvasSize.width()),
                        whole(canvasSize.height()), whole(zoom * 100), title(tool));
}

} // namespace nilt::ImageEditorCanvasDisplayGeometry
