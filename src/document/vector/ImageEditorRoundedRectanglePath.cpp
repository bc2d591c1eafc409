/*
 * Builds the outline of a rectangle whose corners may be rounded, as cubics or as sampled
 * superellipses. The radii are resolved and fitted to the rectangle first, which keeps
 * neighbouring corners from crossing. The outline then runs along the top, right, bottom and left,
 * each edge ending exactly where its corner begins.
 */
#include "document/vector/ImageEditorRoundedRectanglePath.h"

#include "document/ImageEditorShapeContent.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Control-point distance of the cubic closest to a quarter circle, per unit radius.
constexpr double kappa = 0.5522847498;
constexpr double halfPi = 1.5707963267948966;
constexpr int smoothedSegments = 24;

// Starts at step 1 because the path already stands at the corner's first point. A radius of 0 puts
// every sample on the centre, which is then the sharp corner itself.
void addSmoothedCorner(QPainterPath& path, double cx, double cy, double radius, double startAngle, double exponent)
{
    const auto shaped = [exponent](double v) {
        if (v == 0)
            return 0.0;
        // A fractional power of a negative number is NaN, so the magnitude is raised and the sign
        // put back.
        return std::copysign(std::pow(std::abs(v), exponent), v);
    };
    for (int i = 1; i <= smoothedSegments; ++i) {
        const double angle = (double(i) / smoothedSegments) * halfPi + startAngle;
        path.lineTo(cx + radius * shaped(std::cos(angle)), cy + radius * shaped(std::sin(angle)));
    }
}

} // namespace

ImageEditorRectangleCornerRadii effectiveCornerRadii(const ImageEditorShapeContent& content)
{
    return content.cornerRadii.value_or(ImageEditorRectangleCornerRadii::uniform(content.cornerRadius));
}

QPainterPath roundedRectanglePath(const ImageEditorShapeContent& content, const QRectF& rect)
{
    const ImageEditorRectangleCornerRadii fitted = effectiveCornerRadii(content).clamped(rect.width(), rect.height());
    const double tl = fitted.topLeft;
    const double tr = fitted.topRight;
    const double br = fitted.bottomRight;
    const double bl = fitted.bottomLeft;
    QPainterPath path;
    if (!(tl > 0 || tr > 0 || br > 0 || bl > 0)) {
        path.addRect(rect);
        return path;
    }
    // std::clamp returns NaN unchanged, so it is tested for separately.
    const double smoothing = std::isnan(content.cornerSmoothing) ? 0 : std::clamp(content.cornerSmoothing, 0.0, 1.0);
    const double minX = rect.left();
    const double minY = rect.top();
    const double maxX = rect.right();
    const double maxY = rect.bottom();

    path.moveTo(minX + tl, minY);
    if (smoothing > 0.001) {
        // Smoothing 1 gives exponent 0.5, and exponent 1 would be a plain circle. Halfway round a
        // corner, 0.7071 then becomes about 0.8409, pushing the curve out towards the corner.
        const double exponent = 2 / (2 * smoothing + 2);
        path.lineTo(maxX - tr, minY);
        addSmoothedCorner(path, maxX - tr, minY + tr, tr, -halfPi, exponent);
        path.lineTo(maxX, maxY - br);
        addSmoothedCorner(path, maxX - br, maxY - br, br, 0, exponent);
        path.lineTo(minX + bl, maxY);
        addSmoothedCorner(path, minX + bl, maxY - bl, bl, halfPi, exponent);
        path.lineTo(minX, minY + tl);
        addSmoothedCorner(path, minX + tl, minY + tl, tl, 2 * halfPi, exponent);
    } else {
        path.lineTo(maxX - tr, minY);
        // Both controls lie on the edges' tangents. With maxX 100, minY 0 and a radius of 10, the
        // curve runs from (90, 0) through controls near (95.52, 0) and (100, 4.48) to (100, 10).
        path.cubicTo(maxX - tr + kappa * tr, minY, maxX, minY + tr - kappa * tr, maxX, minY + tr);
        path.lineTo(maxX, maxY - br);
        path.cubicTo(maxX, maxY - br + kappa * br, maxX - br + kappa * br, maxY, maxX - br, maxY);
        path.lineTo(minX + bl, maxY);
        path.cubicTo(minX + bl - kappa * bl, maxY, minX, maxY - bl + kappa * bl, minX, maxY - bl);
        path.lineTo(minX, minY + tl);
        path.cubicTo(minX, minY + tl - kappa * tl, minX + tl - kappa * tl, minY, minX + tl, minY);
    }
    path.closeSubpath();
    return path;
}

} // namespace nilt
