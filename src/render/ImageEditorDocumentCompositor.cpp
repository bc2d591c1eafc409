#include "render/ImageEditorDocumentCompositor.h"

#include "document/layers/LayerTreeIndex.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "render/ImageEditorCompositorEngine.h"
#include "render/ImageEditorLayerRendering.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <vector>

namespace nilt {

namespace {

using compositing::Canvas;
using compositing::Compositor;
using compositing::IDs;
using compositing::maskIntersection;
const IDs* pointer(const std::optional<IDs>& ids) { return ids ? &*ids : nullptr; }

std::optional<qsizetype> indexOf(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        if (&document.layers[std::size_t(i)] == &layer)
            return i;
    }
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        if (document.layers[std::size_t(i)].id == layer.id && document.layers[std::size_t(i)].isGroup())
            return i;
    }
    return std::nullopt;
}

bool inRange(const ImageEditorDocument& document, qsizetype index)
{
    return index >= 0 && index < qsizetype(document.layers.size());
}

// A composite short of memory anywhere (a bitmap refused throws here) is no
// picture at all, never one with layers left out, unclipped or unmasked.
template <typename Make>
auto wholeCompositeOrNone(const ImageEditorDocument& document, Make make) -> decltype(make())
{
    try {
        const RefusedBitmapsThrow refused;
        return make();
    } catch (const std::bad_alloc&) {
        return PlatformImage(document.canvasSize, QImage());
    }
}

PlatformImage documentComposite(const ImageEditorDocument& document, const IDs* ids)
{
    return wholeCompositeOrNone(document, [&] {
        Compositor compositor(document, ids);
        Canvas canvas;
        if (compositor.canvasPossible())
            compositor.compositeChildren(canvas, std::nullopt);
        return compositor.platform(canvas);
    });
}

std::atomic<std::int64_t> wholeCanvasCompositesCount{0};
thread_local std::int64_t wholeCanvasCompositesHereCount = 0;

void countWholeCanvasComposite()
{
    wholeCanvasCompositesCount.fetch_add(1, std::memory_order_relaxed);
    ++wholeCanvasCompositesHereCount;
}
std::atomic<std::int64_t> inPlaceRegionPixelsCount{0};

} // namespace

PlatformImage renderedImage(const ImageEditorDocument& document)
{
    countWholeCanvasComposite();
    return documentComposite(document, nullptr);
}

PlatformImage renderedImageLimitedTo(const ImageEditorDocument& document, const ImageEditorLayerIDs& ids)
{
    countWholeCanvasComposite();
    return documentComposite(document, &ids);
}

bool compositeWasRefused(const ImageEditorDocument& document, const PlatformImage& composite)
{
    if (composite.hasBitmap())
        return false;
    const std::optional<QSize> pixels = pixelSizeForPoints(document.canvasSize);
    return document.canvasSize.width() > 0 && document.canvasSize.height() > 0 && pixels
           && ImageLimits::allows(pixels->width(), pixels->height());
}

PlatformImage wholeRenderedImage(const ImageEditorDocument& document)
{
    PlatformImage composite = renderedImage(document);
    if (compositeWasRefused(document, composite))
        throw std::bad_alloc();
    return composite;
}

std::int64_t wholeCanvasCompositesMade() { return wholeCanvasCompositesCount.load(std::memory_order_relaxed); }
std::int64_t wholeCanvasCompositesMadeHere() { return wholeCanvasCompositesHereCount; }

PlatformImage renderedImageLimitedTo(const ImageEditorDocument& document, const ImageEditorLayerIDs& ids,
                                     const std::optional<QUuid>& groupID)
{
    if (groupID) {
        const auto group = std::ranges::find_if(
            document.layers, [&](const ImageEditorLayer& layer) { return layer.id == *groupID && layer.isGroup(); });
        if (group != document.layers.end())
            return compositeGroup(document, *group, ids);
    }
    return documentComposite(document, &ids);
}

namespace {

// A plain pixel layer but for the group it may be in (and, when allowed,
// for its raster mask).
bool isPlainPixelContent(const ImageEditorLayer& layer, bool allowsMask = false)
{
    const QRectF frame = layer.frame;
    return layer.kind.get<ImageEditorLayerKind::Pixel>() && !layer.isClippingMask && (allowsMask || !layer.mask)
           && !layer.postFilterCutoutMask && !layer.vectorMask && layer.smartFilters.empty()
           && !hasEnabledEffect(layer.style) && !layer.stackLayout && !layer.niltFigma->niltFigmaImageFill
           && layer.blendMode != ImageEditorBlendMode::dissolve && std::floor(frame.x()) == frame.x()
           && std::floor(frame.y()) == frame.y() && frame.size() == QSizeF(layer.image.bitmap.size())
           && layer.image.size == frame.size();
}

} // namespace

