#include "render/ImageEditorCompositorEngine.h"

#include "document/ImageEditorDrawnImages.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "pixels/ImageRowSpans.h"
#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "platform/RectMath.h"
#include "render/CanvasBufferPool.h"
#include "render/CompositeBandRoom.h"
#include "render/CompositorRowCopies.h"
#include "render/CompositorWalkLayers.h"
#include "render/ImageEditorBlendRows.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/ImageEditorNormalBlendKernel.h"
#include "render/ImageEditorNormalBlendRuns.h"
#include "render/LaidRowPlaces.h"
#include "render/LayerRowSweep.h"
#include "render/RowStreaming.h"
#include "render/StackRow.h"

#include <QPainter>
#include <QScopeGuard>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace nilt::compositing {

namespace {

bool isWhole(double value) { return std::isfinite(value) && std::floor(value) == value; }

// From this size up a canvas is made a row at a time beside it and the row
// stored past the caches: a canvas this large does not stay in them for
// whoever reads it next, and a store that does not first read the line it
// writes spares memory the time of that read (the realistic 4096 x 4096
// document composited a tenth to a sixth sooner on one core).
constexpr qsizetype streamedCanvasBytes = qsizetype(8) << 20;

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

void clearPixels(uint8_t* row, int first, int end)
{
    if (end > first)
        std::memset(row + 4 * first, 0, std::size_t(end - first) * 4);
}

// The spans of a layer laid over `area` a row at a time, where its rows
// tell them (a fill's runs do), in the area's columns from its left;
// nothing where the laid rows are to be looked at.
std::shared_ptr<const ImageRowSpans::Spans> laidSpans(const TransformedRows& rows, const QRect& area)
{
    if (area.isEmpty() || !rows.reachOf(area.top()))
        return nullptr;
    auto spans = std::make_shared<ImageRowSpans::Spans>(std::size_t(area.height()));
    const int left = area.left();
    for (int row = 0; row < area.height(); ++row) {
        const auto reach = rows.reachOf(area.top() + row);
        (*spans)[std::size_t(row)] = {int32_t(reach->first - left), int32_t(reach->end - left),
                                      int32_t(reach->opaqueFirst - left), int32_t(reach->opaqueEnd - left)};
    }
    return spans;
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
    const std::size_t count = pending.size();
    // Each layer's row spans, kept from an earlier composite of the same
    // pixels, or else found row by row just before the row is blended (so
    // the search reads nothing the blend would not) and kept afterwards.
    // Let go of with the blends: the counts of their holders are far reads
    // once the bands have been through the caches, 3,000 of them 0.27 ms on
    // the calling thread alone.
    std::vector<std::shared_ptr<const ImageRowSpans::Spans>> known(count);
    const auto letGo = [&] {
        for (const DirectBlend& blend : pending) {
            if (!blend.shapeDrawing)
                m_heldBytes -= blend.heldBytes;
        }
        letGoOf(pending, known);
    };
    const bool fresh = backdrop.bitmap.isNull();
    if (fresh) {
        auto bitmap = CanvasBufferPool::uninitializedBitmap(m_pixels);
        if (!bitmap) {
            letGo();
            return;
        }
        backdrop.bitmap = std::move(*bitmap);
    }
    QRect span;
    std::vector<ImageEditorBlendRows> rows;
    rows.reserve(count);
    for (const DirectBlend& blend : pending) {
        span |= blend.area;
        // Looked up for each of 3,000 layers at one opacity, what is kept
        // for it took its lock 3,000 times on the calling thread.
        if (!rows.empty() && rows.back().servesAlso(blend.mode, blend.opacity))
            rows.push_back(rows.back());
        else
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
    // whatever lies under it, so neither the copied layer nor a normal one
    // above it is read under the opaque runs of the layers higher up: those
    // write every byte there.
    std::vector<char> hides(count);
    for (std::size_t i = 1; i < count; ++i)
        hides[i] = copiesBottom && pending[i].mode == ImageEditorBlendMode::normal && pending[i].opacity >= 1;
    // Spans are kept only when every row of the image is searched; an image
    // composited only in part (a region of the canvas) is searched only
    // where the part reaches, each time.
    std::vector<std::shared_ptr<ImageRowSpans::Spans>> found(count);
    // A fill's own reaches, where its first column is its area's: they are
    // its spans as they lie, read in place (the blend holds the fill). Copied
    // for each composite, 3,000 shapes' were 600,000 rows on the calling
    // thread alone.
    std::vector<const ImageRowSpans::Span*> fillReaches(count);
    std::vector<const QImage*> bitmaps(count);
    for (std::size_t i = 0; i < count; ++i)
        bitmaps[i] = pending[i].rows ? nullptr : &pending[i].source;
    ImageRowSpans::cachedEach(bitmaps, hides, known);
    for (std::size_t i = 0; i < count; ++i) {
        const DirectBlend& blend = pending[i];
        if (blend.rows) {
            if (blend.rows->isFill() && blend.rows->fillOriginX() == blend.area.left())
                fillReaches[i] = blend.rows->fillReachesFrom(blend.area.top());
            if (!fillReaches[i])
                known[i] = laidSpans(*blend.rows, blend.area);
            continue;
        }
        if (!known[i] && blend.area.top() == blend.origin.y() && blend.area.height() == blend.source.height())
            found[i] = std::make_shared<ImageRowSpans::Spans>(std::size_t(blend.source.height()));
    }
    std::vector<WalkLayer> walkLayers(count);
    const bool anyLaid = std::ranges::any_of(pending, [](const DirectBlend& blend) { return bool(blend.rows); });
    // Each laid layer's draw, side by side, asked of memory with the layer's
    // entry: read through the waiting blends, one after another as the walk
    // met them, 3,000 scaled layers were each a far read at every row.
    std::vector<const TransformedRows*> laidOf(anyLaid ? count : 0);
    for (std::size_t i = 0; i < laidOf.size(); ++i)
        laidOf[i] = pending[i].rows.get();
    for (std::size_t i = 0; i < count; ++i) {
        const DirectBlend& blend = pending[i];
        const QImage& source = blend.source;
        walkLayers[i] = {.bits = source.constBits(),
                         .known = fillReaches[i]                   ? fillReaches[i]
                                  : known[i] && !known[i]->empty() ? known[i]->data()
                                                                   : nullptr,
                         .found = found[i] ? found[i]->data() : nullptr,
                         .stride = int32_t(source.bytesPerLine()),
                         .originX = blend.origin.x(),
                         .originY = blend.origin.y(),
                         .left = blend.area.left(),
                         .right = blend.area.right() + 1,
                         .top = blend.area.top(),
                         .bottom = blend.area.bottom(),
                         .width = blend.rows ? blend.area.width() : source.width(),
                         .height = blend.rows ? blend.area.height() : source.height(),
                         .stacks = blend.mode == ImageEditorBlendMode::normal && blend.opacity >= 1,
                         .hides = bool(hides[i]),
                         .overCopy = blend.mode == ImageEditorBlendMode::normal && blend.opacity < 1};
    }
    uint8_t* bits = backdrop.bitmap.bits();
    const qsizetype stride = backdrop.bitmap.bytesPerLine();
    // The rows each layer crosses, so that a row's walk meets the layers
    // over it and not the whole stack. The copied bottom layer starts every
    // row's walk, crossing it or not: where it does not, the row is cleared
    // in its place.
    std::vector<LayerRows> layerRows(count);
    for (std::size_t i = 0; i < count; ++i)
        layerRows[i] = {pending[i].area.top(), pending[i].area.bottom()};
    if (copiesBottom)
        layerRows[0] = {span.top(), span.bottom()};
    const LayerRowSweep sweep(std::move(layerRows));
    // Every pixel of a canvas made here is valid premultiplied (no colour
    // above its alpha), which spares the kernels the steps for one that is
    // not; a canvas given may hold anything.
    const auto blendAlone = [fresh](const ImageEditorBlendRows& rows, uint8_t* backdrop, const RowLayer& layer,
                                    int first, int count, int y) {
        if (fresh)
            rows.blendRowOntoValid(backdrop, layer.at(first), count, first, y, {.source = layer.below});
        else
            rows.blendRow(backdrop, layer.at(first), count, first, y, {.source = layer.below});
    };
    const bool normalAsksBelow = ImageEditorNormalBlendKernel::asksRowsBelow(1);
    const auto blendNormal = [fresh](uint8_t* backdrop, const RowLayer& layer, int first, int count) {
        const auto blend =
            fresh ? ImageEditorNormalBlendKernel::blendRowOntoValid : ImageEditorNormalBlendKernel::blendRow;
        blend(backdrop, layer.at(first), count, 1, nullptr, {.source = layer.below});
    };
    // A row's layers in groups, bottom first: a layer of another mode or
    // opacity alone, or a run of normal layers at full opacity (neighbours
    // among the layers over the row), blended one after the other or as a
    // stack.
    using Way = GroupWay;
    using Group = RowGroup;
    constexpr std::size_t none = std::size_t(-1);
    // Row by row through every waiting layer: the canvas row stays in the
    // core's nearest cache from one layer to the next, so each canvas byte
    // goes to memory once. A fresh canvas's rows are wholly written here,
    // none read first, so a large one's are made beside it and streamed out.
    const bool streams = fresh && backdrop.bitmap.sizeInBytes() >= streamedCanvasBytes;
    // Where no layer but the copied bottom one reaches, such a row is that
    // layer's row and goes to memory straight from its pixels, read and
    // written in one pass: made in the row first and then streamed out, the
    // reads and the writes took turns (the copy of a photo under a few
    // small layers took half as long again). In whole lines of the canvas.
    const bool straight =
        streams && copiesBottom && reinterpret_cast<std::uintptr_t>(bits) % 64 == 0 && stride % 64 == 0;
    // A reading asked to stop skips the bands not yet begun, leaving their
    // rows' spans unfound: kept, they would say those rows of the layer are
    // clear to every later composite of the same pixels.
    std::atomic<int> rowsWalked = 0;
    parallelRows(span.height(), std::max(1, (1 << 15) / span.width()), [&](int firstRow, int endRow) {
        const auto countWalked =
            qScopeGuard([&] { rowsWalked.fetch_add(endRow - firstRow, std::memory_order_relaxed); });
        const BandRoom::Held room = BandRoom::forBand();
        const std::size_t rowBytes = std::size_t(m_pixels.width()) * 4;
        room->begin(streams ? count : 0, streams ? rowBytes : 0, straight ? m_pixels.width() : 0);
        // Each row's layers are found a row ahead, so that what the next
        // row reads can be asked of memory while this one goes out.
        std::vector<RowLayer>& here = room->here;
        std::vector<RowLayer>& next = room->next;
        // Whether each layer was read whole on the row above; only the
        // entries of the layers over a row are read for it.
        std::vector<char>& readWhole = room->readWhole;
        // The row at which each layer's kernel asked for its next row, which
        // is then not asked again as the row goes out.
        std::vector<int>& askedBelowAt = room->askedBelowAt;
        std::vector<RowGroup>& groups = room->groups;
        std::vector<char>& oneByOne = room->oneByOne;
        std::size_t copiedStackTop = none;
        CoveredColumns& covered = room->covered;
        std::vector<std::pair<int, int>>& pieces = room->pieces;
        std::vector<std::pair<std::size_t, std::size_t>>& piecesOf = room->piecesOf;
        std::vector<std::pair<int, int>>& hiddenAbove = room->hiddenAbove;
        std::vector<RowStreaming::ReadAhead>& readAhead = room->readAhead;
        StackRow& stack = room->stack;
        std::vector<uint8_t>& made = room->made;
        UnreachedLines& unreached = room->unreached;
        std::vector<std::pair<int, int>>& straightRuns = room->straightRuns;
        // Columns where the bottom layer's copy and the normal layer below
        // full opacity just above it are all there is: blended as the row
        // goes out, reading both rows as it writes (made in the row first,
        // a photo at 70 % over another took a third longer on one core).
        std::vector<std::pair<int, int>>& fusedRuns = room->fusedRuns;
        // The straight and the fused runs together, left to right.
        std::vector<std::pair<int, int>>& leftOut = room->leftOut;
        std::vector<std::pair<int, int>>& touched = room->touched;
        std::vector<std::pair<int, int>>& bottomPieces = room->bottomPieces;
        std::vector<RowStreaming::CopiedOverClear>& copied = room->copied;
        const LaidRowPlaces::ForBand laidPlaces = LaidRowPlaces::forBand(anyLaid ? count : 0);
        const int topRow = span.top() + firstRow;
        const int endY = span.top() + endRow;
        // A row whose search for what the opaque runs hide (below) hid less
        // than the shortest run searched for each of them is taken for its
        // neighbours below too: the layers over a row change little from
        // one row to the next, and among 300 small layers spread over the
        // canvas, fifteen over a row and seldom over each other, the search
        // cost a tenth of the composite and hid next to nothing. Searched
        // again after a few rows, for layers that come to lie over each
        // other further down.
        constexpr qint64 shortestSearchedRuns = 64;
        constexpr int rowsUnsearched = 16;
        int searchedAgainAt = topRow;
        // Takes in the layers over row `y` and returns how many of them
        // hide an opaque run of the row, or none where those runs are short:
        // the search for what they hide costs about as much for each layer
        // as blending a few dozen of its pixels, and among thousands of small
        // shapes at full opacity (cores 50 pixels wide) it cost more than it
        // saved, a composite of them taking longer than at 90 %.
        const auto take = [&](std::vector<RowLayer>& out, std::span<const uint32_t> layers, int y) {
            out.resize(layers.size());
            // Each layer's entry and then its row's spans asked of memory
            // for all the row's layers at once, before any is waited on:
            // far reads, a layer's spans read a row at a time with every
            // other layer over the row read in between (among three
            // thousand small layers, waiting for them one after another
            // was half the time taking the layers in).
            for (const uint32_t i : layers) {
                __builtin_prefetch(&walkLayers[i]);
                if (anyLaid && laidOf[i])
                    __builtin_prefetch(laidOf[i]);
            }
            for (const uint32_t i : layers) {
                const WalkLayer& layer = walkLayers[i];
                if (layer.known && y >= layer.top && y <= layer.bottom) {
                    __builtin_prefetch(&layer.known[y - layer.originY]);
                    // And those of eight rows below: a line holds four
                    // rows' spans, asked for here only moments before they
                    // are read (300 drawn shapes, found in memory, waited
                    // on a line of spans every four rows each).
                    const auto ahead = reinterpret_cast<std::uintptr_t>(&layer.known[y - layer.originY]) + 128;
                    __builtin_prefetch(reinterpret_cast<const void*>(ahead));
                }
            }
            std::size_t opaqueRuns = 0;
            qint64 opaquePixels = 0;
            for (std::size_t p = 0; p < layers.size(); ++p) {
                RowLayer& layer = out[p];
                const uint32_t i = layers[p];
                const TransformedRows* laidRows = anyLaid ? laidOf[i] : nullptr;
                // A fill's runs go straight onto the canvas row where the
                // layers over the row go one after the other; a stack lays
                // them when it takes them in. The copied bottom layer is
                // laid for its copy.
                const bool byRuns = laidRows && laidRows->isFill() && walkLayers[i].stacks && !(copiesBottom && i == 0);
                const uint8_t* laid = laidRows && !byRuns ? laidPlaces->line(i, walkLayers[i], laidRows, y) : nullptr;
                takeRowLayer(layer, walkLayers[i], i, y, laid);
                if (byRuns) {
                    layer.runs = laidRows->fillRunsOf(y);
                    layer.runsX = laidRows->fillOriginX();
                    // Taken a row ahead of its blend: the runs are asked
                    // of memory meanwhile, their line and the next (which
                    // the row's last runs or the next row's reach into).
                    if (!layer.runs.empty()) {
                        const auto at = reinterpret_cast<std::uintptr_t>(layer.runs.data());
                        __builtin_prefetch(reinterpret_cast<const void*>(at));
                        __builtin_prefetch(reinterpret_cast<const void*>(at + 64));
                    }
                }
                const int opaque = layer.hides ? layer.reach.opaqueEnd - layer.reach.opaqueFirst : 0;
                opaqueRuns += std::size_t(opaque > 0);
                opaquePixels += std::max(opaque, 0);
                if (streams) {
                    layer.asked = !(layer.whole && readWhole[layer.layer]) && askedBelowAt[layer.layer] != y - 1;
                    readWhole[layer.layer] = layer.whole;
                }
            }
            return y >= searchedAgainAt && opaquePixels >= shortestSearchedRuns * qint64(opaqueRuns) ? opaqueRuns : 0;
        };
        if (!room->walk)
            room->walk.emplace(sweep, topRow);
        else
            room->walk->restart(sweep, topRow);
        LayerRowSweep::Walk& walk = *room->walk;
        // What each layer but the bottom one reaches (its area's columns,
        // whatever its rows hold) as the walk takes it in and lets it go.
        const auto followWalk = [&] {
            if (!straight)
                return;
            for (const uint32_t i : walk.entered()) {
                if (i != 0)
                    unreached.add(walkLayers[i].left, walkLayers[i].right);
            }
            for (const uint32_t i : walk.left())
                unreached.remove(walkLayers[i].left, walkLayers[i].right);
        };
        followWalk();
        // The bottom layer's pieces but the columns that go straight out.
        const auto inRow = [&](std::span<const std::pair<int, int>> pieces) -> std::span<const std::pair<int, int>> {
            if (leftOut.empty())
                return pieces;
            runsWithout(pieces, leftOut, bottomPieces);
            return bottomPieces;
        };
        std::size_t opaqueHere = take(here, walk.layers(), topRow);
        std::size_t opaqueNext = 0;
        RowWalkCount::add(topRow, walk.looked() + walk.layers().size());
        // A row's plan: its layers' groups and, from the top of its layers
        // down, the columns of each layer in a group blended one after the
        // other, or `alsoWanted(p)` (by its place among them), that no layer
        // above it covers opaquely (normal at full opacity, its opaque run
        // looked for), kept as its pieces: elsewhere that layer writes every
        // byte, so this one is not read there. What lies hidden above a
        // copied stack is kept as it is met. The read-ahead plans the next
        // row while this one goes out, and that row blends by the same plan.
        const auto plan = [&](const std::vector<RowLayer>& layers, std::size_t opaqueRuns, int y,
                              const auto& alsoWanted) {
            groups.clear();
            oneByOne.assign(layers.size(), 0);
            copiedStackTop = none;
            for (std::size_t p = 0; p < layers.size();) {
                if (!layers[p].stacks) {
                    groups.push_back({p, p + 1, Way::alone, false});
                    ++p;
                    continue;
                }
                std::size_t end = p + 1;
                while (end < layers.size() && layers[end].stacks && end - p < stackCapacity)
                    ++end;
                // Only the copied bottom layer starts a stack over a canvas
                // not yet written; past it the canvas row holds pixels.
                const bool copies = copiesBottom && layers[p].layer == 0;
                // Where the row's pixels meet fewer than two of the layers
                // on average, cutting the row into pieces costs more than
                // the stack saves: there they go one after the other. So
                // they do where the pieces would be short: the stack cuts
                // the row at both ends of each of its layers, and a piece of
                // a few groups of pixels costs more to set up than carrying
                // them through its layers saves (among a thousand small
                // layers, sixty over a row, the stack took a third longer).
                qint64 layered = 0;
                for (std::size_t q = copies ? p + 1 : p; q < end; ++q)
                    layered += std::max(0, layers[q].reach.end - layers[q].reach.first);
                constexpr qint64 shortestPiece = 64;
                const bool shortPieces = qint64(span.width()) < shortestPiece * qint64(2 * (end - p) + 1);
                const Way way = layered < 2 * qint64(span.width()) || shortPieces ? Way::oneAfterAnother : Way::stack;
                if (way == Way::oneAfterAnother)
                    std::fill(oneByOne.begin() + std::ptrdiff_t(p), oneByOne.begin() + std::ptrdiff_t(end), 1);
                else if (copies)
                    copiedStackTop = end - 1;
                groups.push_back({p, end, way, copies});
                p = end;
            }
            pieces.clear();
            piecesOf.assign(layers.size(), {0, 0});
            if (opaqueRuns == 0) {
                // Nothing over the row hides anything (every layer of it
                // below full opacity, say): no search, each wanted layer's
                // piece is its reach.
                hiddenAbove.clear();
                for (std::size_t p = 0; p < layers.size(); ++p) {
                    const Reach& layer = layers[p].reach;
                    if ((oneByOne[p] || alsoWanted(p)) && layer.end > layer.first) {
                        pieces.emplace_back(layer.first, layer.end);
                        piecesOf[p] = {pieces.size() - 1, pieces.size()};
                    }
                }
                RowWalkCount::add(y, layers.size());
                return;
            }
            covered.clear();
            // What the search hides of the layers but the copied bottom one,
            // whose copy costs little more than the search does.
            qint64 hidden = 0;
            for (std::size_t p = layers.size(); p-- > 0;) {
                const Reach& layer = layers[p].reach;
                if (p == copiedStackTop)
                    hiddenAbove = covered.runs();
                const bool hides = layers[p].hides;
                if (oneByOne[p] || alsoWanted(p)) {
                    const std::size_t from = pieces.size();
                    const bool counted = !(copiesBottom && layers[p].layer == 0);
                    if (counted)
                        hidden += std::max(0, layer.end - layer.first);
                    const auto take = [&](int first, int end) {
                        pieces.emplace_back(first, end);
                        if (counted)
                            hidden -= end - first;
                    };
                    if (hides)
                        covered.eachUncoveredThenAdd(layer.first, layer.end, layer.opaqueFirst, layer.opaqueEnd, take);
                    else
                        covered.eachUncovered(layer.first, layer.end, take);
                    piecesOf[p] = {from, pieces.size()};
                } else if (hides) {
                    covered.add(layer.opaqueFirst, layer.opaqueEnd);
                }
            }
            RowWalkCount::add(y, layers.size());
            if (hidden < shortestSearchedRuns * qint64(opaqueRuns))
                searchedAgainAt = y + rowsUnsearched;
        };
        const auto piecesAt = [&](std::size_t p) {
            return std::span(pieces).subspan(piecesOf[p].first, piecesOf[p].second - piecesOf[p].first);
        };
        bool planned = false;
        for (int y = topRow; y < endY; ++y) {
            uint8_t* const target = bits + y * stride;
            uint8_t* row = streams ? made.data() : target;
            if (fresh && !copiesBottom)
                clearPixels(row, 0, m_pixels.width());
            if (!planned)
                plan(here, opaqueHere, y, [](std::size_t) { return false; });
            planned = false;
            // The copied bottom layer alone in its group and a normal layer
            // below full opacity alone next above it go in one pass.
            const std::size_t overCopy = groups.size() >= 2 && groups[0].copies && groups[0].end == 1
                                                 && groups[1].way == Way::alone && here[groups[1].first].overCopy
                                             ? groups[1].first
                                             : none;
            if (straight) {
                // Runs a few lines long at least: each cuts the bottom
                // layer's pieces.
                constexpr int shortestRun = 4;
                const Reach& bottom = here[0].reach;
                const Reach* over = overCopy != none ? &here[overCopy].reach : nullptr;
                const int overFirst = over ? std::max(bottom.first, over->first) : 0;
                const int overEnd = over ? std::min(bottom.end, over->end) : 0;
                fusedRuns.clear();
                // Under a few layers, the columns their rows reach rather
                // than their areas: among six large shapes with room around
                // them, few columns went out straight.
                constexpr std::size_t fewLayers = 16;
                if (here.size() <= fewLayers) {
                    touched.clear();
                    for (std::size_t p = over ? 2 : 1; p < here.size(); ++p)
                        touched.emplace_back(here[p].reach.first, here[p].reach.end);
                    if (over) {
                        untouchedLines(overFirst, overEnd, touched, shortestRun, fusedRuns);
                        touched.emplace_back(over->first, over->end);
                    }
                    untouchedLines(bottom.first, bottom.end, touched, shortestRun, straightRuns);
                } else {
                    straightRuns = unreached.within(bottom.first, bottom.end, shortestRun);
                    if (over)
                        fusedRuns = unreached.within(overFirst, overEnd, shortestRun, 1);
                }
                leftOut.clear();
                std::ranges::merge(straightRuns, fusedRuns, std::back_inserter(leftOut));
            }
            for (std::size_t g = 0; g < groups.size(); ++g) {
                const Group& group = groups[g];
                // A lone layer's blend is called through its rows' entry, a
                // far read the processor cannot begin while the layer
                // before is blended: asked for a few layers ahead, with the
                // first lines of the layer's row (the read-ahead brought
                // them only as far as the second-level cache).
                constexpr std::size_t rowsAhead = 3;
                if (g + rowsAhead < groups.size()) {
                    const RowLayer& ahead = here[groups[g + rowsAhead].first];
                    __builtin_prefetch(&rows[ahead.layer]);
                    const int aheadPixels = ahead.line ? ahead.reach.end - ahead.reach.first : 0;
                    if (aheadPixels > 0)
                        __builtin_prefetch(ahead.at(ahead.reach.first));
                    if (aheadPixels > 16)
                        __builtin_prefetch(ahead.at(ahead.reach.first + 16));
                }
                if (group.way == Way::alone) {
                    const RowLayer& layer = here[group.first];
                    const Reach& r = layer.reach;
                    if (r.end > r.first) {
                        blendAlone(rows[layer.layer], row + 4 * r.first, layer, r.first, r.end - r.first, y);
                        if (streams && layer.below != 0 && rows[layer.layer].asksRowsBelow())
                            askedBelowAt[layer.layer] = y;
                    }
                } else if (group.way == Way::oneAfterAnother) {
                    std::size_t p = group.first;
                    if (g == 0 && overCopy != none) {
                        const RowLayer& over = here[groups[++g].first];
                        copyBottomRowUnder(row, m_pixels.width(), here[0], inRow(piecesAt(p++)), over, rows[over.layer],
                                           fusedRuns, y);
                    } else if (group.copies)
                        copyBottomRow(row, m_pixels.width(), here[0], inRow(piecesAt(p++)));
                    for (; p < group.end; ++p) {
                        if (!here[p].line) {
                            blendFillRuns(row, here[p], piecesAt(p));
                            continue;
                        }
                        for (const auto& [first, end] : piecesAt(p))
                            blendNormal(row + 4 * first, here[p], first, end - first);
                        if (streams && here[p].below != 0 && normalAsksBelow && !piecesAt(p).empty())
                            askedBelowAt[here[p].layer] = y;
                    }
                } else {
                    stack.begin(m_pixels.width(), group.copies);
                    if (group.copies) {
                        const Reach& base = here[0].reach;
                        if (base.end > base.first)
                            stack.setBase(base.first, base.end, here[0].at(base.first));
                        for (const auto& [first, end] : hiddenAbove)
                            stack.hide(first, end);
                        for (const auto& [first, end] : straightRuns)
                            stack.leave(first, end);
                    }
                    for (std::size_t p = group.copies ? group.first + 1 : group.first; p < group.end; ++p) {
                        RowLayer& layer = here[p];
                        const Reach& r = layer.reach;
                        if (!layer.line && r.end > r.first) {
                            const uint32_t i = layer.layer;
                            layer.line = laidPlaces->line(i, walkLayers[i], anyLaid ? laidOf[i] : nullptr, y);
                        }
                        if (r.end > r.first)
                            stack.add(r.first, r.end, layer.hides ? r.opaqueFirst : 0, layer.hides ? r.opaqueEnd : 0,
                                      layer.at(r.first));
                    }
                    stack.blend(row);
                }
            }
            const bool more = y + 1 < endY;
            if (more) {
                walk.advance();
                followWalk();
                laidPlaces->letGo(walk.left());
                opaqueNext = take(next, walk.layers(), y + 1);
                RowWalkCount::add(y + 1, walk.looked() + walk.layers().size());
                // Blended in place, a canvas row is read where each layer
                // over it reaches: a run of its own a row's stride from the
                // last, which the processor's prefetching does not see
                // coming, so every layer waited on memory at every row (a
                // canvas blended a second time under 3,000 drawn shapes).
                if (!streams) {
                    uint8_t* const below = bits + (y + 1) * stride;
                    for (const RowLayer& layer : next) {
                        for (int x = layer.reach.first; x < layer.reach.end; x += 16)
                            __builtin_prefetch(below + 4 * x, 1);
                    }
                }
            }
            if (streams) {
                // What the layers read of the next row is asked of memory
                // while this one goes out: a run of part of a layer's row
                // the processor's own prefetching does not see coming. A
                // layer read in whole rows, one after the other, it does
                // see: asked for as well, those composited slower (the
                // semi-transparent document by a quarter, the realistic
                // one's background a little).
                readAhead.clear();
                if (more) {
                    plan(next, opaqueNext, y + 1, [&](std::size_t p) { return next[p].stacks && next[p].asked; });
                    planned = true;
                    for (std::size_t p = 0; p < next.size(); ++p) {
                        const RowLayer& layer = next[p];
                        // Each field stored in its place: an entry made on
                        // the stack and copied in was read back whole before
                        // its two halves had reached the cache, a stall at
                        // every layer over the row.
                        const auto ask = [&](int first, int last) {
                            RowStreaming::ReadAhead& ahead = readAhead.emplace_back();
                            ahead.bytes = layer.at(first);
                            ahead.size = std::size_t(last - first) * 4;
                        };
                        if (!layer.asked || !layer.line)
                            continue;
                        if (layer.stacks) {
                            for (const auto& [first, end] : piecesAt(p))
                                ask(first, end);
                        } else if (layer.reach.end > layer.reach.first) {
                            ask(layer.reach.first, layer.reach.end);
                        }
                    }
                }
                // Where part of the row goes straight out, the bottom
                // layer's row is read in two passes, and the processor's
                // own prefetching lost its way at each run: under a hundred
                // small layers the composite took 12.6 ms against 10.6
                // before any went straight. Asked for whole, the next row
                // is read ahead for both passes: 8.9 ms.
                if (more && !leftOut.empty() && !next.empty()) {
                    const RowLayer& bottom = next[0];
                    if (bottom.layer == 0 && !bottom.asked && bottom.reach.end > bottom.reach.first)
                        readAhead.insert(readAhead.begin(), {bottom.at(bottom.reach.first),
                                                             std::size_t(bottom.reach.end - bottom.reach.first) * 4});
                }
                copied.clear();
                for (const auto& [first, end] : leftOut) {
                    RowStreaming::CopiedOverClear& run =
                        copied.emplace_back(std::size_t(first) * 4, std::size_t(end - first) * 4, here[0].at(first));
                    if (std::ranges::binary_search(fusedRuns, std::pair(first, end))) {
                        const RowLayer& over = here[overCopy];
                        run.over = over.at(first);
                        run.opacity = rows[over.layer].opacity();
                        run.weights = rows[over.layer].opacityWeights();
                    }
                }
                RowStreaming::streamRow(target, row, rowBytes, readAhead, copied);
            }
            if (more) {
                std::swap(here, next);
                opaqueHere = opaqueNext;
            }
        }
        if (streams)
            RowStreaming::streamedRowsDone();
    });
    const bool walkedEveryRow = rowsWalked.load(std::memory_order_relaxed) == span.height();
    for (std::size_t i = 0; i < count; ++i) {
        const DirectBlend& blend = pending[i];
        // A copy made for this blend goes with it, unless another holder
        // keeps its bitmap (a shape's drawing is kept for the next composite).
        const bool outlivesTheBlend = blend.heldBytes == 0 || !blend.source.isDetached();
        if (found[i] && walkedEveryRow && outlivesTheBlend)
            ImageRowSpans::store(blend.source, std::move(found[i]), hides[i]);
        backdrop.dirty |= blend.area;
    }
    letGo();
}

} // namespace nilt::compositing
