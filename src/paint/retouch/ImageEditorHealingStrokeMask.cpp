#include "paint/retouch/ImageEditorHealingBrushKernel.h"
#include "paint/retouch/ImageEditorRetouchStrokeCoverage.h"

#include <algorithm>
#include <vector>

namespace nilt::ImageEditorHealingBrushKernel {

std::optional<StrokeMask> strokeMask(int width, int height, std::span<const ImageEditorBrushStrokeSample> samples,
                                     bool usesPressure, const std::optional<PixelBounds>& bounds, double diameter,
                                     double hardness, double pressureSensitivity)
{
    if (!bounds || width <= 0 || height <= 0 || !bounds->liesInside(width, height))
        return std::nullopt;
    const bool hasPressure = std::ranges::any_of(samples, [](const auto& s) { return s.pressure.has_value(); });

    if (usesPressure && hasPressure) {
        const std::vector<std::uint8_t> coverage = ImageEditorRetouchKernel::retouchStrokeCoverage(
            width, height, std::vector(samples.begin(), samples.end()), true, diameter, hardness, pressureSensitivity);
        if (coverage.size() != std::size_t(width) * std::size_t(height))
            return std::nullopt;
        std::vector<std::uint8_t> cropped;
        cropped.reserve(std::size_t(bounds->width()) * std::size_t(bounds->height()));
        for (int y = bounds->minY; y <= bounds->maxY; ++y) {
            const auto row = coverage.begin() + std::ptrdiff_t(y) * width;
            cropped.insert(cropped.end(), row + bounds->minX, row + bounds->maxX + 1);
        }
        return StrokeMask::make(*bounds, std::move(cropped));
    }

    std::vector<QPointF> points;
    points.reserve(samples.size());
    for (const ImageEditorBrushStrokeSample& sample : samples)
        points.push_back(sample.point);
    if (strokeBounds(width, height, points, diameter) != bounds)
        return std::nullopt;
    // The sweep over the bounds alone is the sweep of a bounds-sized image
    // with the points moved by the bounds' corner. The move is exact: a
    // whole number below a coordinate is subtracted without rounding, so
    // every distance, and every byte, is the same as over the whole image.
    for (QPointF& p : points)
        p -= QPointF(bounds->minX, bounds->minY);
    return StrokeMask::make(*bounds, ImageEditorHealingBrushKernel::strokeCoverage(bounds->width(), bounds->height(),
                                                                                   points, diameter, hardness));
}

} // namespace nilt::ImageEditorHealingBrushKernel