bool isPlainPixelLayer(const ImageEditorLayer& layer) { return !layer.groupID && isPlainPixelContent(layer); }

bool isPlainMaskedPixelLayer(const ImageEditorLayer& layer)
{
    if (layer.groupID || !layer.mask || !layer.isMaskLinked || layer.maskDensity != 1 || layer.maskFeather != 0)
        return false;
    const PlatformImage& mask = *layer.mask;
    if (mask.bitmap.size() != layer.image.bitmap.size() || mask.size != layer.image.size)
        return false;
    return isPlainPixelContent(layer, true);
}

namespace {

bool takesAllOfWhatLiesBeneath(const ImageEditorLayer& layer)
{
    const auto full = [](double v, double fallback) { return std::isnan(v) ? fallback : std::clamp(v, 0.0, 1.0); };
    return full(layer.blendIfUnderlyingBlack, 0) == 0 && full(layer.blendIfUnderlyingWhite, 1) == 1;
}

bool blursWhatLiesBeneath(const ImageEditorLayer& layer)
{
    return std::ranges::any_of(layer.smartFilters, [](const ImageEditorSmartFilter& filter) {
        return filter.isEnabled && filter.appliesToBackdrop;
    });
}

// Whether the layer at `index`, above the moving layers (the highest at
// `highest`), composites as a picture of its own put "over" what lies
// beneath it, so that the layers above, composited alone on clear pixels
// and laid over the moving ones, give what compositing them there does. Its
// masks, effects, fill opacity and drawing are its own pixels; its blend
// mode, blend-if of what lies beneath, backdrop blur, an adjustment or a
// filter layer, and clipping to a moving layer or one below read what lies
// beneath. A group not passed through composites its content on a canvas of
// its own, so its own blend alone reads beneath it; inside a pass-through
// group each layer is composited straight onto what lies beneath. The
// groups `around` the moving layers too, and those from `stop` out, are
// not asked: the split is made within them.
bool isLaidOverWhatLiesBeneath(const ImageEditorDocument& document, const LayerTreeIndex& tree, std::size_t index,
                               std::size_t highest, const std::vector<qsizetype>& around,
                               const std::optional<QUuid>& stop)
{
    const ImageEditorLayer& layer = document.layers[index];
    std::vector<qsizetype> groups = tree.enclosingGroupIndices(layer, stop);
    std::erase_if(groups, [&](qsizetype g) { return std::ranges::find(around, g) != around.end(); });
    // A group under the moving layers around one above them (a crafted
    // stack): its content lands under them, not over.
    if (std::ranges::any_of(groups, [&](qsizetype g) { return std::size_t(g) <= highest; }))
        return false;
    if (std::ranges::any_of(groups, [&](qsizetype g) {
            return document.layers[std::size_t(g)].blendMode != ImageEditorBlendMode::passThrough;
        }))
        return true;
    if (!tree.isVisibleInHierarchy(layer))
        return true;
    if (layer.isGroup())
        return layer.blendMode == ImageEditorBlendMode::normal || layer.blendMode == ImageEditorBlendMode::passThrough;
    if (layer.isAdjustmentLayer() || layer.isFilterLayer() || layer.blendMode != ImageEditorBlendMode::normal
        || !takesAllOfWhatLiesBeneath(layer) || blursWhatLiesBeneath(layer))
        return false;
    if (layer.isClippingMask) {
        const std::optional<qsizetype> base = document.clippingBaseIndex(qsizetype(index));
        if (base && std::size_t(*base) <= highest)
            return false;
    }
    return true;
}

// Whether the layer's own picture, drawn on clear pixels wherever its frame
// lies, is carried unchanged by a move of a whole pixel: its text, shape or
// pixels drawn in its frame (resampled there when it is scaled or lies
// between pixels, unless `resampledToo` is false), its masks with it when
// they are linked to it, its effects drawn in its own space around it. An
// unlinked mask stays where it was, a clipping reads the base below, and a
// dissolve's pattern hangs on the canvas position. Smart filters and
// cutouts are left to a whole composite for now.
bool isCarriedWholeByAMove(const ImageEditorLayer& layer, bool baseMovesAlong, bool resampledToo)
{
    if (isPlainPixelContent(layer))
        return true;
    if ((layer.isClippingMask && !baseMovesAlong) || layer.postFilterCutoutMask || !layer.smartFilters.empty()
        || layer.stackLayout || layer.niltFigma->niltFigmaImageFill
        || layer.blendMode == ImageEditorBlendMode::dissolve)
        return false;
    if ((layer.mask || layer.vectorMask) && !layer.isMaskLinked)
        return false;
    if (layer.isTextLayer() || layer.isShapeLayer())
        return true;
    const QRectF frame = layer.frame;
    if (!layer.kind.get<ImageEditorLayerKind::Pixel>())
        return false;
    if (resampledToo)
        return std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width())
               && std::isfinite(frame.height());
    return std::floor(frame.x()) == frame.x() && std::floor(frame.y()) == frame.y()
           && frame.size() == QSizeF(layer.image.bitmap.size()) && layer.image.size == frame.size();
}

