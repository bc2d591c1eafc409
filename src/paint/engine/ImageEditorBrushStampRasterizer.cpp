#include "paint/engine/ImageEditorBrushCoverageGrid.h"
#include "paint/engine/ImageEditorBrushStampRasterizer.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/ImageLimits.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorBrushStrokeKernel {
namespace {

// Lays one dab over the pixels of `box`. The variants are fixed per dab so
// that the per-pixel loop holds no branch on the edge style, the tip shape
// or the grain.
template <bool Aliased, bool Round, bool Noise>
void layDab(ImageEditorBrushCoverageGrid& grid, const Dab& d, const QRect& box)
{
    using Grid = ImageEditorBrushCoverageGrid;
    const double cx = d.centerX;
    const double cy = d.centerY;
    const double r = d.radius;
    const double h = d.hardRadius;
    const bool softEdge = h < r;
    // Beyond `outer` a pixel gets nothing; within `full` it gets all of the
    // tip, so neither needs the square root.
    const double outer = Aliased ? r : r + 0.5;
    const double outer2 = outer * outer;
    const double fullRadius = Aliased ? r : (softEdge ? std::min(h, r - 0.5) : r - 0.5);
    const double full2 = fullRadius >= 0 ? fullRadius * fullRadius : -1.0;
    const double rimWidth = r - h;
    const double flow = d.flow;
    const double limit = d.opacityLimit;
    const double inverseRoundness = 1 / d.roundness;

    for (int y = box.top(); y <= box.bottom(); ++y) {
        const double dy = y + 0.5 - cy;
        const double dy2 = dy * dy;
        const double dySin = dy * d.sine;
        const double dyCos = dy * d.cosine;
        int first = box.left();
        int last = box.right();
        if constexpr (Round) {
            // Only the chord of the outer circle through this row can be reached.
            const double remaining = outer2 - dy2;
            if (remaining < 0)
                continue;
            const double half = std::sqrt(remaining);
            first = int(std::max(std::floor(cx - 0.5 - half), double(first)));
            last = int(std::min(std::ceil(cx - 0.5 + half), double(last)));
        }
        const int tileY = y >> Grid::tileShift;
        const int rowInTile = (y & Grid::tileMask) * Grid::tileSize;
        for (int tileX = first >> Grid::tileShift; tileX <= last >> Grid::tileShift; ++tileX) {
            double* row = grid.tile(tileX, tileY) + rowInTile - (tileX << Grid::tileShift);
            const int from = std::max(first, tileX << Grid::tileShift);
            const int to = std::min(last, (tileX << Grid::tileShift) + Grid::tileMask);
            for (int x = from; x <= to; ++x) {
                const double dx = x + 0.5 - cx;
                double d2;
                if constexpr (Round) {
                    d2 = dx * dx + dy2;
                } else {
                    const double u = dx * d.cosine + dySin;
                    const double v = (dyCos - dx * d.sine) * inverseRoundness;
                    d2 = u * u + v * v;
                }
                double a;
                if constexpr (Aliased) {
                    if (!(d2 <= outer2))
                        continue;
                    a = 1;
                } else {
                    if (!(d2 < outer2))
                        continue;
                    if (d2 <= full2) {
                        a = 1;
                    } else {
                        const double distance = std::sqrt(d2);
                        a = clampUpperFirst(r + 0.5 - distance, 0, 1);
                        if (a > 0 && distance > h && softEdge) {
                            const double t = clampUpperFirst((r - distance) / rimWidth, 0, 1);
                            a = std::min(a, t * t * (3 - 2 * t));
                        }
                        if (!(a > 0))
                            continue;
                    }
                }
                if constexpr (Noise)
                    a *= noiseFactor(d.dynamicIndex, x, y);
                const double increment = a * flow;
                const double old = row[x];
                double updated = old + (1 - old) * increment;
                updated = std::min(updated, limit);
                row[x] = std::max(old, updated);
            }
        }
    }
}

using LayDab = void (*)(ImageEditorBrushCoverageGrid&, const Dab&, const QRect&);

LayDab layDabFor(bool aliased, bool round, bool noise)
{
    static constexpr LayDab table[8] = {
        layDab<false, false, false>, layDab<false, false, true>, layDab<false, true, false>,
        layDab<false, true, true>,   layDab<true, false, false>, layDab<true, false, true>,
        layDab<true, true, false>,   layDab<true, true, true>,
    };
    return table[(aliased ? 4 : 0) + (round ? 2 : 0) + (noise ? 1 : 0)];
}

} // namespace

