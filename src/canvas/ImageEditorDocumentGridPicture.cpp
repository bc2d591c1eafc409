#include "canvas/ImageEditorDocumentGridPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace nilt::ImageEditorDocumentGridPicture {
namespace {

// How much of the pixel from `pixel` to `pixel + 1` lies between `from` and `to`.
double shareOfPixel(double from, double to, int pixel)
{
    return std::max(0.0, std::min(to, double(pixel) + 1) - std::max(from, double(pixel)));
}

// Multiplies into `through` (pixel `first` at [0]) what each line at
// `positions` lets through of what lies beneath it.
void multiplyLetThrough(std::vector<float>& through, int first, const std::vector<double>& positions,
                        const Strokes& strokes)
{
    if (!(strokes.width > 0) || !(strokes.opacity > 0))
        return;
    const double reach = std::max(strokes.width, 1.0);
    const double share = std::min(strokes.opacity, 1.0) * strokes.width / reach;
    const int last = first + int(through.size()) - 1;
    for (const double at : positions) {
        if (!std::isfinite(at))
            continue;
        const double from = at - reach / 2;
        const double to = at + reach / 2;
        if (to < first || from > last + 1)
            continue;
        for (int pixel = std::max(first, int(std::floor(from))); pixel <= std::min(last, int(std::floor(to))); ++pixel)
            through[std::size_t(pixel - first)] *= float(1 - share * shareOfPixel(from, to, pixel));
    }
}

// For each pixel of `count` from `first`, how much of it lies between `from` and `to`.
std::vector<float> shareOfEachPixel(double from, double to, int first, int count)
{
    std::vector<float> covered(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        covered[std::size_t(i)] = float(shareOfPixel(from, to, first + i));
    return covered;
}

// Premultiplied white of `alpha` (0 ... 1).
std::uint32_t premultipliedWhite(float alpha)
{
    const auto a = std::uint32_t(std::clamp(alpha * 255.0f + 0.5f, 0.0f, 255.0f));
    return a * 0x01010101u;
}

} // namespace

Picture make(const QRectF& span, std::span<const Strokes> strokes, const QRect& bounds)
{
    double reach = 1;
    for (const Strokes& each : strokes)
        reach = std::max(reach, each.width);
    if (!span.isValid() || !std::isfinite(reach) || bounds.isEmpty())
        return {};
    const double pad = std::ceil(reach / 2) + 1;
    const double clampedLeft = std::max(span.left() - pad, double(bounds.left()));
    const double clampedTop = std::max(span.top() - pad, double(bounds.top()));
    const double clampedRight = std::min(span.right() + pad, double(bounds.right() + 1));
    const double clampedBottom = std::min(span.bottom() + pad, double(bounds.bottom() + 1));
    if (!(clampedLeft < clampedRight) || !(clampedTop < clampedBottom))
        return {};
    const QRect area(QPoint(int(std::floor(clampedLeft)), int(std::floor(clampedTop))),
                     QPoint(int(std::ceil(clampedRight)) - 1, int(std::ceil(clampedBottom)) - 1));
    std::vector<float> columnThrough(std::size_t(area.width()), 1.0f);
    std::vector<float> rowThrough(std::size_t(area.height()), 1.0f);
    for (const Strokes& each : strokes) {
        multiplyLetThrough(columnThrough, area.left(), each.xs, each);
        multiplyLetThrough(rowThrough, area.top(), each.ys, each);
    }
    // How much of each column the horizontal lines run through, and of each
    // row the vertical ones: all of it but at their ends.
    const std::vector<float> acrossColumns = shareOfEachPixel(span.left(), span.right(), area.left(), area.width());
    const std::vector<float> downRows = shareOfEachPixel(span.top(), span.bottom(), area.top(), area.height());

    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A row crossed by no horizontal line, between the vertical lines' ends:
    // the vertical lines alone, the same in every such row.
    std::vector<std::uint32_t> plainRow(std::size_t(area.width()));
    for (std::size_t x = 0; x < plainRow.size(); ++x)
        plainRow[x] = premultipliedWhite(1 - columnThrough[x]);
    for (int y = 0; y < area.height(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const float across = 1 - rowThrough[std::size_t(y)];
        const float down = downRows[std::size_t(y)];
        if (across == 0 && down == 1) {
            std::memcpy(out, plainRow.data(), plainRow.size() * sizeof(std::uint32_t));
            continue;
        }
        for (std::size_t x = 0; x < plainRow.size(); ++x) {
            const float vertical = 1 - (1 - columnThrough[x]) * down;
            const float horizontal = 1 - across * acrossColumns[x];
            out[x] = premultipliedWhite(1 - vertical * horizontal);
        }
    }
    return {std::move(image), area.topLeft()};
}

} // namespace nilt::ImageEditorDocumentGridPicture