bool isCarriedWholeByAMove(const ImageEditorLayer& layer) { return isCarriedWholeByAMove(layer, false, true); }

// Whether the group at `group`, moved with every layer in it (those up to
// `end`), is carried unchanged by the move, composited alone on clear pixels
// as the compositor composites it: a group composited as a unit in the
// normal mode, whose content is drawn on a canvas of its own (its layers may
// blend and clip there, on what moves with them), or one passed through
// whose layers are each laid over what lies beneath; nothing in it that
// stays where it was or hangs on the canvas position. Its own mask goes
// with its picture when it is linked to the group, and otherwise stays
// where it is over the picture drawn without it (see
// ImageEditorApartPlace::underMasks). With `transforms`, the same for a scale or a turn of the group
// whole, whose picture is drawn again transformed: nothing in it may keep
// to the canvas's directions as the transform goes (effects, and a turned
// text layer's type, laid out upright again).
bool isGroupCarriedWholeByAMove(const ImageEditorDocument& document, std::size_t group, std::size_t end,
                                bool transforms = false, bool turns = false)
{
    const ImageEditorLayer& moved = document.layers[group];
    const bool isolated = moved.blendMode == ImageEditorBlendMode::normal;
    const auto keepsItsMasks = [](const ImageEditorLayer& layer) {
        return !(layer.mask || layer.vectorMask) || layer.isMaskLinked;
    };
    if (!moved.isVisible || moved.isClippingMask || moved.postFilterCutoutMask || !moved.smartFilters.empty()
        || moved.stackLayout || moved.niltFigma->niltFigmaImageFill || !takesAllOfWhatLiesBeneath(moved)
        || blursWhatLiesBeneath(moved))
        return false;
    if (!isolated && moved.blendMode != ImageEditorBlendMode::passThrough)
        return false;
    // Passed through, each of its layers goes under the mask that stays:
    // their picture laid over one another first and then under it differs
    // where the mask is partly open.
    if (!isolated && keepsItsMaskWhereItIs(moved))
        return false;
    if (transforms && hasEnabledEffect(moved.style))
        return false;
    for (std::size_t i = group + 1; i < end; ++i) {
        const ImageEditorLayer& layer = document.layers[i];
        if (layer.blendMode == ImageEditorBlendMode::dissolve)
            return false;
        if (transforms && (hasEnabledEffect(layer.style) || (turns && layer.isTextLayer())))
            return false;
        if (layer.isGroup()) {
            if (!isolated || layer.postFilterCutoutMask || !layer.smartFilters.empty() || !keepsItsMasks(layer))
                return false;
            continue;
        }
        if (!isCarriedWholeByAMove(layer, isolated, !transforms))
            return false;
        if (!isolated
            && (layer.blendMode != ImageEditorBlendMode::normal || !takesAllOfWhatLiesBeneath(layer)
                || blursWhatLiesBeneath(layer)))
            return false;
    }
    return true;
}

// The same for a scale or a turn, which draw the layer's picture again in
// its new frame; its effects, which keep to the canvas's directions (a
// shadow's fall, a stroke's width) rather than scale or turn with it, and a
// turned text layer's type, laid out upright again in its turned frame, are
// drawn again from the transformed layer alone. A pixel layer drawn
// resampled (scaled before, or between pixels) is drawn so too: its picture
// is its own pixels, drawn into each step's frame (turned with it) as the
// composite resamples them there, never a resampled picture scaled again.
bool isDrawnWholeByATransform(const ImageEditorLayer& layer) { return isCarriedWholeByAMove(layer, false, true); }

