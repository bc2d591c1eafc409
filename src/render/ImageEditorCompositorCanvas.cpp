#include "render/ImageEditorCompositorEngine.h"

#include "document/ImageEditorDrawnImages.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "pixels/ImageRowSpans.h"
#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "platform/RectMath.h"
#include "render/CanvasBufferPool.h"
#include "render/CompositeBandRoom.h"
#include "render/CompositorBand.h"
#include "render/CompositorBlendPlan.h"
#include "render/ImageEditorBlendRows.h"
#include "render/ImageEditorLayerRendering.h"

#include <QPainter>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace nilt::compositing {

namespace {

bool isWhole(double value) { return std::isfinite(value) && std::floor(value) == value; }

// The waiting blends let go of, with the row spans held for them (by the
// blends' places), many of them on the helpers as well: each laid layer's
// draw is a few far reads to free (its blocks, its image's count), and
// 3,000 of them took the calling thread 0.9 ms after a composite of 16 on
// 13 cores.
void letGoOf(DirectBlends& pending, std::vector<std::shared_ptr<const ImageRowSpans::Spans>>& spans)
{
    // Fewer are let go of sooner here than the helpers would wake for them.
    constexpr std::size_t onHelpersFrom = 1024;
    constexpr std::size_t perItem = 64;
    if (pending.size() >= onHelpersFrom) {
        try {
            parallelItems(int((pending.size() + perItem - 1) / perItem), [&](int item) {
                const std::size_t end = std::min(pending.size(), std::size_t(item + 1) * perItem);
                for (std::size_t i = std::size_t(item) * perItem; i < end; ++i) {
                    pending[i].rows.reset();
                    pending[i].source = QImage();
                    if (i < spans.size())
                        spans[i].reset();
                }
            });
        } catch (...) {
            // Short of memory for the helpers' job: the rest go below.
        }
    }
    pending.clear();
    spans.clear();
}

thread_local std::int64_t waitingBlendsHere = 0;

// The most a shape's drawing over `frame` holds at the canvas's own scale,
// between pixels too.
qint64 shapeDrawingBytes(const QRectF& frame)
{
    const auto side = [](double length) { return qint64(std::min(std::abs(length), 1e6)) + 2; };
    return side(frame.width()) * side(frame.height()) * 4;
}

} // namespace

std::int64_t waitingBlendsMadeHere() { return waitingBlendsHere; }

Compositor::Compositor(const ImageEditorDocument& document, const IDs* ids)
    : m_document(document),
      m_ids(ids),
      m_tree(document)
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
    qint64 shapeBytes = 0;
    for (const ImageEditorLayer& layer : document.layers) {
        if (layer.kind.get<ImageEditorLayerKind::Shape>())
            shapeBytes += shapeDrawingBytes(layer.frame);
    }
    m_laysShapeFills = shapeBytes > ImageEditorDrawnImages::budgetBytes;
}

bool Compositor::boundByTheDrawings(const ImageEditorLayer& layer, const QImage& drawing) const
{
    // A drawing larger than its frame tells (a shadow's margin, say) is a
    // copy like any other: the drawings' budget counts frames.
    return !m_laysShapeFills && layer.kind.get<ImageEditorLayerKind::Shape>()
           && drawing.sizeInBytes() <= shapeDrawingBytes(layer.frame);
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
    if (!canvasPossible())
        return false;
    // A layer, group or mask whose canvas cannot be had would be left out
    // of the picture without a word: the whole composite fails instead,
    // where it was asked for.
    auto bitmap = CanvasBufferPool::clearedBitmap(m_pixels);
    if (!bitmap)
        throw std::bad_alloc();
    canvas.bitmap = std::move(*bitmap);
    return true;
}

