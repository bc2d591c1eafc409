#include "platform/ParallelRows.h"
#include "render/filters/ImageEditorFilterKernelSupport.h"
#include "render/filters/ImageEditorFilterKernels.h"

namespace nilt::ImageEditorFilterKernels {

using namespace FilterKernelSupport;

namespace {

// The cell of each pixel centre along one axis, numbered from 0; cells are
// `size` wide with a boundary on `origin`.
std::vector<int> cellIndices(int count, double size, double origin, int& cellCount)
{
    std::vector<int> cells(static_cast<size_t>(count));
    const double firstCell = std::floor((0.5 - origin) / size);
    for (int i = 0; i < count; ++i)
        cells[size_t(i)] = int(std::floor((i + 0.5 - origin) / size) - firstCell);
    cellCount = count ? cells.back() + 1 : 0;
    return cells;
}

} // namespace

Result applyPixelate(const PlatformImage& image, double cellSize, QPointF center)
{
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int width = source->width();
    const int height = source->height();
    QImage out = outputPixels(*source);
    // Cells no wider than a pixel hold one pixel each; cells wider than the
    // image hold at most four quarters of it, however large.
    if (!(cellSize > 1))
        return resultImage(image, std::move(out));
    cellSize = std::min(cellSize, 2.0 * std::max(width, height));
    const double ox = std::isfinite(center.x()) ? center.x() : 0;
    const double oy = std::isfinite(center.y()) ? center.y() : 0;
    int columns = 0;
    int rows = 0;
    const std::vector<int> cellX = cellIndices(width, cellSize, std::fmod(ox, cellSize), columns);
    const std::vector<int> cellY = cellIndices(height, cellSize, std::fmod(oy, cellSize), rows);
    std::vector<int64_t> sums(size_t(columns) * rows * 4, 0);
    std::vector<int64_t> counts(size_t(columns) * rows, 0);
    const uint8_t* in = source->constBits();
    for (int y = 0; y < height; ++y) {
        const size_t rowCell = size_t(cellY[size_t(y)]) * columns;
        const uint8_t* p = in + size_t(y) * width * 4;
        for (int x = 0; x < width; ++x, p += 4) {
            const size_t cell = rowCell + size_t(cellX[size_t(x)]);
            ++counts[cell];
            for (int c = 0; c < 4; ++c)
                sums[cell * 4 + size_t(c)] += p[c];
        }
    }
    uint8_t* bytes = out.bits();
    for (int y = 0; y < height; ++y) {
        const size_t rowCell = size_t(cellY[size_t(y)]) * columns;
        uint8_t* p = bytes + size_t(y) * width * 4;
        for (int x = 0; x < width; ++x, p += 4) {
            const size_t cell = rowCell + size_t(cellX[size_t(x)]);
            const double count = double(counts[cell]);
            for (int c = 0; c < 4; ++c)
                p[c] = PixelMath::byteFromScaled(double(sums[cell * 4 + size_t(c)]) / count);
            // Means of valid premultiplied pixels stay valid; rounding could
            // still lift a colour a hair past its alpha.
            for (int c = 0; c < 3; ++c)
                p[c] = std::min(p[c], p[3]);
        }
    }
    return resultImage(image, std::move(out));
}

Result applyMotionBlur(const PlatformImage& image, double radius, double angle)
{
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int width = source->width();
    const int height = source->height();
    QImage out = outputPixels(*source);
    if (!(radius >= 0.5) || !std::isfinite(angle))
        return resultImage(image, std::move(out));
    // Past the diagonal every sample line is already clamped flat.
    radius = std::min(radius, std::hypot(double(width), double(height)));
    const int steps = int(std::ceil(radius));
    const double ux = std::cos(angle) * radius / steps;
    const double uy = -std::sin(angle) * radius / steps;
    const int samples = 2 * steps + 1;
    const uint8_t* in = source->constBits();
    uint8_t* bytes = out.bits();
    parallelRows(height, std::max(1, bandRows(width) / samples), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* p = bytes + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x, p += 4) {
                double sum[4] = {0, 0, 0, 0};
                for (int j = -steps; j <= steps; ++j) {
                    const Sample s = bilinearClamped(in, width, height, x + j * ux, y + j * uy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += s.c[c];
                }
                for (int c = 0; c < 4; ++c)
                    p[c] = storedByte(sum[c] / samples);
                for (int c = 0; c < 3; ++c)
                    p[c] = std::min(p[c], p[3]);
            }
        }
    });
    return resultImage(image, std::move(out));
}

} // namespace nilt::ImageEditorFilterKernels