bool hasOwnMask(const ImageEditorLayer& group) { return group.mask || group.vectorMask || group.postFilterCutoutMask; }

} // namespace

bool keepsItsMaskWhereItIs(const ImageEditorLayer& group)
{
    return group.isGroup() && (group.mask || group.vectorMask) && !group.isMaskLinked;
}

namespace {

std::optional<ImageEditorApartPlace> apartPlaceWhenDrawnAs(const ImageEditorDocument& document,
                                                           const ImageEditorLayerIDs& layers,
                                                           bool (*drawnApart)(const ImageEditorLayer&),
                                                           ImageEditorDrawnApart drawn)
{
    // A move carries a group whole, and a scale or a turn draws its picture
    // again transformed.
    const bool carriesGroupsWhole = drawn != ImageEditorDrawnApart::pixels;
    const bool transforms = drawn == ImageEditorDrawnApart::scale || drawn == ImageEditorDrawnApart::turn;
    const std::vector<std::size_t> indices = document.layers.indicesOf(layers);
    if (indices.empty())
        return std::nullopt;
    const auto [lowest, highest] = std::ranges::minmax(indices);
    const LayerTreeIndex tree(document);
    // A group moved with all its layers, and nothing else.
    const bool wholeGroup = carriesGroupsWhole && document.layers[lowest].isGroup();
    if (wholeGroup) {
        std::size_t end = lowest + 1;
        while (end < document.layers.size()) {
            const std::vector<qsizetype> groups = tree.enclosingGroupIndices(document.layers[end]);
            if (std::ranges::find(groups, qsizetype(lowest)) == groups.end())
                break;
            ++end;
        }
        if (highest + 1 != end
            || !isGroupCarriedWholeByAMove(document, lowest, end, transforms, drawn == ImageEditorDrawnApart::turn))
            return std::nullopt;
        for (std::size_t i = lowest; i < end; ++i)
            if (!layers.contains(document.layers[i].id))
                return std::nullopt;
    }
    const std::optional<QUuid> parent = document.layers[lowest].groupID;
    // A group's own mask that is not linked to it stays over its picture,
    // which is drawn without it.
    bool underMasks = wholeGroup && keepsItsMaskWhereItIs(document.layers[lowest]);
    // The groups around the moving layers, nearest first: passed through,
    // they add their opacity to each layer alone, and their masks, which
    // stay where they are, lie over the moving picture; one may be
    // composited as a unit, on a canvas of its own.
    const std::vector<qsizetype> around = tree.enclosingGroupIndices(document.layers[lowest]);
    std::optional<std::size_t> isolated;
    std::vector<std::size_t> outerUnits;
    for (std::size_t k = 0; k < around.size(); ++k) {
        const ImageEditorLayer& group = document.layers[std::size_t(around[k])];
        if (!group.isVisible || group.isClippingMask || group.postFilterCutoutMask)
            return std::nullopt;
        if (group.blendMode != ImageEditorBlendMode::passThrough) {
            // Another one around it takes its result onto a canvas of its
            // own, as it takes the layers'; a dissolve's pattern hangs on
            // the canvas position.
            if (group.blendMode == ImageEditorBlendMode::dissolve)
                return std::nullopt;
            if (isolated)
                outerUnits.push_back(std::size_t(around[k]));
            else
                isolated = std::size_t(around[k]);
        } else if (!isolated && hasOwnMask(group)) {
            underMasks = true;
        }
    }
    for (std::size_t i = wholeGroup ? highest + 1 : lowest; i <= highest; ++i) {
        const ImageEditorLayer& layer = document.layers[i];
        if (layer.isGroup() || layer.groupID != parent)
            return std::nullopt;
        if (!layer.isVisible)
            continue;
        // Drawn alone on clear pixels and laid over its backdrop, the layer
        // gives what compositing it onto that backdrop does.
        const bool laysOver =
            drawnApart(layer) && layer.blendMode == ImageEditorBlendMode::normal && takesAllOfWhatLiesBeneath(layer);
        if (!laysOver || !layers.contains(layer.id))
            return std::nullopt;
    }
    // The first layer the moving picture's place takes: the group holding
    // them, or the lowest of them.
    const std::size_t from = isolated.value_or(lowest);
    const std::optional<QUuid> stop = isolated ? std::optional(document.layers[*isolated].id) : std::nullopt;
    const std::vector<qsizetype> beyond =
        isolated ? tree.enclosingGroupIndices(document.layers[*isolated]) : std::vector<qsizetype>();
    const auto isMember = [&](const ImageEditorLayer& layer) {
        if (!isolated)
            return false;
        const std::vector<qsizetype> groups = tree.enclosingGroupIndices(layer);
        return std::ranges::find(groups, qsizetype(*isolated)) != groups.end();
    };
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        if (i >= lowest && i <= highest)
            continue;
        const ImageEditorLayer& layer = document.layers[i];
        const bool member = i > from && isMember(layer);
        if (i < (member ? lowest : from)) {
            // A layer below in a group above (a crafted stack) would be
            // composited with the layers above as well as under the moving
            // ones.
            if (layer.groupID
                && std::ranges::any_of(tree.enclosingGroupIndices(layer, member ? stop : std::nullopt),
                                       [&](qsizetype g) { return std::size_t(g) >= (member ? lowest : from); }))
                return std::nullopt;
            continue;
        }
        if (i <= from)
            continue;
        if (member ? !isLaidOverWhatLiesBeneath(document, tree, i, highest, around, stop)
                   : !isLaidOverWhatLiesBeneath(document, tree, i, isolated ? from : highest,
                                                isolated ? beyond : around, std::nullopt))
            return std::nullopt;
    }
    return ImageEditorApartPlace{isolated, underMasks, std::move(outerUnits)};
}

} // namespace