std::optional<Canvas> Compositor::placed(const PlatformImage& image, const QRectF& bounds, bool spreadBetweenPixels,
                                         bool onlyDirtyRead) const
{
    Canvas canvas;
    if (onlyDirtyRead && canvasPossible()) {
        // A canvas cleared whole for each layer between pixels cost the
        // canvas's bytes a layer: 3,000 labels on a 4096² canvas took seconds.
        auto bitmap = CanvasBufferPool::uninitializedBitmap(m_pixels);
        if (!bitmap)
            throw std::bad_alloc();
        canvas.bitmap = std::move(*bitmap);
    } else if (!ensure(canvas)) {
        return std::nullopt;
    }
    const QRectF target = RectMath::standardized(bounds);
    canvas.dirty = image.hasBitmap() ? pixelBounds(target) : QRect();
    if (canvas.dirty.isEmpty())
        return canvas;
    if (onlyDirtyRead) {
        const std::size_t rowBytes = std::size_t(canvas.dirty.width()) * 4;
        for (int y = canvas.dirty.top(); y <= canvas.dirty.bottom(); ++y)
            std::memset(canvas.bitmap.scanLine(y) + std::size_t(canvas.dirty.left()) * 4, 0, rowBytes);
    }
    if (const auto shifted = shiftedBetweenPixels(image, target, spreadBetweenPixels)) {
        const auto& [bitmap, origin] = *shifted;
        canvas.dirty = pixelBounds(QRectF(QPointF(origin), QSizeF(bitmap.size())));
        QPainter painter(&canvas.bitmap);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(origin, bitmap);
        return canvas;
    }
    QTransform world;
    world.scale(m_scaleX, m_scaleY);
    const bool smooth = world.mapRect(target) != QRectF(canvas.dirty) || canvas.dirty.size() != image.bitmap.size();
    // Laid by our own helpers (a scaled or turned layer's bitmap is spread
    // over its frame), where the painter would fill on Qt's pool.
    if (drewTransformedInto(canvas.bitmap, image.bitmap, world, target, smooth))
        return canvas;
    QPainter painter(&canvas.bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setTransform(world);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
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
    // A backdrop another holder shares (the picture a caller passed in) is
    // copied here, and a source of another format converted: either refused
    // memory is a null image, whose rows were blended into and read at
    // address zero. The whole composite fails instead, as for a canvas.
    uint8_t* bits = backdrop.bitmap.bits();
    if (!bits || top.isNull())
        throw std::bad_alloc();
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
                            ImageEditorBlendMode mode, double opacity, bool madeForTheBlend, bool shapeDrawing) const
{
    if (std::isnan(opacity) || source.isNull())
        return;
    const double o = std::clamp(opacity, 0.0, 1.0);
    const QRect area = visit.intersected(wholeRect()).intersected(QRect(origin, source.size()));
    if (o == 0 || area.isEmpty())
        return;
    const qsizetype held = madeForTheBlend ? source.sizeInBytes() : 0;
    pending.push_back({source, origin, area, mode, o, held, nullptr, shapeDrawing});
    if (!shapeDrawing)
        m_heldBytes += held;
}

bool Compositor::mayWait(Canvas& backdrop, DirectBlends& pending, qsizetype bytes) const
{
    // Copies of small masked layers, thousands of them, blend together in
    // bands on every core as the layers' own bitmaps do, where one at a time
    // each paid a pass of its own.
    if (bytes > copiesBudget)
        return false;
    if (m_heldBytes + bytes > copiesBudget)
        blendPending(backdrop, pending);
    return m_heldBytes + bytes <= copiesBudget;
}

void Compositor::blendPending(Canvas& backdrop, DirectBlends& pending) const
{
    if (pending.empty())
        return;
    ++waitingBlendsHere;
    // Each layer's row spans, kept from an earlier composite of the same
    // pixels, or else found row by row just before the row is blended (so
    // the search reads nothing the blend would not) and kept afterwards.
    // Let go of with the blends: the counts of their holders are far reads
    // once the bands have been through the caches, 3,000 of them 0.27 ms on
    // the calling thread alone.
    std::vector<std::shared_ptr<const ImageRowSpans::Spans>> known(pending.size());
    const auto letGo = [&] {
        for (const DirectBlend& blend : pending) {
            if (!blend.shapeDrawing)
                m_heldBytes -= blend.heldBytes;
        }
        letGoOf(pending, known);
    };
    const bool fresh = backdrop.bitmap.isNull();
    if (fresh) {
        // Refused, the layers waiting would be let go unblended: the bottom
        // layers of the picture left out without a word, and a canvas made
        // later for the rest (once what held the memory went) answered as
        // the whole composite.
        auto bitmap = CanvasBufferPool::uninitializedBitmap(m_pixels);
        if (!bitmap) {
            letGo();
            throw std::bad_alloc();
        }
        backdrop.bitmap = std::move(*bitmap);
    }
    // A shared backdrop's copy refused memory leaves no rows to blend into.
    uint8_t* bits = backdrop.bitmap.bits();
    if (!bits) {
        letGo();
        throw std::bad_alloc();
    }
    const qsizetype stride = backdrop.bitmap.bytesPerLine();
    BlendPlan plan(pending, known, backdrop.bitmap, fresh, wholeRect());
    const QRect& span = plan.span;
    // A reading asked to stop skips the bands not yet begun, leaving their
    // rows' spans unfound: kept, they would say those rows of the layer are
    // clear to every later composite of the same pixels.
    std::atomic<int> rowsWalked = 0;
    // Bands of equal work rather than of equal rows: thousands of layers
    // stacked over a few hundred rows of a tall canvas fell in four or five
    // bands of sixty-odd rows, which as many threads walked while the rest,
    // done with the bare background, looked on.
    const QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool ? std::max(1, pool->maxThreadCount()) : 1;
    const int bandCount = threads == 1 ? (ParallelRowsStop::current() ? 256 : 1)
                                       : std::max(threads * 4, ParallelRowsStop::current() ? 256 : 0);
    const std::vector<int> starts =
        bandStarts(span, plan.walkLayers, threads, bandCount, std::max(1, (1 << 15) / span.width()));
    parallelItems(int(starts.size()) - 1, [&](int band) {
        const int firstRow = starts[std::size_t(band)];
        const int endRow = starts[std::size_t(band) + 1];
        const auto countWalked =
            qScopeGuard([&] { rowsWalked.fetch_add(endRow - firstRow, std::memory_order_relaxed); });
        const BandRoom::Held room = BandRoom::forBand();
        CompositorBand(plan, *room, bits, stride, m_pixels.width(), firstRow, endRow).walkRows();
    });
    const bool walkedEveryRow = rowsWalked.load(std::memory_order_relaxed) == span.height();
    for (std::size_t i = 0; i < plan.count; ++i) {
        const DirectBlend& blend = pending[i];
        // A copy made for this blend goes with it, unless another holder
        // keeps its bitmap (a shape's drawing is kept for the next composite).
        const bool outlivesTheBlend = blend.heldBytes == 0 || !blend.source.isDetached();
        if (plan.found[i] && walkedEveryRow && outlivesTheBlend)
            ImageRowSpans::store(blend.source, std::move(plan.found[i]), plan.hides[i]);
        backdrop.dirty |= blend.area;
    }
    letGo();
}

} // namespace nilt::compositing
