#include "render/ImageEditorCompositorEngine.h"

#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "platform/RectMath.h"
#include "render/CanvasBufferPool.h"
#include "render/ImageEditorBlendRows.h"
#include "render/ImageEditorNormalBlendKernel.h"
#include "render/ImageRowSpans.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace nilt::compositing {

namespace {

bool isWhole(double value) { return std::isfinite(value) && std::floor(value) == value; }

// The canvas columns [first, end) of one row a waiting layer's pixels
// reach, and the run [opaqueFirst, opaqueEnd) of them it covers opaquely.
struct Reach {
    int first = 0;
    int end = 0;
    int opaqueFirst = 0;
    int opaqueEnd = 0;
};

void clearPixels(uint8_t* row, int first, int end)
{
    if (end > first)
        std::memset(row + 4 * first, 0, std::size_t(end - first) * 4);
}

} // namespace

Compositor::Compositor(const ImageEditorDocument& document, const IDs* ids)
    : m_document(document), m_ids(ids), m_tree(document)
{
    const QSizeF size = document.canvasSize;
    if (size.width() > 0 && size.height() > 0) {
        const auto pixels = pixelSizeForPoints(size);
        if (pixels && ImageLimits::allows(pixels->width(), pixels->height())) {
            m_pixels = *pixels;
            m_scaleX = pixels->width() / size.width();
            m_scaleY = pixels->height() / size.height();
        }
    }
}

PlatformImage Compositor::platform(Canvas& canvas)
{
    if (!canvasPossible() || !ensure(canvas))
        return PlatformImage(m_document.canvasSize, QImage());
    return PlatformImage(m_document.canvasSize, canvas.bitmap);
}

Canvas Compositor::canvasOf(const PlatformImage& image) const
{
    if (!image.hasBitmap() || image.bitmap.size() != m_pixels)
        return {};
    return {toWorkingFormat(image.bitmap), wholeRect()};
}

QRect Compositor::pixelBounds(const QRectF& rect) const
{
    const QRectF r = RectMath::standardized(rect);
    const double left = std::clamp(std::floor(r.left() * m_scaleX), 0.0, double(m_pixels.width()));
    const double top = std::clamp(std::floor(r.top() * m_scaleY), 0.0, double(m_pixels.height()));
    const double right = std::clamp(std::ceil((r.x() + r.width()) * m_scaleX), 0.0, double(m_pixels.width()));
    const double bottom = std::clamp(std::ceil((r.y() + r.height()) * m_scaleY), 0.0, double(m_pixels.height()));
    if (!(right > left) || !(bottom > top))
        return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1));
}

bool Compositor::ensure(Canvas& canvas) const
{
    if (!canvas.bitmap.isNull())
        return true;
    auto bitmap = CanvasBufferPool::clearedBitmap(m_pixels);
    if (!bitmap)
        return false;
    canvas.bitmap = std::move(*bitmap);
    return true;
}

std::optional<Canvas> Compositor::placed(const PlatformImage& image, const QRectF& bounds) const
{
    Canvas canvas;
    if (!ensure(canvas))
        return std::nullopt;
    if (!image.hasBitmap())
        return canvas;
    const QRectF target = RectMath::standardized(bounds);
    canvas.dirty = pixelBounds(target);
    if (canvas.dirty.isEmpty())
        return canvas;
    QPainter painter(&canvas.bitmap);
    painter.scale(m_scaleX, m_scaleY);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (painter.transform().mapRect(target) != QRectF(canvas.dirty)
        || canvas.dirty.size() != image.bitmap.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image.bitmap, QRectF(image.bitmap.rect()));
    return canvas;
}

std::optional<QPoint> Compositor::exactOffset(const PlatformImage& image, const QRectF& bounds) const
{
    if (m_scaleX != 1 || m_scaleY != 1 || !image.hasBitmap())
        return std::nullopt;
    if (!isWhole(bounds.x()) || !isWhole(bounds.y()) || !isWhole(bounds.width()) || !isWhole(bounds.height()))
        return std::nullopt;
    if (bounds.width() != image.bitmap.width() || bounds.height() != image.bitmap.height())
        return std::nullopt;
    if (std::abs(bounds.x()) > 1e9 || std::abs(bounds.y()) > 1e9)
        return std::nullopt;
    return QPoint(int(bounds.x()), int(bounds.y()));
}

