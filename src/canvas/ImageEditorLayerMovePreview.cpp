#include "canvas/ImageEditorLayerMovePreview.h"

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "layers/ImageEditorLayerMove.h"
#include "platform/ParallelRows.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorCompositeSource.h"
#include "render/ImageEditorNormalBlendKernel.h"
#include "render/ImageEditorPreparedComposite.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace nilt {
namespace {

// The layers a drag's picture is laid from: below the moved ones, the moved
// ones, above them; `movingBounds` is what the moved ones cover, in canvas
// pixels.
struct MovePreviewSplit {
    ImageEditorLayerIDs below;
    ImageEditorLayerIDs moving;
    ImageEditorLayerIDs above;
    QRect movingBounds;
    std::vector<std::pair<QUuid, QRectF>> movingFrames;
    // Canvas pixels times the layers composited: small enough, the parts
    // are made at once rather than on a worker.
    qint64 pixelWork = 0;
};

// Whether a layer composited alone on clear pixels and laid over a backdrop
// gives what compositing it onto that backdrop does.
bool laysOverItsBackdrop(const ImageEditorLayer& layer)
{
    return isPlainPixelLayer(layer) && layer.blendMode == ImageEditorBlendMode::normal
           && layer.blendIfUnderlyingBlack == 0 && layer.blendIfUnderlyingWhite == 1;
}

// Nothing when a layer from the lowest moved one up needs what lies under it
// (a blend mode, a group, a clipping), or a layer between the moved ones
// stays: the picture then needs the whole document composited.
std::optional<MovePreviewSplit> movePreviewSplit(const ImageEditorDocument& document, const std::set<QUuid>& moved)
{
    const std::vector<std::size_t> indices = document.layers.indicesOf(moved);
    if (indices.empty())
        return std::nullopt;
    const auto [lowest, highest] = std::ranges::minmax(indices);
    const qint64 canvasPixels = qint64(document.canvasSize.width()) * qint64(document.canvasSize.height());
    MovePreviewSplit split;
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        const ImageEditorLayer& layer = document.layers[i];
        if (i < lowest) {
            split.below.insert(layer.id);
            split.pixelWork += canvasPixels;
            continue;
        }
        if (layer.groupID || layer.isGroup())
            return std::nullopt;
        if (!layer.isVisible)
            continue;
        const bool isMoved = moved.contains(layer.id);
        if ((i <= highest && !isMoved) || !laysOverItsBackdrop(layer))
            return std::nullopt;
        if (isMoved) {
            split.moving.insert(layer.id);
            split.movingBounds |= layer.frame.toAlignedRect();
            split.movingFrames.emplace_back(layer.id, layer.frame);
        } else {
            split.above.insert(layer.id);
        }
        split.pixelWork += canvasPixels;
    }
    return split;
}

// The parts at one reduction level: `below` of the canvas's size halved
// `level` times, `moving` placed at `movingAt` on it, `above` (when any layer
// is) of the same size as `below`.
struct MovePreviewParts {
    int level = 0;
    QImage below;
    QImage moving;
    QPoint movingAt;
    QImage above;
};

QImage halvedTimes(QImage image, int level)
{
    for (int i = 0; i < level && !image.isNull() && (image.width() > 1 || image.height() > 1); ++i)
        image = ImageEditorCanvasDisplayImageCache::halved(image);
    return image;
}

// On a worker: three composites of parts of the document and their halvings.
std::optional<MovePreviewParts> makeMovePreviewParts(const ImageEditorDocument& document, const MovePreviewSplit& split,
                                                     int level, const ImageEditorFillLayerColors& fillColors)
{
    const ScopedFillLayerColors scoped(fillColors);
    MovePreviewParts parts;
    parts.level = level;
    parts.below = halvedTimes(renderedImageLimitedTo(document, split.below).bitmap, level);
    if (parts.below.isNull())
        return std::nullopt;
    if (!split.moving.empty() && !split.movingBounds.isEmpty()) {
        // On the level's grid, so that its pixels halve as the canvas's do.
        const int step = 1 << level;
        const QRect& bounds = split.movingBounds;
        const auto down = [step](int v) { return int(std::floor(double(v) / step)) * step; };
        const QRect aligned(QPoint(down(bounds.left()), down(bounds.top())),
                            QPoint(down(bounds.right() + step) - 1, down(bounds.bottom() + step) - 1));
        parts.moving = halvedTimes(renderedRegion(document, split.moving, aligned).bitmap, level);
        parts.movingAt = QPoint(aligned.left() / step, aligned.top() / step);
    }
    if (!split.above.empty())
        parts.above = halvedTimes(renderedImageLimitedTo(document, split.above).bitmap, level);
    return parts;
}

