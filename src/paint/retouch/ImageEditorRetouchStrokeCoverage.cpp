/*
 * Turns a stroke into one coverage byte per pixel. The sweep walks the points segment by segment
 * and writes a soft round profile of the distance to each segment into a zeroed buffer. The mask
 * image expands that sweep to four channels. A stroke whose pressure drives the size takes another
 * path: its samples are placed as stamps and rasterized by the brush engine. Callers compare the
 * returned length with width × height, so a refused size or an empty stroke shows up as a
 * mismatch.
 */
#include "paint/retouch/ImageEditorRetouchStrokeCoverage.h"

#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "platform/ImageLimits.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The soft round profile of a diameter and hardness, as a byte for a
// distance from the stroke line.
struct SoftProfile {
    // Lengths are in pixels. The radius is at least 0.5 and the feather above 0, which the
    // division in the call operator relies on.
    double radius;
    double inner;
    double feather;

    SoftProfile(double diameter, double hardness)
    {
        // NaN gives the smallest tip; an absurd one is held to the engine's cap.
        const double d = std::isnan(diameter) ? 1 : std::min(diameter, ImageEditorBrushStrokeSettings::maximumDiameter);
        // A diameter of 0 or less also ends here with a radius of 0.5, so the profile never has a
        // negative reach.
        radius = std::max(d / 2, 0.5);
        inner = clampUpperFirst(hardness, 0, 1) * radius;
        // With hardness 1 the inner radius equals the radius and the ramp has no width; the floor
        // keeps the division finite.
        feather = std::max(radius - inner, 0.0001);
    }

    std::uint8_t operator()(double distance) const
    {
        if (distance >= radius)
            return 0;
        if (distance <= inner)
            return 255;
        // For diameter 20 and hardness 0.5 the radius is 10, the inner radius 5 and the feather 5.
        // A distance of 7.5 gives t = 0.5, the smoothstep gives 0.5, and 127.5 rounds to 128.
        const double t = clampUpperFirst((radius - distance) / feather, 0, 1);
        return std::uint8_t(std::round(t * t * (3 - 2 * t) * 255));
    }
};

bool isRetouchStrokeCoverageFinite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Both points must be finite and the buffer must hold width × height bytes, since rows are
// addressed without a further check.
void sweepSegment(std::vector<std::uint8_t>& coverage, int width, int height, QPointF a, QPointF b,
                  const SoftProfile& profile)
{
    // Boxes are found in doubles and clipped before any conversion.
    const double r = profile.radius;
    // With x running from 3 to 8 and a radius of 2, the columns are 1 to 10 before they are cut to
    // the image.
    const double left = std::max(std::floor(std::min(a.x(), b.x()) - r), 0.0);
    const double right = std::min(std::ceil(std::max(a.x(), b.x()) + r), double(width - 1));
    const double top = std::max(std::floor(std::min(a.y(), b.y()) - r), 0.0);
    const double bottom = std::min(std::ceil(std::max(a.y(), b.y()) + r), double(height - 1));
    // A segment that lies wholly off the image leaves an inverted box and writes nothing.
    if (!(left <= right) || !(top <= bottom))
        return;
    const double ex = b.x() - a.x();
    const double ey = b.y() - a.y();
    const double lengthSquared = ex * ex + ey * ey;
    // Below a length of 0.01 pixel the segment counts as its first point, which avoids dividing by
    // a length near zero.
    const bool isPoint = !(lengthSquared > 0.0001);
    for (int y = int(top); y <= int(bottom); ++y) {
        std::uint8_t* row = coverage.data() + std::size_t(y) * std::size_t(width);
        // Distances are measured from pixel centres, hence the half.
        const double py = y + 0.5;
        for (int x = int(left); x <= int(right); ++x) {
            const double px = x + 0.5;
            double nx = a.x();
            double ny = a.y();
            if (!isPoint) {
                // t is the foot of the perpendicular along the segment, held to its ends, which
                // makes the caps round. From (0, 0) to (10, 0), the centre (12.5, 0.5) gives 1.25,
                // held to 1, so the distance is taken from (10, 0).
                const double t = clampUpperFirst(((px - a.x()) * ex + (py - a.y()) * ey) / lengthSquared, 0, 1);
                nx = a.x() + t * ex;
                ny = a.y() + t * ey;
            }
            const std::uint8_t value = profile(std::hypot(px - nx, py - ny));
            row[x] = std::max(row[x], value);
        }
    }
}

} // namespace

