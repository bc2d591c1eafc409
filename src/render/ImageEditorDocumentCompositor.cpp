/*
 * Turns a document, a group, a single layer or a set of regions into bitmaps by handing the work
 * to a Compositor, and answers questions about masks, clipping and group isolation the same way.
 * Whole pictures go through documentComposite, where running out of memory gives an image without
 * a bitmap. Region rendering builds a small stand-alone document for each region, shifted so the
 * region's corner is the origin, and composites that on parallel bands. The shared state is a few
 * counters of work done, which steer nothing here. Layers are addressed by their index in the
 * document's list, and the order of that list is kept wherever layers are copied.
 */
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
// The pointer aims into the optional passed in, so that must outlive its use. Null means no limit
// by id, which differs from a pointer to an empty set.
const IDs* pointer(const std::optional<IDs>& ids) { return ids ? &*ids : nullptr; }

// Takes either a reference into the document's own list or a copy of a group. A copy of a layer
// that is no group gives nullopt.
std::optional<qsizetype> indexOf(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    // The address is tried over the whole list first, so an exact match wins over an earlier group
    // that has the same id.
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        if (&document.layers[std::size_t(i)] == &layer)
            return i;
    }
    // A copied group has another address, so it is found by its id.
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        if (document.layers[std::size_t(i)].id == layer.id && document.layers[std::size_t(i)].isGroup())
            return i;
    }
    return std::nullopt;
}

// The index is signed, so a -1 fails here instead of wrapping to a huge position: with three
// layers, 0 to 2 pass and -1 and 3 do not.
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
        // A named object, so it lives until make() has returned; an unnamed temporary would be
        // gone before the compositing began.
        const RefusedBitmapsThrow refused;
        return make();
    } catch (const std::bad_alloc&) {
        // The canvas size is kept and only the bitmap is missing, which is what
        // compositeWasRefused looks for. Where make() returns an optional, this becomes an
        // optional that holds a bitmapless image, not nullopt, so such callers must check
        // hasBitmap() too.
        return PlatformImage(document.canvasSize, QImage());
    }
}

// The common path of whole pictures and regions alike. It counts nothing itself; the public
// functions that are to be counted do so before calling it.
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

// One total for all threads and one for each thread, so a caller can measure its own composites
// while others render.
std::atomic<std::int64_t> wholeCanvasCompositesCount{0};
thread_local std::int64_t wholeCanvasCompositesHereCount = 0;

// Relaxed order is enough, as no other data is published through the count. It runs before the
// compositing, so a composite that fails for memory is counted as well.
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

// Tells a lack of memory from a canvas that cannot have a picture. Both come back without a
// bitmap, but only a canvas with a positive size, a pixel size and dimensions within the limits
// should have had one. The composite must have been made from this same document.
bool compositeWasRefused(const ImageEditorDocument& document, const PlatformImage& composite)
{
    if (composite.hasBitmap())
        return false;
    const std::optional<QSize> pixels = pixelSizeForPoints(document.canvasSize);
    return document.canvasSize.width() > 0 && document.canvasSize.height() > 0 && pixels
           && ImageLimits::allows(pixels->width(), pixels->height());
}

// For callers that must not take a missing picture for an empty one: the refusal swallowed in
// documentComposite is thrown again here. A canvas that is empty or over the limits does not throw
// and comes back as renderedImage gave it.
PlatformImage wholeRenderedImage(const ImageEditorDocument& document)
{
    PlatformImage composite = renderedImage(document);
    if (compositeWasRefused(document, composite))
        throw std::bad_alloc();
    return composite;
}

std::int64_t wholeCanvasCompositesMade() { return wholeCanvasCompositesCount.load(std::memory_order_relaxed); }
std::int64_t wholeCanvasCompositesMadeHere() { return wholeCanvasCompositesHereCount; }

// With the id of an existing group, gives that group's content alone. An id that is missing from
// the document, or belongs to a layer that is no group, falls back to the limited composite of the
// whole document. Neither way adds to the whole-canvas counts.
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

// True when each layer is left out by the ids, hidden, or a plain pixel layer, and so also for a
// document without layers. Only a layer's own visibility counts: a visible layer that is not plain
// gives false even inside a hidden group.
bool compositesPixelByPixel(const ImageEditorDocument& document, const std::optional<ImageEditorLayerIDs>& ids)
{
    return std::ranges::all_of(document.layers, [&](const ImageEditorLayer& layer) {
        return (ids && !isLayerIncluded(document, layer, *ids)) || !layer.isVisible || isPlainPixelLayer(layer);
    });
}

