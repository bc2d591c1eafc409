#include "render/CompositorBlendPlan.h"

#include "pixels/ImageEditorSmoothTurn.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace nilt::compositing {

namespace {

// From this size up a canvas is made a row at a time beside it and the row
// stored past the caches: a canvas this large does not stay in them for
// whoever reads it next, and a store that does not first read the line it
// writes spares memory the time of that read (the realistic 4096 x 4096
// document composited a tenth to a sixth sooner on one core).
constexpr qsizetype streamedCanvasBytes = qsizetype(8) << 20;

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

} // namespace

std::vector<LayerRows> walkedRowsOf(const DirectBlends& pending, bool copiesBottom, const QRect& span)
{
    // The rows each layer crosses, so that a row's walk meets the layers
    // over it and not the whole stack. The copied bottom layer starts every
    // row's walk, crossing it or not: where it does not, the row is cleared
    // in its place.
    std::vector<LayerRows> layerRows(pending.size());
    for (std::size_t i = 0; i < pending.size(); ++i)
        layerRows[i] = {pending[i].area.top(), pending[i].area.bottom()};
    if (copiesBottom)
        layerRows[0] = {span.top(), span.bottom()};
    return layerRows;
}

BlendPlan::BlendPlan(const DirectBlends& pending, std::vector<std::shared_ptr<const ImageRowSpans::Spans>>& known,
                     const QImage& canvas, bool fresh, const QRect& wholeCanvas)
    : count(pending.size()),
      fresh(fresh)
{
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
        span = wholeCanvas;
    // Over a clear canvas a normal layer at full opacity is its own pixels,
    // colours lowered to alpha: its rows are copied, not cleared and then
    // blended, and only the rest of each row is cleared.
    const DirectBlend& bottomLayer = pending.front();
    copiesBottom = fresh && bottomLayer.mode == ImageEditorBlendMode::normal && bottomLayer.opacity >= 1;
    // An opaque pixel of a normal layer at full opacity is the result
    // whatever lies under it, so neither the copied layer nor a normal one
    // above it is read under the opaque runs of the layers higher up: those
    // write every byte there.
    hides.resize(count);
    for (std::size_t i = 1; i < count; ++i)
        hides[i] = copiesBottom && pending[i].mode == ImageEditorBlendMode::normal && pending[i].opacity >= 1;
    // Spans are kept only when every row of the image is searched; an image
    // composited only in part (a region of the canvas) is searched only
    // where the part reaches, each time.
    found.resize(count);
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
    walkLayers.resize(count);
    anyLaid = std::ranges::any_of(pending, [](const DirectBlend& blend) { return bool(blend.rows); });
    // Each laid layer's draw, side by side, asked of memory with the layer's
    // entry: read through the waiting blends, one after another as the walk
    // met them, 3,000 scaled layers were each a far read at every row.
    laidOf.resize(anyLaid ? count : 0);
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
    sweep.emplace(walkedRowsOf(pending, copiesBottom, span));
    // Row by row through every waiting layer: the canvas row stays in the
    // core's nearest cache from one layer to the next, so each canvas byte
    // goes to memory once. A fresh canvas's rows are wholly written here,
    // none read first, so a large one's are made beside it and streamed out.
    streams = fresh && canvas.sizeInBytes() >= streamedCanvasBytes;
    // Where no layer but the copied bottom one reaches, such a row is that
    // layer's row and goes to memory straight from its pixels, read and
    // written in one pass: made in the row first and then streamed out, the
    // reads and the writes took turns (the copy of a photo under a few
    // small layers took half as long again). In whole lines of the canvas.
    const uint8_t* bits = canvas.constBits();
    straight =
        streams && copiesBottom && reinterpret_cast<std::uintptr_t>(bits) % 64 == 0 && canvas.bytesPerLine() % 64 == 0;
}

std::vector<int> bandStarts(const QRect& span, std::span<const WalkLayer> layers, int threads, int bands,
                            int minimumRows)
{
    const int top = span.top();
    const int height = span.height();
    if (bands <= 1 || height < 2 * minimumRows)
        return {0, std::max(height, 0)};
    std::vector<qint64> change(std::size_t(std::max(height, 0)) + 1, 0);
    for (const WalkLayer& layer : layers) {
        const int first = std::max(layer.top, top) - top;
        const int end = std::min(layer.bottom + 1, top + height) - top;
        if (end <= first)
            continue;
        const qint64 width = std::max(0, layer.right - layer.left);
        change[std::size_t(first)] += width;
        change[std::size_t(end)] -= width;
    }
    qint64 total = 0;
    qint64 over = 0;
    for (int row = 0; row < height; ++row) {
        over += change[std::size_t(row)];
        change[std::size_t(row)] = span.width() + over;
        total += change[std::size_t(row)];
    }
    const qint64 share = (total + bands - 1) / std::max(bands, 1);
    // An even share until half the pixels are claimed, then shrinking to a
    // quarter of one, so the threads that claim the last bands end close
    // behind the rest.
    const qint64 smallest = (share + 3) / 4;
    const qint64 halves = 2 * qint64(std::max(threads, 1));
    std::vector<int> starts{0};
    qint64 held = 0;
    qint64 remaining = total;
    for (int row = 0; row < height; ++row) {
        held += change[std::size_t(row)];
        const qint64 wanted = std::clamp((remaining + halves - 1) / halves, smallest, std::max(share, smallest));
        if (held >= wanted && row + 1 - starts.back() >= minimumRows && height - row - 1 >= minimumRows) {
            starts.push_back(row + 1);
            remaining -= held;
            held = 0;
        }
    }
    starts.push_back(height);
    return starts;
}

} // namespace nilt::compositing