std::optional<ImageEditorApartPlace> apartPlace(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers,
                                                ImageEditorDrawnApart drawn)
{
    switch (drawn) {
    case ImageEditorDrawnApart::pixels:
        return apartPlaceWhenDrawnAs(
            document, layers, [](const ImageEditorLayer& layer) { return isPlainPixelContent(layer); }, drawn);
    case ImageEditorDrawnApart::move:
        return apartPlaceWhenDrawnAs(document, layers, isCarriedWholeByAMove, drawn);
    case ImageEditorDrawnApart::scale:
    case ImageEditorDrawnApart::turn:
        return apartPlaceWhenDrawnAs(document, layers, isDrawnWholeByATransform, drawn);
    }
    return std::nullopt;
}

bool laysApartFromItsBackdrop(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers)
{
    return apartPlace(document, layers, ImageEditorDrawnApart::pixels).has_value();
}

bool movesApartFromItsBackdrop(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers)
{
    return apartPlace(document, layers, ImageEditorDrawnApart::move).has_value();
}

bool transformsApartFromItsBackdrop(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers, bool turns)
{
    return apartPlace(document, layers, turns ? ImageEditorDrawnApart::turn : ImageEditorDrawnApart::scale).has_value();
}

bool compositesInPlace(const ImageEditorLayer& layer)
{
    if (layer.isGroup())
        return !layer.mask && !layer.vectorMask && !layer.postFilterCutoutMask && !layer.isClippingMask
               && layer.blendMode != ImageEditorBlendMode::dissolve;
    return !layer.isVisible || isPlainPixelContent(layer);
}

bool compositesInPlace(const ImageEditorDocument& document)
{
    return std::ranges::all_of(document.layers, [](const ImageEditorLayer& layer) { return compositesInPlace(layer); });
}

bool compositesPixelByPixel(const ImageEditorDocument& document, const std::optional<ImageEditorLayerIDs>& ids)
{
    return std::ranges::all_of(document.layers, [&](const ImageEditorLayer& layer) {
        return (ids && !isLayerIncluded(document, layer, *ids)) || !layer.isVisible || isPlainPixelLayer(layer);
    });
}

PlatformImage renderedRegion(const ImageEditorDocument& document, const std::optional<ImageEditorLayerIDs>& ids,
                             const QRect& region)
{
    return std::move(renderedRegions(document, ids, std::span(&region, 1)).front());
}