namespace ImageEditorHealingBrushKernel {

std::vector<std::uint8_t> strokeCoverage(int imageWidth, int imageHeight, const std::vector<QPointF>& points,
                                         double diameter, double hardness)
{
    if (imageWidth <= 0 || imageHeight <= 0 || points.empty() || !ImageLimits::allows(imageWidth, imageHeight))
        return {};
    std::vector<std::uint8_t> coverage(std::size_t(imageWidth) * std::size_t(imageHeight));
    const SoftProfile profile(diameter, hardness);
    // A point that is not finite has no place on the image: the segments
    // that touch it are left out.
    if (points.size() == 1) {
        // A lone point is swept as a segment of no length. If it is not finite the result is a
        // full-size buffer of zeros, which callers accept as a stroke that touches nothing.
        if (isRetouchStrokeCoverageFinite(points.front()))
            sweepSegment(coverage, imageWidth, imageHeight, points.front(), points.front(), profile);
        return coverage;
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (isRetouchStrokeCoverageFinite(points[i]) && isRetouchStrokeCoverageFinite(points[i + 1]))
            sweepSegment(coverage, imageWidth, imageHeight, points[i], points[i + 1], profile);
    }
    return coverage;
}

std::optional<PlatformImage> strokeMaskImage(const std::vector<QPointF>& points, QSizeF size, double diameter,
                                             double hardness)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(size);
    if (!pixels || !ImageLimits::allows(pixels->width(), pixels->height()))
        return std::nullopt;
    const int width = pixels->width();
    const int height = pixels->height();
    const std::vector<std::uint8_t> coverage = strokeCoverage(width, height, points, diameter, hardness);
    // An empty point list gives an empty coverage, so the answer is nothing and not a blank image.
    if (coverage.size() != std::size_t(width) * std::size_t(height))
        return std::nullopt;
    std::vector<std::uint8_t> rgba(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i)
        std::fill_n(rgba.data() + 4 * i, 4, coverage[i]);
    return ImageEditorRGBAImage::image(width, height, rgba, size);
}

} // namespace ImageEditorHealingBrushKernel

namespace ImageEditorRetouchKernel {

std::vector<std::uint8_t> retouchStrokeCoverage(int width, int height,
                                                const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                bool usesPressure, double diameter, double hardness,
                                                double pressureSensitivity)
{
    // One sample with a pressure is enough to choose the stamps.
    const bool hasPressure =
        std::ranges::any_of(samples, [](const ImageEditorBrushStrokeSample& s) { return s.pressure.has_value(); });
    if (usesPressure && hasPressure) {
        const ImageEditorBrushStrokeSettings settings{
            .diameter = diameter,
            .hardness = hardness,
            .opacity = 1,
            .flow = 1,
            .spacing = 0.1,
            .pressureControlsSize = true,
            .pressureSensitivity = pressureSensitivity,
            .minimumRoundness = 0.01,
            .scatterCount = 1,
            .tipRoundness = 1,
            .edgeStyle = ImageEditorBrushEdgeStyle::antialiased,
        };
        // The 0.1 repeats the spacing in the settings above; change both together.
        const std::vector<ImageEditorBrushStrokeSample> placed = ImageEditorBrushStrokeKernel::placeStamps(
            samples, QSizeF(std::max(width, 0), std::max(height, 0)), diameter, 0.1, 0);
        return ImageEditorBrushStrokeKernel::rasterizeStamps(width, height, placed, settings);
    }
    std::vector<QPointF> points;
    points.reserve(samples.size());
    for (const ImageEditorBrushStrokeSample& sample : samples)
        points.push_back(sample.point);
    return ImageEditorHealingBrushKernel::strokeCoverage(width, height, points, diameter, hardness);
}

} // namespace ImageEditorRetouchKernel

} // namespace nilt
