#include "render/ImageEditorCompositorEngine.h"

#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "platform/RectMath.h"
#include "render/CanvasBufferPool.h"
#include "render/ImageEditorBlendRows.h"
#include "render/ImageEditorNormalBlendKernel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nilt::compositing {

namespace {

// Canvas rows blended through every waiting layer before the next rows are
// started: small enough (about 256 KB) that they stay in the core's own
// cache from one layer to the next, so each canvas byte goes to memory once.
int cacheBandRows(int width) { return std::max(1, (1 << 18) / (4 * std::max(1, width))); }

bool isWhole(double value) { return std::isfinite(value) && std::floor(value) == value; }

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
    QRect span;
    std::vector<ImageEditorBlendRows> rows;
    rows.reserve(pending.size());
    for (const DirectBlend& blend : pending) {
        span |= blend.area;
        rows.emplace_back(blend.mode, blend.opacity, qint64(blend.area.width()) * blend.area.height());
    }
    if (fresh)
        span = wholeRect();
    uint8_t* bits = backdrop.bitmap.bits();
    const qsizetype stride = backdrop.bitmap.bytesPerLine();
    const int bandRows = cacheBandRows(span.width());
    // Over a clear canvas a normal layer at full opacity as wide as the
    // canvas is its own pixels, colours lowered to alpha: its rows are
    // copied, not cleared and then blended.
    const DirectBlend& bottomLayer = pending.front();
    const bool copiesBottom = fresh && bottomLayer.mode == ImageEditorBlendMode::normal
        && bottomLayer.opacity >= 1 && bottomLayer.area.left() == 0 && bottomLayer.area.width() == m_pixels.width();
    const auto clearRows = [&](int top, int end) {
        if (end > top)
            std::memset(bits + top * stride, 0, std::size_t(end - top) * std::size_t(stride));
    };
    parallelRows(span.height(), std::max(1, (1 << 15) / span.width()), [&](int first, int end) {
        for (int bandTop = span.top() + first; bandTop < span.top() + end; bandTop += bandRows) {
            const int bandEnd = std::min(span.top() + end, bandTop + bandRows);
            if (fresh) {
                const int copyTop = copiesBottom ? std::clamp(bottomLayer.area.top(), bandTop, bandEnd) : bandEnd;
                const int copyEnd = copiesBottom ? std::clamp(bottomLayer.area.bottom() + 1, copyTop, bandEnd)
                                                 : bandEnd;
                clearRows(bandTop, copyTop);
                clearRows(copyEnd, bandEnd);
            }
            for (std::size_t i = 0; i < pending.size(); ++i) {
                const DirectBlend& blend = pending[i];
                const int x = blend.area.left();
                const int count = blend.area.width();
                const uint8_t* sourceBits = blend.source.constBits();
                const qsizetype sourceStride = blend.source.bytesPerLine();
                const int top = std::max(bandTop, blend.area.top());
                const int bottom = std::min(bandEnd, blend.area.bottom() + 1);
                for (int y = top; y < bottom; ++y) {
                    uint8_t* row = bits + y * stride + 4 * x;
                    const uint8_t* sourceRow =
                        sourceBits + (y - blend.origin.y()) * sourceStride + 4 * (x - blend.origin.x());
                    if (i == 0 && copiesBottom)
                        ImageEditorNormalBlendKernel::copyOverClear(row, sourceRow, count);
                    else
                        rows[i].blendRow(row, sourceRow, count, x, y);
                }
            }
        }
    });
    for (const DirectBlend& blend : pending)
        backdrop.dirty |= blend.area;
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