void Compositor::blendOnto(Canvas& backdrop, const QImage& source, QPoint origin, const QRect& visit,
               ImageEditorBlendMode mode, double opacity) const
{
    if (std::isnan(opacity) || source.isNull())
        return;
    const double o = std::clamp(opacity, 0.0, 1.0);
    const QRect area = visit.intersected(wholeRect()).intersected(QRect(origin, source.size()));
    if (o == 0 || area.isEmpty() || !ensure(backdrop))
        return;
    const QImage top = toWorkingFormat(source);
    const ImageEditorBlendRows rows(mode, o, qint64(area.width()) * area.height());
    uint8_t* bits = backdrop.bitmap.bits();
    const qsizetype stride = backdrop.bitmap.bytesPerLine();
    const uint8_t* sourceBits = top.constBits();
    const qsizetype sourceStride = top.bytesPerLine();
    const int x = area.left();
    const int width = area.width();
    parallelRows(area.height(), std::max(1, (1 << 15) / width), [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            const int y = area.top() + row;
            rows.blendRow(bits + y * stride + 4 * x,
                          sourceBits + (y - origin.y()) * sourceStride + 4 * (x - origin.x()), width, x, y);
        }
    });
    backdrop.dirty |= area;
}

void Compositor::deferBlend(DirectBlends& pending, const QImage& source, QPoint origin, const QRect& visit,
                ImageEditorBlendMode mode, double opacity) const
{
    if (std::isnan(opacity) || source.isNull())
        return;
    const double o = std::clamp(opacity, 0.0, 1.0);
    const QRect area = visit.intersected(wholeRect()).intersected(QRect(origin, source.size()));
    if (o == 0 || area.isEmpty())
        return;
    pending.push_back({source, origin, area, mode, o});
}

