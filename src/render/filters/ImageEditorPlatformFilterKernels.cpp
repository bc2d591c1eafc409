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

namespace {

// The cells of `cellSize` aligned on `center` over a width × height image,
// cellSize already above 1 and capped.
struct PixelateCells {
    std::vector<int> x;
    std::vector<int> y;
    int columns = 0;
    int rows = 0;
};

PixelateCells pixelateCells(int width, int height, double cellSize, QPointF center)
{
    const double ox = std::isfinite(center.x()) ? center.x() : 0;
    const double oy = std::isfinite(center.y()) ? center.y() : 0;
    PixelateCells cells;
    cells.x = cellIndices(width, cellSize, std::fmod(ox, cellSize), cells.columns);
    cells.y = cellIndices(height, cellSize, std::fmod(oy, cellSize), cells.rows);
    return cells;
}

// The first and last index of `cells` (ascending) in the cells of `first`
// and `last`.
std::pair<int, int> cellSpan(const std::vector<int>& cells, int first, int last)
{
    int from = first;
    while (from > 0 && cells[size_t(from - 1)] == cells[size_t(first)])
        --from;
    int to = last;
    while (to + 1 < int(cells.size()) && cells[size_t(to + 1)] == cells[size_t(last)])
        ++to;
    return {from, to};
}

// The pixelated pixels of `area` (inside the source) into `out`, which is
// area-sized: each cell's mean over all its pixels, read from the cells
// the area meets alone, so any area gives the whole image's bytes there.
void pixelateArea(const QImage& source, QImage& out, const QRect& area, const PixelateCells& cells)
{
    const int width = source.width();
    const auto [left, right] = cellSpan(cells.x, area.left(), area.right());
    const auto [top, bottom] = cellSpan(cells.y, area.top(), area.bottom());
    const int firstColumn = cells.x[size_t(left)];
    const int firstRow = cells.y[size_t(top)];
    const int columns = cells.x[size_t(right)] - firstColumn + 1;
    const int rows = cells.y[size_t(bottom)] - firstRow + 1;
    std::vector<int64_t> sums(size_t(columns) * rows * 4, 0);
    std::vector<int64_t> counts(size_t(columns) * rows, 0);
    const uint8_t* in = source.constBits();
    for (int y = top; y <= bottom; ++y) {
        const size_t rowCell = size_t(cells.y[size_t(y)] - firstRow) * columns;
        const uint8_t* p = in + (size_t(y) * width + left) * 4;
        for (int x = left; x <= right; ++x, p += 4) {
            const size_t cell = rowCell + size_t(cells.x[size_t(x)] - firstColumn);
            ++counts[cell];
            for (int c = 0; c < 4; ++c)
                sums[cell * 4 + size_t(c)] += p[c];
        }
    }
    uint8_t* bytes = out.bits();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const size_t rowCell = size_t(cells.y[size_t(y)] - firstRow) * columns;
        uint8_t* p = bytes + size_t(y - area.top()) * area.width() * 4;
        for (int x = area.left(); x <= area.right(); ++x, p += 4) {
            const size_t cell = rowCell + size_t(cells.x[size_t(x)] - firstColumn);
            const double count = double(counts[cell]);
            for (int c = 0; c < 4; ++c)
                p[c] = PixelMath::byteFromScaled(double(sums[cell * 4 + size_t(c)]) / count);
            // Means of valid premultiplied pixels stay valid; rounding could
            // still lift a colour a hair past its alpha.
            for (int c = 0; c < 3; ++c)
                p[c] = std::min(p[c], p[3]);
        }
    }
}

// Cells no wider than a pixel hold one pixel each (nothing to do); cells
// wider than the image hold at most four quarters of it, however large.
std::optional<double> pixelateCellSize(double cellSize, int width, int height)
{
    if (!(cellSize > 1))
        return std::nullopt;
    return std::min(cellSize, 2.0 * std::max(width, height));
}

} // namespace

Result applyPixelate(const PlatformImage& image, double cellSize, QPointF center)
{
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    QImage out = outputPixels(*source);
    const std::optional<double> size = pixelateCellSize(cellSize, source->width(), source->height());
    if (!size)
        return resultImage(image, std::move(out));
    pixelateArea(*source, out, source->rect(), pixelateCells(source->width(), source->height(), *size, center));
    return resultImage(image, std::move(out));
}

std::optional<QImage> pixelatedInside(const QImage& source, double cellSize, QPointF center, const QRect& area)
{
    QImage out = source.copy(area);
    if (out.isNull())
        return std::nullopt;
    const std::optional<double> size = pixelateCellSize(cellSize, source.width(), source.height());
    if (!size)
        return out;
    pixelateArea(source, out, area, pixelateCells(source.width(), source.height(), *size, center));
    return out;
}

namespace {

// The motion blur of the pixels of `area` (inside the source) into `out`,
// which is area-sized; the samples read the whole source at the pixels'
// own positions, so any area gives the whole image's bytes there.
void motionBlurArea(const QImage& source, QImage& out, const QRect& area, double radius, double angle)
{
    const int width = source.width();
    const int height = source.height();
    // Past the diagonal every sample line is already clamped flat.
    radius = std::min(radius, std::hypot(double(width), double(height)));
    const int steps = int(std::ceil(radius));
    const double ux = std::cos(angle) * radius / steps;
    const double uy = -std::sin(angle) * radius / steps;
    const int samples = 2 * steps + 1;
    const uint8_t* in = source.constBits();
    uint8_t* bytes = out.bits();
    parallelRows(area.height(), std::max(1, bandRows(area.width()) / samples), [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            const int y = area.top() + row;
            uint8_t* p = bytes + size_t(row) * area.width() * 4;
            for (int x = area.left(); x <= area.right(); ++x, p += 4) {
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
}

} // namespace

Result applyMotionBlur(const PlatformImage& image, double radius, double angle)
{
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    QImage out = outputPixels(*source);
    if (!(radius >= 0.5) || !std::isfinite(angle))
        return resultImage(image, std::move(out));
    motionBlurArea(*source, out, source->rect(), radius, angle);
    return resultImage(image, std::move(out));
}

std::optional<QImage> motionBlurredInside(const QImage& source, double radius, double angle, const QRect& area)
{
    QImage out = source.copy(area);
    if (out.isNull())
        return std::nullopt;
    if (!(radius >= 0.5) || !std::isfinite(angle))
        return out;
    motionBlurArea(source, out, area, radius, angle);
    return out;
}

} // namespace nilt::ImageEditorFilterKernels
