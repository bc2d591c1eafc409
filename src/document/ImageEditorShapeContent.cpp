/*
 * Fits a shape's stored values to a bitmap size and lists its path as anchors and subpaths.
 * sanitized() works on a copy, reading from the original and writing to the copy, so the source
 * stays unchanged. The main path may be stored as anchors or as plain points; anchors win wherever
 * both exist, in sanitized() and in resolvedPathAnchors(), on which allSubpaths() builds.
 */
#include "document/ImageEditorShapeContent.h"

#include "document/ImageEditorContentFieldsEqual.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// max(min(value, upper), lower): never undefined when the bounds cross, and
// NaN passes through for the caller to decide.
double clampedTo(double value, double lower, double upper) { return std::max(std::min(value, upper), lower); }

// NaN becomes fully opaque; an infinite value goes to the nearer end of the range.
double unitOpacity(double value) { return std::isnan(value) ? 1 : clampedTo(value, 0, 1); }

// The centre may lie outside the bitmap's 0...1 range, but a coordinate that is not finite falls
// back to the middle.
double gradientCenterCoordinate(double value) { return std::isfinite(value) ? clampedTo(value, -4, 5) : 0.5; }

// Drops lengths that are not finite and positive and caps the rest at 2048. Fewer than two
// survivors give no pattern, which means a solid stroke: {4, 0, 2} becomes {4, 2}, but {4, 0}
// becomes empty.
std::vector<double> sanitizedDashPattern(const std::vector<double>& pattern)
{
    std::vector<double> result;
    for (const double length : pattern) {
        if (std::isfinite(length) && length > 0)
            result.push_back(std::min(length, ImageEditorShapeContent::maximumStrokeDashOffset));
    }
    if (result.size() < 2)
        result.clear();
    return result;
}

ImageEditorSubpath clampedSubpath(const ImageEditorSubpath& subpath, QSizeF size)
{
    ImageEditorSubpath result;
    result.reserve(subpath.size());
    for (const auto& anchor : subpath)
        result.push_back(anchor.clamped(size));
    return result;
}

} // namespace

ImageEditorShapeContent::ImageEditorShapeContent() = default;
ImageEditorShapeContent::ImageEditorShapeContent(const ImageEditorShapeContent&) = default;
ImageEditorShapeContent::ImageEditorShapeContent(ImageEditorShapeContent&&) noexcept = default;
ImageEditorShapeContent& ImageEditorShapeContent::operator=(const ImageEditorShapeContent&) = default;
ImageEditorShapeContent& ImageEditorShapeContent::operator=(ImageEditorShapeContent&&) noexcept = default;
ImageEditorShapeContent::~ImageEditorShapeContent() = default;

ImageEditorSubpath reversedSubpath(const ImageEditorSubpath& subpath)
{
    ImageEditorSubpath reversed;
    reversed.reserve(subpath.size());
    for (auto it = subpath.rbegin(); it != subpath.rend(); ++it)
        reversed.push_back(ImageEditorPathAnchor{it->point, it->outControl, it->inControl});
    return reversed;
}