namespace {

// The layer (plain but for a mask, see isPlainMaskedPixelLayer) cut down to
// its pixels and mask in `region` (canvas pixels).
void cropToRegion(ImageEditorLayer& layer, const QRect& region)
{
    const QRect frame = layer.frame.toRect();
    const QRect part = frame.intersected(region);
    if (part.isEmpty() || part == frame)
        return;
    const QRect local = part.translated(-frame.topLeft());
    layer.image = PlatformImage(layer.image.bitmap.copy(local));
    layer.setMask(PlatformImage(layer.mask->bitmap.copy(local)));
    layer.frame = QRectF(part);
}

// A group's masks combined, as the compositor lays them over the whole
// canvas (`canvas`), and the part of them over `region` (canvas pixels), of
// the region's size: laid over the region as its canvas, they lie where
// they do over the document's.
PlatformImage groupMaskOverRegion(const PlatformImage& combined, QSizeF canvas, const QRect& region)
{
    const QImage& bitmap = combined.bitmap;
    if (bitmap.size() == canvas.toSize())
        return PlatformImage(bitmap.copy(region));
    QImage part(region.size(), workingFormat);
    part.fill(Qt::transparent);
    const QRectF target(QPointF(-region.topLeft()), canvas);
    // Laid in row bands of our own, where the painter would hand a region
    // taller than a hundred rows to Qt's pool.
    if (drewTransformedInto(part, bitmap, QTransform(), target, false))
        return PlatformImage(std::move(part));
    QPainter painter(&part);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target, bitmap, QRectF(bitmap.rect()));
    painter.end();
    return PlatformImage(std::move(part));
}

// The group cut down to its masks' part over `region`, their density,
// feather and vector outline in it already.
void takeGroupMaskOverRegion(ImageEditorLayer& group, const std::optional<PlatformImage>& combined, QSizeF canvas,
                             const QRect& region)
{
    group.vectorMask = std::nullopt;
    group.maskDensity = 1;
    group.maskFeather = 0;
    group.isMaskEnabled = true;
    group.setMask(combined && combined->hasBitmap() ? std::optional(groupMaskOverRegion(*combined, canvas, region))
                                                    : std::nullopt);
}

void renderRegionsOf(const ImageEditorDocument& document, const std::optional<ImageEditorLayerIDs>& ids,
                     bool takesLayersOverRegion, std::span<const QRect> regions,
                     const std::function<void(std::size_t, PlatformImage)>& take)
{
    if (regions.empty())
        return;
    // The compositor lays a group's mask over its canvas, which is the
    // region here: each region takes the mask's part over it, the masks
    // combined once for all of them. (A document composited in place has
    // no masked group.)
    std::vector<std::pair<std::size_t, std::optional<PlatformImage>>> groupMasks;
    if (!takesLayersOverRegion) {
        for (std::size_t i = 0; i < document.layers.size(); ++i) {
            const ImageEditorLayer& layer = document.layers[i];
            if (layer.isGroup() && (layer.mask || layer.vectorMask))
                groupMasks.emplace_back(i, combinedMaskImage(layer));
        }
    }
    // The layers over any of the regions, each with the groups around it,
    // found once here: the tree's walks are not for several threads.
    struct Shown {
        std::size_t index;
        std::vector<qsizetype> groups;
    };
    std::vector<Shown> shown;
    if (takesLayersOverRegion) {
        QRect bounds;
        for (const QRect& region : regions)
            bounds |= region;
        const LayerTreeIndex tree(document);
        for (std::size_t i = 0; i < document.layers.size(); ++i) {
            const ImageEditorLayer& layer = document.layers[i];
            if (layer.isVisible && !layer.isGroup() && layer.frame.intersects(QRectF(bounds)))
                shown.push_back({i, tree.enclosingGroupIndices(layer)});
        }
    }
    parallelRows(int(regions.size()), 1, [&](int first, int end) {
        ImageEditorDocument part;
        part.globalLightAngle = document.globalLightAngle;
        if (!takesLayersOverRegion)
            part.layers = document.layers;
        std::vector<std::size_t> taken;
        for (int k = first; k < end; ++k) {
            const QRect& region = regions[std::size_t(k)];
            const QPointF offset = -QPointF(region.topLeft());
            part.canvasSize = QSizeF(region.size());
            if (takesLayersOverRegion) {
                taken.clear();
                for (const Shown& layer : shown) {
                    if (!document.layers[layer.index].frame.intersects(QRectF(region)))
                        continue;
                    taken.push_back(layer.index);
                    taken.insert(taken.end(), layer.groups.begin(), layer.groups.end());
                }
                std::ranges::sort(taken);
                taken.erase(std::ranges::unique(taken).begin(), taken.end());
                part.layers.clear();
                for (const std::size_t i : taken) {
                    part.layers.push_back(document.layers.record(i));
                    ImageEditorLayer& layer = part.layers.editBack();
                    // A masked layer is masked whole as it composites: only
                    // its part in the region is taken, as a stroke's block
                    // would otherwise mask all of a large layer.
                    if (isPlainMaskedPixelLayer(layer))
                        cropToRegion(layer, region);
                    layer.frame.translate(offset);
                }
            } else {
                for (std::size_t i = 0; i < part.layers.size(); ++i)
                    part.layers.edit(i).frame = document.layers[i].frame.translated(offset);
                for (const auto& [i, combined] : groupMasks)
                    takeGroupMaskOverRegion(part.layers.edit(i), combined, document.canvasSize, region);
            }
            take(std::size_t(k), documentComposite(part, pointer(ids)));
        }
    });
}

} // namespace