void rasterizeInto(ImageEditorBrushCoverageGrid& grid, const std::vector<ImageEditorBrushStrokeSample>& samples,
                   const ImageEditorBrushStrokeSettings& settings)
{
    const int width = grid.width();
    const int height = grid.height();
    if (width <= 0 || height <= 0)
        return;
    const ImageEditorBrushStrokeSettings s = settings.clamped();
    const double far = double(std::max(width, height)) * 1'000'000;
    std::vector<ImageEditorBrushStrokeSample> usable;
    usable.reserve(samples.size());
    for (const ImageEditorBrushStrokeSample& sample : samples) {
        const double x = sample.point.x();
        const double y = sample.point.y();
        if (std::isfinite(x) && std::isfinite(y) && std::abs(x) <= far && std::abs(y) <= far)
            usable.push_back(sample);
    }
    const double exponent = pressureExponentFor(s.pressureSensitivity);
    const bool aliased = s.edgeStyle == ImageEditorBrushEdgeStyle::aliased;
    for (const ImageEditorBrushRenderedStamp& stamp : scatterStamps(usable, s)) {
        const Dab d = dab(stamp, s, exponent);
        // The box is found in doubles and clipped before any conversion, so a
        // far or huge dab never reaches an integer it does not fit.
        const double left = std::max(std::floor(d.centerX - d.radius - 1), 0.0);
        const double right = std::min(std::ceil(d.centerX + d.radius + 1), double(width - 1));
        const double top = std::max(std::floor(d.centerY - d.radius - 1), 0.0);
        const double bottom = std::min(std::ceil(d.centerY + d.radius + 1), double(height - 1));
        if (!(left <= right) || !(top <= bottom))
            continue;
        const QRect box{QPoint(int(left), int(top)), QPoint(int(right), int(bottom))};
        grid.addDirtyRect(box);
        layDabFor(aliased, d.roundness >= 0.9999, s.noiseEnabled)(grid, d, box);
    }
    if (s.wetEdgesEnabled)
        grid.erode();
}

std::vector<std::uint8_t> rasterizeStamps(int width, int height,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples,
                                          const ImageEditorBrushStrokeSettings& settings)
{
    if (width <= 0 || height <= 0 || samples.empty() || !ImageLimits::allows(width, height))
        return {};
    ImageEditorBrushCoverageGrid grid(width, height);
    rasterizeInto(grid, samples, settings);
    std::vector<std::uint8_t> full(std::size_t(width) * std::size_t(height));
    const QRect dirty = grid.dirtyRect();
    if (dirty.isEmpty())
        return full;
    const std::vector<std::uint8_t> part = grid.bytes(dirty);
    for (int y = 0; y < dirty.height(); ++y)
        std::copy_n(part.data() + std::size_t(y) * std::size_t(dirty.width()), dirty.width(),
                    full.data() + std::size_t(dirty.top() + y) * std::size_t(width) + std::size_t(dirty.left()));
    return full;
}

StrokeCoverage rasterizeStampsInDirtyRect(int width, int height,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples,
                                          const ImageEditorBrushStrokeSettings& settings)
{
    if (width <= 0 || height <= 0 || samples.empty() || !ImageLimits::allows(width, height))
        return {};
    ImageEditorBrushCoverageGrid grid(width, height);
    rasterizeInto(grid, samples, settings);
    return {grid.dirtyRect(), grid.bytes(grid.dirtyRect())};
}

std::vector<double> erodeCoverage(const std::vector<double>& coverage, int width, int height)
{
    if (width <= 0 || height <= 0 || coverage.size() != std::size_t(width) * std::size_t(height))
        return coverage;
    std::vector<double> eroded(coverage.size());
    const auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.0;
        return clampUpperFirst(coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)], 0, 1);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const double b = clampUpperFirst(coverage[i], 0, 1);
            if (b == 0) {
                eroded[i] = coverage[i];
                continue;
            }
            double least = 1;
            for (int ny = -1; ny <= 1; ++ny)
                for (int nx = -1; nx <= 1; ++nx)
                    if (nx != 0 || ny != 0)
                        least = std::min(least, at(x + nx, y + ny));
            eroded[i] = 0.55 * std::max(b - least, 0.0) + 0.45 * b;
        }
    }
    return eroded;
}

} // namespace nilt::ImageEditorBrushStrokeKernel