ImageEditorShapeContent ImageEditorShapeContent::sanitized(QSizeF size) const
{
    // Fields not assigned below, such as colours, caps and joins, pass through as stored.
    ImageEditorShapeContent s = *this;
    const double half = std::min(size.width(), size.height()) * 0.5;

    if (fillGradient)
        s.fillGradient = normalized(*fillGradient);
    s.fillGradientCenter =
        QPointF(gradientCenterCoordinate(fillGradientCenter.x()), gradientCenterCoordinate(fillGradientCenter.y()));
    s.fillOpacity = unitOpacity(fillOpacity);
    s.strokeMiterLimit = clampedTo(std::isfinite(strokeMiterLimit) ? strokeMiterLimit : fallbackStrokeMiterLimit,
                                   minimumStrokeMiterLimit, maximumStrokeMiterLimit);
    s.strokeOpacity = unitOpacity(strokeOpacity);
    s.strokeDashPattern = sanitizedDashPattern(strokeDashPattern);
    s.strokeDashOffset = clampedTo(std::isfinite(strokeDashOffset) ? strokeDashOffset : 0, minimumStrokeDashOffset,
                                   maximumStrokeDashOffset);

    switch (kind) {
    case ImageEditorShapeKind::rectangle:
    case ImageEditorShapeKind::ellipse: {
        // The stroke is limited to half the shorter side: on a 100 x 40 bitmap a width of 30
        // becomes 20. The range is applied afterwards, so the minimum wins on a tiny bitmap where
        // half is below it.
        const double width = std::isnan(strokeWidth) ? half : std::min(strokeWidth, half);
        s.strokeWidth = clampedTo(width, minimumStrokeWidth, maximumStrokeWidth);
        if (std::isnan(s.strokeWidth)) // half itself was not a number
            s.strokeWidth = minimumStrokeWidth;
        break;
    }
    case ImageEditorShapeKind::path:
        // A path's stroke is not tied to the bitmap's size, so NaN falls back to the fixed
        // maximum.
        s.strokeWidth = std::isnan(strokeWidth) ? maximumStrokeWidth
                                                : clampedTo(strokeWidth, minimumStrokeWidth, maximumStrokeWidth);
        break;
    }
    if (kind == ImageEditorShapeKind::rectangle) {
        // A negative or NaN half gives a limit of 0, and with it square corners.
        const double radiusLimit = half >= 0 ? half : 0;
        s.cornerRadius = std::isnan(cornerRadius) ? 0 : clampedTo(cornerRadius, 0, radiusLimit);
        if (cornerRadii) {
            s.cornerRadii = cornerRadii->clamped(size.width(), size.height());
            // The single radius follows the clamped top left corner, replacing the value worked
            // out above.
            s.cornerRadius = s.cornerRadii->topLeft;
        }
        s.cornerSmoothing = std::isfinite(cornerSmoothing) ? clampedTo(cornerSmoothing, 0, 1) : 0;
    } else {
        // Corner values have no use outside rectangles; with them reset, two shapes that differ
        // only there come out equal.
        s.cornerRadius = 0;
        s.cornerRadii.reset();
        s.cornerSmoothing = 0;
    }

    s.pathPoints.clear();
    // The temporary anchor without handles lets a plain point go through the same clamping as an
    // anchor.
    for (const QPointF& point : pathPoints)
        s.pathPoints.push_back(ImageEditorPathAnchor{point, {}, {}}.clamped(size).point);
    // Both forms of the main path leave here with the same points in the same order. Points are
    // rebuilt from the clamped anchors, or, where there are none, anchors without handles are made
    // from the clamped points.
    if (!pathAnchors.empty()) {
        s.pathAnchors = clampedSubpath(pathAnchors, size);
        s.pathPoints.clear();
        for (const auto& anchor : s.pathAnchors)
            s.pathPoints.push_back(anchor.point);
    } else {
        s.pathAnchors.clear();
        for (const QPointF& point : s.pathPoints)
            s.pathAnchors.push_back({point, {}, {}});
    }

    // A dropped subpath takes its operation with it, so the operations stay
    // aligned with allSubpaths() of the result.
    s.pathSubpaths.clear();
    // Entry 0 is kept as it is, and pathSubpaths[k] takes entry k + 1. With operations {a, b, c}
    // and subpaths of 4, 1 and 3 anchors, the second subpath is dropped along with c, the third
    // has no entry and gets exclude, and the result is {a, b, exclude}. An empty list stays empty
    // and is not padded.
    s.pathComponentOperations.clear();
    if (!pathComponentOperations.empty())
        s.pathComponentOperations.push_back(pathComponentOperations.front());
    for (std::size_t k = 0; k < pathSubpaths.size(); ++k) {
        ImageEditorSubpath subpath = clampedSubpath(pathSubpaths[k], size);
        if (subpath.size() < 2)
            continue;
        s.pathSubpaths.push_back(std::move(subpath));
        if (!pathComponentOperations.empty()) {
            s.pathComponentOperations.push_back(k + 1 < pathComponentOperations.size()
                                                    ? pathComponentOperations[k + 1]
                                                    : ImageEditorPathComponentOperation::exclude);
        }
    }
    return s;
}

std::vector<ImageEditorPathAnchor> ImageEditorShapeContent::resolvedPathAnchors() const
{
    if (!pathAnchors.empty())
        return pathAnchors;
    std::vector<ImageEditorPathAnchor> anchors;
    anchors.reserve(pathPoints.size());
    for (const QPointF& point : pathPoints)
        anchors.push_back({point, {}, {}});
    return anchors;
}

std::vector<ImageEditorSubpath> ImageEditorShapeContent::nonEmptySubpaths() const
{
    std::vector<ImageEditorSubpath> result;
    // A subpath of one anchor is still returned here, whereas sanitized() drops it.
    for (const auto& subpath : pathSubpaths) {
        if (!subpath.empty())
            result.push_back(subpath);
    }
    return result;
}

std::vector<ImageEditorSubpath> ImageEditorShapeContent::allSubpaths() const
{
    std::vector<ImageEditorSubpath> result;
    auto main = resolvedPathAnchors();
    if (!main.empty())
        result.push_back(std::move(main));
    // The loop runs over a fresh copy, so moving from its elements leaves pathSubpaths intact.
    for (auto& subpath : nonEmptySubpaths())
        result.push_back(std::move(subpath));
    return result;
}

bool operator==(const ImageEditorShapeContent& a, const ImageEditorShapeContent& b) { return shapeFieldsEqual(a, b); }

} // namespace nilt