// Of clear pixels, with pages the system maps only once they are written:
// a full-size picture laid where the view shows leaves most of it untouched.
QImage clearMovePreviewImage(QSize size, QImage::Format format)
{
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    void* const data = std::calloc(std::size_t(bytesPerLine) * std::size_t(size.height()), 1);
    if (!data)
        return {};
    return QImage(static_cast<uchar*>(data), size.width(), size.height(), bytesPerLine, format, std::free, data);
}

// Red and blue swapped: the parts' format to the screen's, and back.
void swapMovePreviewRedAndBlue(uchar* row, int count)
{
    auto* pixels = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < count; ++x) {
        const std::uint32_t p = pixels[x];
        pixels[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
}

// The parts laid over one another with the moving one shifted by `offset`
// canvas pixels, rounded to the level's. Given `within`, there alone (the
// rest stays clear) and in the screen's format, for a picture drawn as it
// is laid: converting the whole canvas would cost what laying it does.
QImage laidMovePreview(const MovePreviewParts& parts, QPointF offset, std::optional<QRect> within = std::nullopt)
{
    const int step = 1 << parts.level;
    const bool forScreen = within && parts.below.format() == QImage::Format_RGBA8888_Premultiplied;
    QImage out = within ? clearMovePreviewImage(parts.below.size(),
                                                forScreen ? QImage::Format_ARGB32_Premultiplied : parts.below.format())
                        : QImage(parts.below.size(), parts.below.format());
    if (out.isNull())
        return {};
    const QRect laid = within ? within->intersected(out.rect()) : out.rect();
    if (laid.isEmpty())
        return out;
    const QPoint at = parts.movingAt + QPoint(int(std::lround(offset.x() / step)), int(std::lround(offset.y() / step)));
    const QRect placed = QRect(at, parts.moving.size()).intersected(laid);
    const bool hasAbove = parts.above.size() == out.size() && parts.above.format() == parts.below.format();
    const bool hasMoving = !placed.isEmpty() && parts.moving.format() == parts.below.format();
    uchar* const bits = out.bits();
    const qsizetype bytesPerLine = out.bytesPerLine();
    const qsizetype left = qsizetype(laid.left()) * 4;
    const std::size_t rowBytes = std::size_t(laid.width()) * 4;
    parallelRows(laid.height(), 64, [&](int first, int end) {
        for (int y = laid.top() + first; y < laid.top() + end; ++y) {
            uchar* row = bits + y * bytesPerLine;
            std::memcpy(row + left, parts.below.constScanLine(y) + left, rowBytes);
            if (hasMoving && y >= placed.top() && y <= placed.bottom())
                ImageEditorNormalBlendKernel::blendRow(
                    row + qsizetype(placed.left()) * 4,
                    parts.moving.constScanLine(y - at.y()) + qsizetype(placed.left() - at.x()) * 4, placed.width(), 1);
            if (hasAbove)
                ImageEditorNormalBlendKernel::blendRow(row + left, parts.above.constScanLine(y) + left, laid.width(),
                                                       1);
            if (forScreen)
                swapMovePreviewRedAndBlue(row + left, laid.width());
        }
    });
    return out;
}

// Per view model, alive as long as it is: what the running move's picture is
// made from and its picture at the last offset, over the document as it
// stood. Any write of the document drops them.
class MovePreviewCache : public QObject {
public:
    explicit MovePreviewCache(ImageEditorViewModel& viewModel) : QObject(&viewModel)
    {
        setObjectName(name());
        subscription_ =
            viewModel.document.subscribe([this](const ImageEditorDocument& document) { written(document); });
    }

    static QString name() { return QStringLiteral("nilt.layerMovePreview"); }

    static MovePreviewCache& of(ImageEditorViewModel& viewModel)
    {
        if (QObject* child = viewModel.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly))
            return *static_cast<MovePreviewCache*>(child);
        return *new MovePreviewCache(viewModel);
    }

    void drop()
    {
        ++generation;
        layerIDs.clear();
        split.reset();
        parts.reset();
        pendingLevel.reset();
        image.reset();
        settling.reset();
        landedDisplay.reset();
        fullParts.reset();
        fullPartsPending = false;
        fullImage.reset();
        finestAskedLevel = std::numeric_limits<int>::max();
    }

    // The last picture of a finished drag, and the document it shows.
    struct Settling {
        PlatformImage image;
        ImageEditorDocument document;
        ImageEditorCompositeSource source;
        // The level the canvas drew it at.
        int level = 0;
    };

    // The write that ends a drag whose picture was laid from parts keeps the
    // picture until the new composite, made on a worker, takes its place;
    // later writes keep it while they change nothing composited.
    void written(const ImageEditorDocument& document)
    {
        std::optional<Settling> settled;
        if (parts && image && split && movedAsPictured(document) && finestAskedLevel > 0)
            settled = Settling{*image, document, ImageEditorCompositeSource(document, settlingKey), finestAskedLevel};
        else if (settling && describesSettled(document))
            settled = std::move(settling);
        const bool isNew = settled && !settling;
        drop();
        settling = std::move(settled);
        if (isNew) {
            ++settlings;
            compositeSettledDocumentSoon();
        }
    }

    // Counts the drops: parts made for an earlier one land for nothing.
    quint64 generation = 0;
    // Counts the settling pictures, for the same.
    quint64 settlings = 0;
    std::set<QUuid> layerIDs;
    // Nothing when the document has to be composited whole at each offset.
    std::optional<MovePreviewSplit> split;
    std::optional<MovePreviewParts> parts;
    std::optional<int> pendingLevel;
    QPointF offset;
    int imageLevel = 0;
    std::optional<PlatformImage> image;
    std::optional<Settling> settling;
    // The finest level asked for since the drop: the canvas's, where a
    // navigator asks too.
    int finestAskedLevel = std::numeric_limits<int>::max();
    // The canvas's reductions of the composite that took the settling
    // picture's place, made with it, until the canvas takes them.
    std::optional<ImageEditorCanvasDisplayImageCache::Made> landedDisplay;
    // At full size: the parts, and the picture at the last offset laid
    // where the view showed (drawn at full size, it does not settle).
    std::optional<MovePreviewParts> fullParts;
    bool fullPartsPending = false;
    QPointF fullOffset;
    QRect fullLaid;
    std::optional<PlatformImage> fullImage;

private:
    // Stands for the composite the settling picture is noted as.
    static constexpr qint64 settlingKey = 1;

    [[nodiscard]] bool movedAsPictured(const ImageEditorDocument& document) const
    {
        return std::ranges::all_of(split->movingFrames, [&](const std::pair<QUuid, QRectF>& moved) {
            const std::optional<std::size_t> i = document.layers.indexOf(moved.first);
            return i && document.layers[*i].frame == moved.second.translated(offset);
        });
    }

    [[nodiscard]] bool describesSettled(const ImageEditorDocument& document) const
    {
        const std::optional<std::vector<QRect>> changed = settling->source.changedRegions(settling->document, document);
        return changed && changed->empty();
    }

    void compositeSettledDocumentSoon();

    PublishedSubscription subscription_;
};