void Compositor::blendPending(Canvas& backdrop, DirectBlends& pending) const
{
    if (pending.empty())
        return;
    const bool fresh = backdrop.bitmap.isNull();
    if (fresh) {
        auto bitmap = CanvasBufferPool::uninitializedBitmap(m_pixels);
        if (!bitmap) {
            pending.clear();
            return;
        }
        backdrop.bitmap = std::move(*bitmap);
    }
    const std::size_t count = pending.size();
    QRect span;
    std::vector<ImageEditorBlendRows> rows;
    rows.reserve(count);
    for (const DirectBlend& blend : pending) {
        span |= blend.area;
        rows.emplace_back(blend.mode, blend.opacity, qint64(blend.area.width()) * blend.area.height());
    }
    if (fresh)
        span = wholeRect();
    // Over a clear canvas a normal layer at full opacity is its own pixels,
    // colours lowered to alpha: its rows are copied, not cleared and then
    // blended, and only the rest of each row is cleared.
    const DirectBlend& bottomLayer = pending.front();
    const bool copiesBottom = fresh && bottomLayer.mode == ImageEditorBlendMode::normal && bottomLayer.opacity >= 1;
    // An opaque pixel of a normal layer at full opacity is the result
    // whatever lies under it, so the copied layer is not read under the
    // opaque runs of the layers above: those write every byte there.
    std::vector<char> hides(count);
    for (std::size_t i = 1; i < count; ++i)
        hides[i] = copiesBottom && pending[i].mode == ImageEditorBlendMode::normal && pending[i].opacity >= 1;
    // Each layer's row spans, kept from an earlier composite of the same
    // pixels, or else found row by row just before the row is blended (so
    // the search reads nothing the blend would not) and kept afterwards.
    std::vector<std::shared_ptr<const ImageRowSpans::Spans>> known(count);
    std::vector<std::shared_ptr<ImageRowSpans::Spans>> found(count);
    for (std::size_t i = 0; i < count; ++i) {
        known[i] = ImageRowSpans::cached(pending[i].source, hides[i]);
        if (!known[i])
            found[i] = std::make_shared<ImageRowSpans::Spans>(std::size_t(pending[i].source.height()));
    }
    const auto reachOf = [&](std::size_t i, int y) -> Reach {
        const DirectBlend& blend = pending[i];
        if (y < blend.area.top() || y > blend.area.bottom())
            return {};
        const int imageRow = y - blend.origin.y();
        ImageRowSpans::Span s;
        if (found[i]) {
            s = ImageRowSpans::ofRow(blend.source.constScanLine(imageRow), blend.source.width(), hides[i]);
            (*found[i])[std::size_t(imageRow)] = s;
        } else {
            s = (*known[i])[std::size_t(imageRow)];
        }
        const int left = blend.area.left();
        const int right = blend.area.right() + 1;
        const auto columns = [&](int first, int end) {
            const int e = std::clamp(blend.origin.x() + end, left, right);
            return std::pair(std::min(e, std::max(left, blend.origin.x() + first)), e);
        };
        const auto [first, end] = columns(s.first, s.end);
        const auto [opaqueFirst, opaqueEnd] = columns(s.opaqueFirst, s.opaqueEnd);
        return {first, end, opaqueFirst, opaqueEnd};
    };
    uint8_t* bits = backdrop.bitmap.bits();
    const qsizetype stride = backdrop.bitmap.bytesPerLine();
    const auto sourceAt = [&](std::size_t i, int x, int y) {
        const DirectBlend& blend = pending[i];
        return blend.source.constScanLine(y - blend.origin.y()) + 4 * (x - blend.origin.x());
    };
    // Row by row through every waiting layer: the canvas row stays in the
    // core's nearest cache from one layer to the next, so each canvas byte
    // goes to memory once.
    parallelRows(span.height(), std::max(1, (1 << 15) / span.width()), [&](int firstRow, int endRow) {
        std::vector<Reach> reach(count);
        std::vector<std::pair<int, int>> hidden;
        for (int y = span.top() + firstRow; y < span.top() + endRow; ++y) {
            uint8_t* row = bits + y * stride;
            for (std::size_t i = 0; i < count; ++i)
                reach[i] = reachOf(i, y);
            std::size_t i = 0;
            if (fresh) {
                const Reach bottom = reach[0];
                if (copiesBottom && bottom.end > bottom.first) {
                    clearPixels(row, 0, bottom.first);
                    clearPixels(row, bottom.end, m_pixels.width());
                    hidden.clear();
                    for (std::size_t j = 1; j < count; ++j) {
                        if (hides[j] && reach[j].opaqueEnd > reach[j].opaqueFirst)
                            hidden.emplace_back(reach[j].opaqueFirst, reach[j].opaqueEnd);
                    }
                    std::ranges::sort(hidden);
                    const auto copy = [&](int first, int end) {
                        if (end > first)
                            ImageEditorNormalBlendKernel::copyOverClear(row + 4 * first, sourceAt(0, first, y),
                                                                        end - first);
                    };
                    int x = bottom.first;
                    for (const auto& [first, end] : hidden) {
                        copy(x, std::min(first, bottom.end));
                        x = std::max(x, end);
                    }
                    copy(x, bottom.end);
                } else {
                    clearPixels(row, 0, m_pixels.width());
                }
                i = copiesBottom ? 1 : 0;
            }
            for (; i < count; ++i) {
                if (reach[i].end > reach[i].first)
                    rows[i].blendRow(row + 4 * reach[i].first, sourceAt(i, reach[i].first, y),
                                     reach[i].end - reach[i].first, reach[i].first, y);
            }
        }
    });
    for (std::size_t i = 0; i < count; ++i) {
        const DirectBlend& blend = pending[i];
        // Spans are kept only when every row of the image was searched.
        if (found[i] && blend.area.top() == blend.origin.y() && blend.area.height() == blend.source.height())
            ImageRowSpans::store(blend.source, std::move(found[i]), hides[i]);
        backdrop.dirty |= blend.area;
    }
    pending.clear();
}

void Compositor::intersect(Canvas& canvas, const PlatformImage& mask) const
{
    if (!mask.hasBitmap() || canvas.dirty.isEmpty() || !ensure(canvas))
        return;
    QPainter painter(&canvas.bitmap);
    painter.scale(m_scaleX, m_scaleY);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QRectF(QPointF(0, 0), m_document.canvasSize), mask.bitmap, QRectF(mask.bitmap.rect()));
}

} // namespace nilt::compositing