PlatformImage renderedRegion(const ImageEditorDocument& document, const std::optional<ImageEditorLayerIDs>& ids,
                             const QRect& region)
{
    // The result has one image for each region passed, so front() exists.
    return std::move(renderedRegions(document, ids, std::span(&region, 1)).front());
}

namespace {

// The layer (plain but for a mask, see isPlainMaskedPixelLayer) cut down to
// its pixels and mask in `region` (canvas pixels).
void cropToRegion(ImageEditorLayer& layer, const QRect& region)
{
    // The crop works in whole pixels and takes image and mask to match the frame pixel for pixel.
    // The mask is read without a check, so the layer must have one.
    const QRect frame = layer.frame.toRect();
    const QRect part = frame.intersected(region);
    // A layer wholly inside the region needs no copy, and one that misses it is left alone, as an
    // empty rectangle passed to QImage::copy would mean the whole image.
    if (part.isEmpty() || part == frame)
        return;
    // From canvas to layer pixels: a frame at (100, 50) and a part at (300, 200) give a local
    // corner of (200, 150). The frame set below must be this same part, or the pixels would shift.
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
    // A mask with one pixel for each canvas pixel is just cut out; QImage::copy fills whatever
    // lies beyond its edge with transparency.
    if (bitmap.size() == canvas.toSize())
        return PlatformImage(bitmap.copy(region));
    // A new QImage holds undefined bytes, so it is cleared first: parts of the region outside the
    // canvas are not drawn on.
    QImage part(region.size(), workingFormat);
    part.fill(Qt::transparent);
    // The mask is stretched over the full canvas, moved so the region's corner falls on (0, 0):
    // for a region at (256, 128) the target starts at (-256, -128).
    const QRectF target(QPointF(-region.topLeft()), canvas);
    // Laid in row bands of our own, where the painter would hand a region
    // taller than a hundred rows to Qt's pool.
    if (drewTransformedInto(part, bitmap, QTransform(), target, false))
        return PlatformImage(std::move(part));
    // The fallback when the direct drawing declines. Source mode writes the mask's own values
    // instead of blending them over the cleared pixels.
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
    // The combined mask has these settings worked in, so they go back to neutral; left as they
    // were, density and feather would apply a second time.
    group.vectorMask = std::nullopt;
    group.maskDensity = 1;
    group.maskFeather = 0;
    group.isMaskEnabled = true;
    group.setMask(combined && combined->hasBitmap() ? std::optional(groupMaskOverRegion(*combined, canvas, region))
                                                    : std::nullopt);
}

// Calls take once for each region with the region's index in the span. The calls come from
// parallel bands, in no set order and possibly at once, so take must cope with that. With
// takesLayersOverRegion set, the caller vouches that the document can be composited in place.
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
    // The index stored here is used again on each band's copy of the list, which works because
    // that copy holds all layers in the same order.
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
    // A first sieve against the rectangle around all regions. Groups are not listed for
    // themselves: they come in only through a visible layer inside them.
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
        // A fresh document for each band, so bands share nothing they write to. Only what is set
        // here reaches the compositor: the light angle, the canvas size and the layers.
        ImageEditorDocument part;
        part.globalLightAngle = document.globalLightAngle;
        // Copied once for the band, then adjusted for each region in turn.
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
                    // Needed on top of the first sieve: with regions at x 0 to 64 and 1000 to
                    // 1064, a layer at x 500 lies within their bounds but over neither.
                    if (!document.layers[layer.index].frame.intersects(QRectF(region)))
                        continue;
                    taken.push_back(layer.index);
                    taken.insert(taken.end(), layer.groups.begin(), layer.groups.end());
                }
                // Puts layers and groups back in document order and drops groups that came in
                // twice. Layers 3 and 5 in group 6 are gathered as 3, 6, 5, 6 and end as 3, 5, 6;
                // std::unique removes only neighbours, so the sort must come first.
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
                    // After the crop, which compares the frame with the region in canvas
                    // coordinates and would cut the wrong part from a frame already moved.
                    layer.frame.translate(offset);
                }
            } else {
                // Each frame is worked out from the document's, not from the last region's, so
                // offsets do not add up: a layer at x 500 lies at 372 for a region at 128 and then
                // at 244 for one at 256.
                for (std::size_t i = 0; i < part.layers.size(); ++i)
                    part.layers.edit(i).frame = document.layers[i].frame.translated(offset);
                // Made anew from the combined mask for each region, since the group in the band's
                // copy still carries the previous region's part.
                for (const auto& [i, combined] : groupMasks)
                    takeGroupMaskOverRegion(part.layers.edit(i), combined, document.canvasSize, region);
            }
            // Memory refused while compositing one region leaves only that region's image without
            // a bitmap; the others are still made.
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