void renderRegions(const ImageEditorDocument& document, const std::optional<ImageEditorLayerIDs>& ids,
                   std::span<const QRect> regions, const std::function<void(std::size_t, PlatformImage)>& take)
{
    // Regions in bands on helper threads: a stroke's blocks are many small
    // regions, each too small for the compositor to share out its rows.
    // Composited in place, a region takes only the layers shown over it,
    // which alone add anything there, and the groups around them, which say
    // how: a copy of every layer of a large document for each band cost
    // more than compositing the region.
    renderRegionsOf(document, ids, !regions.empty() && !ids && compositesInPlace(document), regions, take);
}

void renderRegionsInPlace(const ImageEditorDocument& document, std::span<const QRect> regions,
                          const std::function<void(std::size_t, PlatformImage)>& take)
{
    for (const QRect& region : regions)
        inPlaceRegionPixelsCount.fetch_add(qint64(region.width()) * region.height(), std::memory_order_relaxed);
    renderRegionsOf(document, std::nullopt, true, regions, take);
}

std::int64_t inPlaceRegionPixelsMade() { return inPlaceRegionPixelsCount.load(std::memory_order_relaxed); }

std::vector<PlatformImage> renderedRegions(const ImageEditorDocument& document,
                                           const std::optional<ImageEditorLayerIDs>& ids,
                                           std::span<const QRect> regions)
{
    std::vector<PlatformImage> images(regions.size());
    renderRegions(document, ids, regions, [&](std::size_t k, PlatformImage image) { images[k] = std::move(image); });
    return images;
}

PlatformImage compositeLayers(const ImageEditorDocument& document, const std::optional<ImageEditorLayerIDs>& ids)
{
    return documentComposite(document, pointer(ids));
}

PlatformImage compositeGroup(const ImageEditorDocument& document, const ImageEditorLayer& group,
                             const std::optional<ImageEditorLayerIDs>& ids)
{
    return wholeCompositeOrNone(document, [&] {
        Compositor compositor(document, pointer(ids));
        Canvas canvas;
        const auto index = indexOf(document, group);
        if (compositor.canvasPossible() && index)
            canvas = compositor.groupContent(*index);
        return compositor.platform(canvas);
    });
}

PlatformImage compositeLayer(const ImageEditorDocument& document, qsizetype index, const PlatformImage& backdrop,
                             const std::optional<QUuid>& stopGroupID)
{
    Compositor compositor(document, nullptr);
    if (!inRange(document, index) || !compositor.canvasPossible())
        return backdrop;
    Canvas canvas = compositor.canvasOf(backdrop);
    if (canvas.bitmap.isNull() && backdrop.hasBitmap())
        return backdrop;
    return wholeCompositeOrNone(document, [&] {
        compositor.compositeLayer(index, canvas, stopGroupID);
        return canvas.bitmap.isNull() ? backdrop : compositor.platform(canvas);
    });
}

bool rendersGroupInIsolation(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                             const std::optional<ImageEditorLayerIDs>& ids)
{
    return Compositor(document, pointer(ids)).rendersGroupInIsolation(layer);
}

const ImageEditorLayer* isolatingGroup(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                                       const std::optional<QUuid>& stopGroupID)
{
    const auto index = Compositor(document, nullptr).isolatingGroup(layer, stopGroupID);
    return index ? &document.layers[std::size_t(*index)] : nullptr;
}

bool rendersLayer(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                  const std::optional<ImageEditorLayerIDs>& ids)
{
    return Compositor(document, pointer(ids)).rendersLayer(layer);
}