// Fill layers show the window's colours.
ImageEditorFillLayerColors windowFillColors(const ImageEditorViewModel& viewModel)
{
    return {viewModel.colors.foregroundColor.get(), viewModel.colors.backgroundColor.get()};
}

// About 4 megapixels of layers composite within a frame on one core.
constexpr qint64 movePreviewPixelWorkDoneAtOnce = qint64(1) << 22;

void makeMovePreviewPartsSoon(ImageEditorViewModel& viewModel, MovePreviewCache& cache, int level)
{
    if (level == 0)
        cache.fullPartsPending = true;
    else
        cache.pendingLevel = level;
    const quint64 generation = cache.generation;
    const ImageEditorFillLayerColors fillColors = windowFillColors(viewModel);
    ImageEditorWorkerPools::readThenLand(
        &cache,
        [document = viewModel.document.get(), split = *cache.split, level, fillColors] {
            return makeMovePreviewParts(document, split, level, fillColors);
        },
        [&viewModel, &cache, generation, level](std::optional<MovePreviewParts> parts) {
            if (generation != cache.generation || (level == 0 ? !cache.fullPartsPending : cache.pendingLevel != level))
                return;
            if (level == 0)
                cache.fullPartsPending = false;
            else
                cache.pendingLevel.reset();
            if (!parts) {
                cache.split.reset();
                return;
            }
            if (level == 0) {
                cache.fullParts = std::move(parts);
                cache.fullImage.reset();
            } else {
                cache.parts = std::move(parts);
                cache.image.reset();
            }
            // The canvas draws again as on a step of the drag.
            ImageEditorLiveEditState& live = viewModel.liveEdit;
            if (!live.movingLayerIDs.empty())
                live.movingObjectPreviewFrame = live.movingObjectPreviewFrame.get();
        });
}