// Does not check that the document can be composited in place, as renderRegions does; the caller
// must know it. Masks of groups are not cut to the region on this path.
void renderRegionsInPlace(const ImageEditorDocument& document, std::span<const QRect> regions,
                          const std::function<void(std::size_t, PlatformImage)>& take)
{
    // Widened before multiplying, as 50000 × 50000 pixels overflow an int. Overlapping regions
    // count in full each time, and regions that renderRegions composites in place are not counted.
    for (const QRect& region : regions)
        inPlaceRegionPixelsCount.fetch_add(qint64(region.width()) * region.height(), std::memory_order_relaxed);
    renderRegionsOf(document, std::nullopt, true, regions, take);
}

std::int64_t inPlaceRegionPixelsMade() { return inPlaceRegionPixelsCount.load(std::memory_order_relaxed); }

std::vector<PlatformImage> renderedRegions(const ImageEditorDocument& document,
                                           const std::optional<ImageEditorLayerIDs>& ids,
                                           std::span<const QRect> regions)
{
    // Sized up front so that each call writes a slot of its own, which lets parallel bands fill
    // the vector without a lock.
    std::vector<PlatformImage> images(regions.size());
    renderRegions(document, ids, regions, [&](std::size_t k, PlatformImage image) { images[k] = std::move(image); });
    return images;
}

PlatformImage compositeLayers(const ImageEditorDocument& document, const std::optional<ImageEditorLayerIDs>& ids)
{
    return documentComposite(document, pointer(ids));
}

// Gives the group's content drawn on an otherwise empty canvas. A group not found in the document
// leaves that canvas empty.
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

// Draws one layer over the backdrop. An index out of range or a canvas that cannot be made gives
// the backdrop back unchanged, while memory refused during the drawing gives an image without a
// bitmap.
PlatformImage compositeLayer(const ImageEditorDocument& document, qsizetype index, const PlatformImage& backdrop,
                             const std::optional<QUuid>& stopGroupID)
{
    Compositor compositor(document, nullptr);
    if (!inRange(document, index) || !compositor.canvasPossible())
        return backdrop;
    Canvas canvas = compositor.canvasOf(backdrop);
    // The backdrop had pixels but no canvas could be made from them; going on would draw the layer
    // over nothing and lose the backdrop. A backdrop without a bitmap passes, as there is nothing
    // to lose.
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

// The pointer aims into the document's layer list, so it holds only while the document lives and
// its layers are not changed.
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

// Null when the layer has no clipping base; the pointer is bound to the document's list, as in
// isolatingGroup.
const ImageEditorLayer* clippingBaseLayer(const ImageEditorDocument& document, qsizetype index)
{
    const auto base = document.clippingBaseIndex(index);
    return base ? &document.layers[std::size_t(*base)] : nullptr;
}

// Gives nullopt for an index out of range, an impossible canvas or a layer without a base. Running
// short of memory instead gives a value whose image has no bitmap.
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
    // Without a canvas the two masks are still combined directly: their intersection if both are
    // given, else the one there is, else nullopt.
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
    // The order matters: the layer's own mask is the image and the clipping base the mask laid on
    // it. With only one of them that one is returned as it is, with neither nullopt.
    if (own && base)
        return imageApplyingMask(*own, *base);
    return own ? own : base;
}

// Gives nullopt only when the source needs a selected layer and there is none. An empty set is a
// different answer: a selected adjustment layer with adjustments left out gives one.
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
        // A selected group stands for its members too, so the layers that have it as an enclosing
        // group are gathered along with it.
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
        // Lower indices lie below, and the selected layer is included: a selection at index 2
        // takes layers 0, 1 and 2.
        for (qsizetype i = 0; i <= *selected; ++i)
            layers.push_back(&document.layers[std::size_t(i)]);
        break;
    }
    }
    ImageEditorLayerIDs ids;
    for (const ImageEditorLayer* layer : layers) {
        // Applied after the gathering, so a selected group can be dropped while its members stay:
        // a group of two pixel layers and an adjustment layer gives the two pixel layers' ids.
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