bool isLayerIncluded(const ImageEditorDocument& document, const ImageEditorLayer& layer, const ImageEditorLayerIDs& ids)
{
    return Compositor(document, &ids).isIncluded(layer, ids);
}

std::optional<PlatformImage> enclosingGroupMaskImage(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                                                     const std::optional<QUuid>& stopGroupID)
{
    return Compositor(document, nullptr).enclosingGroupMask(layer, stopGroupID);
}

double enclosingGroupsOpacity(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    return Compositor(document, nullptr).groupsOpacity(layer, std::nullopt);
}

const ImageEditorLayer* clippingBaseLayer(const ImageEditorDocument& document, qsizetype index)
{
    const auto base = document.clippingBaseIndex(index);
    return base ? &document.layers[std::size_t(*base)] : nullptr;
}

std::optional<PlatformImage> clippingBaseImage(const ImageEditorDocument& document, qsizetype index)
{
    Compositor compositor(document, nullptr);
    if (!inRange(document, index) || !compositor.canvasPossible())
        return std::nullopt;
    return wholeCompositeOrNone(document, [&] {
        auto base = compositor.clippingBase(index);
        return base ? std::optional(compositor.platform(*base)) : std::nullopt;
    });
}

std::optional<PlatformImage> clippedLayerImage(const ImageEditorDocument& document, qsizetype index)
{
    Compositor compositor(document, nullptr);
    if (!compositor.canvasPossible())
        return std::nullopt;
    return wholeCompositeOrNone(document, [&] {
        auto canvas = compositor.clippedLayer(index);
        return canvas ? std::optional(compositor.platform(*canvas)) : std::nullopt;
    });
}

std::optional<PlatformImage> effectMaskImage(const ImageEditorDocument& document, qsizetype index,
                                             const std::optional<PlatformImage>& ownMask,
                                             const std::optional<PlatformImage>& groupMask)
{
    Compositor compositor(document, nullptr);
    if (!inRange(document, index) || !compositor.canvasPossible())
        return ownMask && groupMask ? maskIntersection(*ownMask, *groupMask) : ownMask ? ownMask : groupMask;
    return compositor.effectMask(index, ownMask, groupMask);
}

std::optional<PlatformImage> clippedLayerMaskImage(const ImageEditorDocument& document, qsizetype index)
{
    if (!inRange(document, index))
        return std::nullopt;
    const auto own = cutoutLimitedMaskImage(document.layers[std::size_t(index)]);
    const auto base = clippingBaseImage(document, index);
    if (own && base)
        return imageApplyingMask(*own, *base);
    return own ? own : base;
}

std::optional<ImageEditorLayerIDs> sampledLayerIDs(const ImageEditorDocument& document,
                                                   ImageEditorColorSamplerSource source,
                                                   bool leavesOutGroupsAndAdjustments)
{
    std::vector<const ImageEditorLayer*> layers;
    switch (source) {
    case ImageEditorColorSamplerSource::composite:
        for (const ImageEditorLayer& layer : document.layers)
            layers.push_back(&layer);
        break;
    case ImageEditorColorSamplerSource::selectedLayer: {
        const auto selected = document.selectedLayerIndex();
        if (!selected)
            return std::nullopt;
        const ImageEditorLayer& layer = document.layers[std::size_t(*selected)];
        layers.push_back(&layer);
        if (layer.isGroup()) {
            const Compositor compositor(document, nullptr);
            for (const ImageEditorLayer& other : document.layers) {
                if (&other != &layer && compositor.hasAsEnclosingGroup(other, layer.id))
                    layers.push_back(&other);
            }
        }
        break;
    }
    case ImageEditorColorSamplerSource::currentAndBelow: {
        const auto selected = document.selectedLayerIndex();
        if (!selected)
            return std::nullopt;
        for (qsizetype i = 0; i <= *selected; ++i)
            layers.push_back(&document.layers[std::size_t(i)]);
        break;
    }
    }
    ImageEditorLayerIDs ids;
    for (const ImageEditorLayer* layer : layers) {
        if (leavesOutGroupsAndAdjustments && (layer->isGroup() || layer->isAdjustmentLayer()))
            continue;
        ids.insert(layer->id);
    }
    return ids;
}

std::optional<ImageEditorLayerIDs> currentAndBelowLayerIDs(const ImageEditorDocument& document)
{
    return sampledLayerIDs(document, ImageEditorColorSamplerSource::currentAndBelow, false);
}

} // namespace nilt