// The canvas pixels of `whole` the view shows, with one around them that
// smoothing reads; all of them when the view's size is not known yet.
QRect shownMovePreviewPixels(const ImageEditorViewModel& viewModel, const QRect& whole)
{
    const QSizeF view = viewModel.tool.canvasViewportSize.get();
    if (!(view.width() > 0) || !(view.height() > 0))
        return whole;
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const QRectF shown = ImageEditorCanvasGeometry::canvasRect(canvas, view, viewModel.tool.zoom.get(),
                                                               viewModel.tool.canvasOffset.get());
    const QRectF visible = shown.intersected(QRectF(QPointF(0, 0), view));
    if (visible.isEmpty())
        return {};
    const QRectF pixels(ImageEditorCanvasGeometry::imagePoint(visible.topLeft(), shown, canvas),
                        ImageEditorCanvasGeometry::imagePoint(visible.bottomRight(), shown, canvas));
    return pixels.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(whole);
}

// Seen at full size, the parts are laid where the view shows alone: over
// the whole canvas they would cost as much as compositing it.
std::optional<PlatformImage> fullSizeMovePreview(ImageEditorViewModel& viewModel, MovePreviewCache& cache,
                                                 QPointF offset)
{
    if (!cache.fullParts && !cache.fullPartsPending) {
        if (cache.split->pixelWork <= movePreviewPixelWorkDoneAtOnce)
            cache.fullParts =
                makeMovePreviewParts(viewModel.document.get(), *cache.split, 0, windowFillColors(viewModel));
        else
            makeMovePreviewPartsSoon(viewModel, cache, 0);
    }
    if (!cache.fullParts)
        return std::nullopt;
    const QRect shown = shownMovePreviewPixels(viewModel, cache.fullParts->below.rect());
    if (!cache.fullImage || cache.fullOffset != offset || !cache.fullLaid.contains(shown)) {
        cache.fullOffset = offset;
        cache.fullLaid = shown;
        cache.fullImage = PlatformImage(laidMovePreview(*cache.fullParts, offset, shown));
    }
    return cache.fullImage;
}

void MovePreviewCache::compositeSettledDocumentSoon()
{
    auto& viewModel = *static_cast<ImageEditorViewModel*>(parent());
    const quint64 landsFor = settlings;
    const ImageEditorFillLayerColors fillColors = windowFillColors(viewModel);
    struct SettledComposite {
        ImageEditorPreparedComposite composite;
        // Halving 16 megapixels for the canvas takes a frame's time.
        ImageEditorCanvasDisplayImageCache::Made display;
    };
    ImageEditorWorkerPools::readThenLand(
        this,
        [document = settling->document, fillColors, level = settling->level]() -> std::optional<SettledComposite> {
            std::optional<ImageEditorPreparedComposite> composite =
                ImageEditorPreparedComposite::of(document, fillColors);
            if (!composite)
                return std::nullopt;
            ImageEditorCanvasDisplayImageCache::Made display =
                ImageEditorCanvasDisplayImageCache::made(composite->image.bitmap, level);
            return SettledComposite{std::move(*composite), std::move(display)};
        },
        [this, &viewModel, landsFor](std::optional<SettledComposite> settled) {
            if (landsFor != settlings || !settling)
                return;
            settling.reset();
            if (settled && viewModel.adoptComposite(std::move(settled->composite)))
                landedDisplay = std::move(settled->display);
            // The canvas draws again, the composite in place of the picture.
            ImageEditorLiveEditState& live = viewModel.liveEdit;
            live.movingObjectPreviewFrame = live.movingObjectPreviewFrame.get();
        });
}

} // namespace

std::optional<PlatformImage> layerMovePreviewImage(ImageEditorViewModel& viewModel, int level)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    MovePreviewCache& cache = MovePreviewCache::of(viewModel);
    cache.finestAskedLevel = std::min(cache.finestAskedLevel, std::max(level, 0));
    if (live.movingLayerIDs.empty()) {
        // Whoever composited the document meanwhile made the picture.
        if (cache.settling && !viewModel.cachedCurrentImage)
            return cache.settling->image;
        if (!cache.layerIDs.empty() || cache.settling)
            cache.drop();
        return std::nullopt;
    }
    const std::optional<QPointF> offset = layerMoveOffset(viewModel);
    if (!offset || offset->isNull())
        return std::nullopt;
    level = std::max(level, 0);
    if (cache.layerIDs != live.movingLayerIDs) {
        cache.drop();
        cache.layerIDs = live.movingLayerIDs;
        cache.split = movePreviewSplit(viewModel.document.get(), cache.layerIDs);
    }
    if (cache.split && level == 0)
        return fullSizeMovePreview(viewModel, cache, *offset);
    if (!cache.split) {
        if (cache.image && cache.offset == *offset && cache.imageLevel == 0)
            return cache.image;
        // Frames alone: masks ride along with their layers until the finish
        // puts unlinked ones back, which a drag step has no time for.
        ImageEditorDocument preview = viewModel.document.get();
        for (const std::size_t i : preview.layers.indicesOf(live.movingLayerIDs))
            preview.layers.edit(i).frame.translate(*offset);
        cache.offset = *offset;
        cache.imageLevel = 0;
        cache.image = renderedImage(preview);
        return cache.image;
    }
    // Parts finer than asked serve; coarser ones serve until finer ones land.
    if ((!cache.parts || cache.parts->level > level) && cache.pendingLevel != level) {
        if (cache.split->pixelWork <= movePreviewPixelWorkDoneAtOnce) {
            cache.parts =
                makeMovePreviewParts(viewModel.document.get(), *cache.split, level, windowFillColors(viewModel));
            if (!cache.parts)
                return std::nullopt;
        } else {
            makeMovePreviewPartsSoon(viewModel, cache, level);
        }
    }
    if (!cache.parts)
        return std::nullopt;
    if (!cache.image || cache.offset != *offset || cache.imageLevel != cache.parts->level) {
        cache.offset = *offset;
        cache.imageLevel = cache.parts->level;
        cache.image = PlatformImage(laidMovePreview(*cache.parts, *offset));
    }
    return cache.image;
}

std::optional<ImageEditorCanvasDisplayImageCache::Made> takeLayerMoveSettledDisplay(ImageEditorViewModel& viewModel,
                                                                                    qint64 imageKey)
{
    MovePreviewCache& cache = MovePreviewCache::of(viewModel);
    if (!cache.landedDisplay || cache.landedDisplay->sourceKey != imageKey)
        return std::nullopt;
    return std::exchange(cache.landedDisplay, std::nullopt);
}

std::optional<ImageEditorLayerBackdrop> layerBackdrop(const ImageEditorDocument& document,
                                                      const ImageEditorLayerIDs& layers, int level,
                                                      const ImageEditorFillLayerColors& fillColors)
{
    std::optional<MovePreviewSplit> split = movePreviewSplit(document, layers);
    if (!split)
        return std::nullopt;
    split->moving.clear();
    std::optional<MovePreviewParts> parts = makeMovePreviewParts(document, *split, level, fillColors);
    if (!parts)
        return std::nullopt;
    return ImageEditorLayerBackdrop{parts->level, std::move(parts->below), std::move(parts->above)};
}

QImage laidOverLayerBackdrop(const ImageEditorLayerBackdrop& backdrop, const QImage& middle, QPoint middleAt,
                             std::optional<QRect> within)
{
    return laidMovePreview({backdrop.level, backdrop.below, middle, middleAt, backdrop.above}, QPointF(), within);
}

QRect shownCanvasPixels(const ImageEditorViewModel& viewModel, const QRect& whole)
{
    return shownMovePreviewPixels(viewModel, whole);
}

} // namespace nilt
