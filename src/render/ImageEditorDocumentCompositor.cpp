#include "render/ImageEditorDocumentCompositor.h"

#include "document/layers/LayerContentImages.h"
#include "document/layers/LayerTreeIndex.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "platform/RectMath.h"
#include "render/CanvasBufferPool.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/ImageEditorBlendRows.h"
#include "render/ImageEditorImageBlend.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/ImageEditorNormalBlendKernel.h"
#include "render/filters/ImageEditorFilterDispatch.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace nilt {

namespace {

using IDs = ImageEditorLayerIDs;

// Isolated groups nest by recursion, each open level holding a canvas of its
// own. Chains deeper than any real document has (from a crafted file) are
// not drawn, rather than exhausting the stack or memory.
constexpr std::size_t maximumIsolationDepth = 64;

// A canvas-size bitmap being built, with the pixel rect outside which it is
// known to be transparent. A null bitmap is a clear canvas not yet made.
struct Canvas {
    QImage bitmap;
    QRect dirty;
};

// A layer whose pixels go straight from its image onto the canvas, waiting
// to be blended together with the layers above it that do the same.
struct DirectBlend {
    QImage source;
    QPoint origin;
    QRect area;
    ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
    double opacity = 1;
};
using DirectBlends = std::vector<DirectBlend>;

// Canvas rows blended through every waiting layer before the next rows are
// started: small enough (about 256 KB) that they stay in the core's own
// cache from one layer to the next, so each canvas byte goes to memory once.
int cacheBandRows(int width) { return std::max(1, (1 << 18) / (4 * std::max(1, width))); }

bool isFullBlendIfRange(double black, double white)
{
    return (std::isnan(black) ? 0.0 : std::clamp(black, 0.0, 1.0)) == 0
        && (std::isnan(white) ? 1.0 : std::clamp(white, 0.0, 1.0)) == 1;
}

bool hasBackdropBlur(const ImageEditorLayer& layer)
{
    return std::ranges::any_of(layer.smartFilters, [](const ImageEditorSmartFilter& filter) {
        return filter.isEnabled && filter.appliesToBackdrop && filter.kind == ImageEditorFilter::gaussianBlur;
    });
}

bool isWhole(double value) { return std::isfinite(value) && std::floor(value) == value; }

// The layer's image with the mask stretched over it; the image itself when
// that yields nothing.
PlatformImage maskIntersection(const PlatformImage& image, const PlatformImage& mask)
{
    auto result = imageApplyingMask(image, mask);
    return result ? std::move(*result) : image;
}

class Compositor {
public:
    Compositor(const ImageEditorDocument& document, const IDs* ids)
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

    bool canvasPossible() const { return !m_pixels.isEmpty(); }

    // The canvas as an image: a clear one when it was never drawn into.
    PlatformImage platform(Canvas& canvas)
    {
        if (!canvasPossible() || !ensure(canvas))
            return PlatformImage(m_document.canvasSize, QImage());
        return PlatformImage(m_document.canvasSize, canvas.bitmap);
    }

    // A canvas of an image of the canvas's pixel size; anything drawn there.
    Canvas canvasOf(const PlatformImage& image) const
    {
        if (!image.hasBitmap() || image.bitmap.size() != m_pixels)
            return {};
        return {toWorkingFormat(image.bitmap), wholeRect()};
    }

    // ---- Which layers take part ----

    const ImageEditorLayer& layer(qsizetype index) const { return m_document.layers[std::size_t(index)]; }

    std::vector<qsizetype> enclosing(const ImageEditorLayer& layer, const std::optional<QUuid>& stop = {}) const
    {
        return m_tree.enclosingGroupIndices(layer, stop);
    }

    bool isVisibleInHierarchy(const ImageEditorLayer& layer) const { return m_tree.isVisibleInHierarchy(layer); }

    bool isIncluded(const ImageEditorLayer& layer, const IDs& ids) const
    {
        if (ids.contains(layer.id))
            return true;
        return std::ranges::any_of(enclosing(layer), [&](qsizetype g) { return ids.contains(this->layer(g).id); });
    }

    bool rendersLayer(const ImageEditorLayer& layer) const
    {
        if (layer.isGroup() || !isVisibleInHierarchy(layer))
            return false;
        return !m_ids || isIncluded(layer, *m_ids);
    }

    bool hasAsEnclosingGroup(const ImageEditorLayer& layer, const QUuid& groupID) const
    {
        return std::ranges::any_of(enclosing(layer), [&](qsizetype g) { return this->layer(g).id == groupID; });
    }

    bool rendersGroupInIsolation(const ImageEditorLayer& layer) const
    {
        if (!layer.isGroup() || layer.blendMode == ImageEditorBlendMode::passThrough
            || !isVisibleInHierarchy(layer))
            return false;
        if (!m_ids || m_ids->contains(layer.id))
            return true;
        return std::ranges::any_of(m_document.layers, [&](const ImageEditorLayer& other) {
            return hasAsEnclosingGroup(other, layer.id) && isIncluded(other, *m_ids);
        });
    }

    std::optional<qsizetype> isolatingGroup(const ImageEditorLayer& layer, const std::optional<QUuid>& stop) const
    {
        for (const qsizetype g : enclosing(layer, stop)) {
            const ImageEditorLayer& group = this->layer(g);
            if (group.blendMode != ImageEditorBlendMode::passThrough && isVisibleInHierarchy(group))
                return g;
        }
        return std::nullopt;
    }

    double groupsOpacity(const ImageEditorLayer& layer, const std::optional<QUuid>& stop) const
    {
        double opacity = 1;
        for (const qsizetype g : enclosing(layer, stop))
            opacity *= this->layer(g).opacity;
        return opacity;
    }

    // ---- Masks ----

    const std::optional<PlatformImage>& groupOwnMask(qsizetype group)
    {
        auto found = m_groupMasks.find(group);
        if (found == m_groupMasks.end())
            found = m_groupMasks.emplace(group, combinedMaskImage(layer(group))).first;
        return found->second;
    }

    std::optional<PlatformImage> enclosingGroupMask(const ImageEditorLayer& layer, const std::optional<QUuid>& stop)
    {
        const std::vector<qsizetype> groups = enclosing(layer, stop);
        if (groups.empty())
            return std::nullopt;
        // Siblings share the chain, so its mask is made once per call.
        const auto key = std::pair(groups.front(), stop.value_or(QUuid()));
        if (const auto found = m_chainMasks.find(key); found != m_chainMasks.end())
            return found->second;
        std::optional<PlatformImage> result;
        for (const qsizetype g : groups) {
            const auto& mask = groupOwnMask(g);
            if (!mask)
                continue;
            if (!result)
                result = makeWhiteImage(m_document.canvasSize);
            result = maskIntersection(*result, *mask);
        }
        m_chainMasks.emplace(key, result);
        return result;
    }

    // ---- Placement ----

    QRect wholeRect() const { return QRect(QPoint(0, 0), m_pixels); }

    // The canvas pixels a canvas rect (points) touches, within the canvas.
    QRect pixelBounds(const QRectF& rect) const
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

    bool ensure(Canvas& canvas) const
    {
        if (!canvas.bitmap.isNull())
            return true;
        auto bitmap = CanvasBufferPool::clearedBitmap(m_pixels);
        if (!bitmap)
            return false;
        canvas.bitmap = std::move(*bitmap);
        return true;
    }

    // A rendered layer image drawn into canvas rect `bounds` on a clear
    // canvas; nothing when the canvas cannot be made.
    std::optional<Canvas> placed(const PlatformImage& image, const QRectF& bounds) const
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

    // The pixel position of a layer image that maps one to one onto canvas
    // pixels at whole offsets, or nothing.
    std::optional<QPoint> exactOffset(const PlatformImage& image, const QRectF& bounds) const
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

    // `source` (its top-left pixel at `origin` on the canvas) put over the
    // canvas within `visit`, as compositeImage does: a transparent source
    // pixel changes nothing in any mode, so nothing else is visited.
    void blendOnto(Canvas& backdrop, const QImage& source, QPoint origin, const QRect& visit,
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

    // The same step as blendOnto for a source in the working format, kept in
    // `pending` to be done by blendPending with the other layers waiting there.
    void deferBlend(DirectBlends& pending, const QImage& source, QPoint origin, const QRect& visit,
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

    // The waiting layers blended onto the canvas, bottom first, each pixel
    // meeting them in the same order and through the same row kernels as
    // layer by layer, but a band of rows at a time, so the band stays in
    // cache between layers. A canvas not yet made is cleared band by band.
    void blendPending(Canvas& backdrop, DirectBlends& pending) const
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

    // The canvas kept only where the mask is opaque, the mask stretched over
    // the whole canvas with destination-in. The same pixels as
    // imageApplyingMask at the canvas's size, without a second canvas.
    void intersect(Canvas& canvas, const PlatformImage& mask) const
    {
        if (!mask.hasBitmap() || canvas.dirty.isEmpty() || !ensure(canvas))
            return;
        QPainter painter(&canvas.bitmap);
        painter.scale(m_scaleX, m_scaleY);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(QRectF(QPointF(0, 0), m_document.canvasSize), mask.bitmap, QRectF(mask.bitmap.rect()));
    }

    // ---- Clipping ----

    // The clipping base of the layer at `index` rendered on a canvas; several
    // clipping layers over one base share it.
    const std::optional<Canvas>& clippingBase(qsizetype index)
    {
        static const std::optional<Canvas> none;
        const auto base = m_document.clippingBaseIndex(index);
        if (!base)
            return none;
        auto found = m_baseImages.find(*base);
        if (found == m_baseImages.end()) {
            const ImageEditorLayer& baseLayer = layer(*base);
            const double angle = m_document.globalLightAngle;
            found = m_baseImages.emplace(*base, placed(renderedImage(baseLayer, angle), renderedBounds(baseLayer, angle)))
                        .first;
        }
        return found->second;
    }

    std::optional<Canvas> clippedLayer(qsizetype index)
    {
        if (index < 0 || index >= qsizetype(m_document.layers.size()))
            return std::nullopt;
        const auto& base = clippingBase(index);
        if (!base)
            return std::nullopt;
        const ImageEditorLayer& clipped = layer(index);
        const double angle = m_document.globalLightAngle;
        auto canvas = placed(renderedImage(clipped, angle), renderedBounds(clipped, angle));
        if (!canvas)
            return std::nullopt;
        Canvas baseCanvas = *base;
        intersect(*canvas, platform(baseCanvas));
        canvas->dirty &= base->dirty;
        return canvas;
    }

    std::optional<PlatformImage> effectMask(qsizetype index, const std::optional<PlatformImage>& own,
                                            const std::optional<PlatformImage>& group)
    {
        std::optional<PlatformImage> mask = own && group ? maskIntersection(*own, *group) : own ? own : group;
        if (const auto& base = clippingBase(index)) {
            Canvas baseCanvas = *base;
            const PlatformImage baseImage = platform(baseCanvas);
            mask = mask ? maskIntersection(*mask, baseImage) : baseImage;
        }
        return mask;
    }

    // ---- Composites ----

    // Every layer that takes part below the stop group, drawn onto `canvas`:
    // the whole document without a stop group, else the group's descendants.
    void compositeChildren(Canvas& canvas, const std::optional<qsizetype>& group)
    {
        const std::optional<QUuid> stop = group ? std::optional(layer(*group).id) : std::nullopt;
        DirectBlends pending;
        for (qsizetype i = 0; i < qsizetype(m_document.layers.size()); ++i) {
            const ImageEditorLayer& current = layer(i);
            if (stop && (current.id == *stop || !hasAsEnclosingGroup(current, *stop)))
                continue;
            if (current.isGroup()) {
                if (rendersGroupInIsolation(current) && !isolatingGroup(current, stop)) {
                    blendPending(canvas, pending);
                    compositeIsolatedGroup(i, canvas, stop);
                }
            } else if (rendersLayer(current) && !isolatingGroup(current, stop)) {
                compositeLayer(i, canvas, stop, &pending);
            }
        }
        blendPending(canvas, pending);
    }

    Canvas groupContent(qsizetype group)
    {
        Canvas canvas;
        m_openGroups.push_back(group);
        compositeChildren(canvas, group);
        m_openGroups.pop_back();
        return canvas;
    }

    // The group step: the group's content as a unit, with its masks, its
    // opacity and the opacities of the groups between it and the stop group.
    void compositeIsolatedGroup(qsizetype group, Canvas& backdrop, const std::optional<QUuid>& stop)
    {
        // A group already being composited further up closes a cycle of
        // group ids.
        if (std::ranges::find(m_openGroups, group) != m_openGroups.end()
            || m_openGroups.size() >= maximumIsolationDepth)
            return;
        Canvas content = groupContent(group);
        if (content.dirty.isEmpty())
            return;
        const ImageEditorLayer& groupLayer = layer(group);
        const std::optional<PlatformImage>& own = groupOwnMask(group);
        const std::optional<PlatformImage> enclosingMask = enclosingGroupMask(groupLayer, stop);
        std::optional<PlatformImage> mask = own && enclosingMask ? maskIntersection(*own, *enclosingMask)
                                            : own                ? own
                                                                 : enclosingMask;
        if (mask)
            intersect(content, *mask);
        const double opacity = groupLayer.opacity * groupsOpacity(groupLayer, stop);
        blendOnto(backdrop, content.bitmap, QPoint(0, 0), content.dirty, groupLayer.blendMode, opacity);
    }

    // The layer step for layer `index` onto the backdrop. With `pending`, a
    // layer that goes straight onto the backdrop waits there to be blended
    // with its neighbours; anything else first blends what waits.
    void compositeLayer(qsizetype index, Canvas& backdrop, const std::optional<QUuid>& stop,
                        DirectBlends* pending = nullptr)
    {
        DirectBlends none;
        DirectBlends& waiting = pending ? *pending : none;
        const ImageEditorLayer& current = layer(index);
        const double opacity = groupsOpacity(current, stop) * current.opacity;
        const std::optional<PlatformImage> groupMask = enclosingGroupMask(current, stop);

        if (const auto* adjustment = current.kind.get<ImageEditorLayerKind::Adjustment>()) {
            const auto mask = effectMask(index, cutoutLimitedMaskImage(current), groupMask);
            if (!canvasPossible())
                return;
            blendPending(backdrop, waiting);
            auto result = applyAdjustmentLayer(platform(backdrop), adjustment->adjustment, current.adjustmentSettings,
                                               mask, adjustment->amount, opacity);
            if (result)
                replaceBackdrop(backdrop, *result);
            return;
        }
        if (const auto* filter = current.kind.get<ImageEditorLayerKind::Filter>()) {
            const auto mask = effectMask(index, cutoutLimitedMaskImage(current), groupMask);
            if (!canvasPossible())
                return;
            blendPending(backdrop, waiting);
            auto result = applyBlended(platform(backdrop), filter->filter, current.filterSettings, filter->amount,
                                       opacity, ImageEditorBlendMode::normal, mask);
            if (result)
                replaceBackdrop(backdrop, *result);
            return;
        }
        if (!canvasPossible())
            return;

        std::optional<Canvas> content;
        bool clipped = false;
        if (current.isClippingMask) {
            content = clippedLayer(index);
            clipped = content.has_value();
        }
        if (!content) {
            const double angle = m_document.globalLightAngle;
            const PlatformImage image = renderedImage(current, angle);
            const QRectF bounds = renderedBounds(current, angle);
            // The common case: nothing reads the placed layer as a whole, so
            // its pixels go straight from the layer image onto the backdrop.
            if (!groupMask && !hasBackdropBlur(current)
                && isFullBlendIfRange(current.blendIfUnderlyingBlack, current.blendIfUnderlyingWhite)) {
                if (const auto origin = exactOffset(image, bounds)) {
                    // Only the layer's own bitmap waits: a rendered copy (effects,
                    // another format) would hold memory for every waiting layer.
                    if (pending && image.bitmap.cacheKey() == current.image.bitmap.cacheKey()
                        && image.bitmap.format() == workingFormat) {
                        deferBlend(*pending, image.bitmap, *origin, QRect(*origin, image.bitmap.size()),
                                   current.blendMode, opacity);
                        return;
                    }
                    blendPending(backdrop, waiting);
                    blendOnto(backdrop, image.bitmap, *origin, QRect(*origin, image.bitmap.size()), current.blendMode,
                              opacity);
                    return;
                }
            }
            content = placed(image, bounds);
            if (!content)
                return;
        }
        blendPending(backdrop, waiting);
        if (groupMask)
            intersect(*content, *groupMask);
        if (!clipped)
            blurBackdrop(current, *content, backdrop);
        if (!isFullBlendIfRange(current.blendIfUnderlyingBlack, current.blendIfUnderlyingWhite)) {
            auto limited = applyBlendIfUnderlying(platform(*content), platform(backdrop),
                                                  current.blendIfUnderlyingBlack, current.blendIfUnderlyingWhite);
            if (limited && limited->bitmap.size() == m_pixels)
                content->bitmap = limited->bitmap;
        }
        blendOnto(backdrop, content->bitmap, QPoint(0, 0), content->dirty, current.blendMode, opacity);
    }

    // Background blur: the backdrop blurred where the layer's own pixels are.
    void blurBackdrop(const ImageEditorLayer& current, Canvas& content, Canvas& backdrop)
    {
        for (const ImageEditorSmartFilter& filter : current.smartFilters) {
            if (!filter.isEnabled || !filter.appliesToBackdrop || filter.kind != ImageEditorFilter::gaussianBlur)
                continue;
            auto result = applyBlended(platform(backdrop), ImageEditorFilter::gaussianBlur, filter.resolvedSettings(),
                                       filter.clampedIntensity(), filter.clampedOpacity(),
                                       filter.effectiveBlendMode(), platform(content));
            if (result)
                replaceBackdrop(backdrop, *result);
        }
    }

    void replaceBackdrop(Canvas& backdrop, const PlatformImage& image) const
    {
        if (image.hasBitmap() && image.bitmap.size() == m_pixels && image.bitmap.cacheKey() != backdrop.bitmap.cacheKey())
            backdrop = {toWorkingFormat(image.bitmap), wholeRect()};
    }

private:
    const ImageEditorDocument& m_document;
    const IDs* m_ids = nullptr;
    // Every layer asks for its enclosing groups several times a composite:
    // through the index each step is a table look-up, not a search.
    LayerTreeIndex m_tree;
    QSize m_pixels;
    double m_scaleX = 1;
    double m_scaleY = 1;
    std::vector<qsizetype> m_openGroups;
    // Within one call only: a clipping base, a group's mask and a chain's
    // mask are the same for every layer that asks.
    std::map<qsizetype, std::optional<Canvas>> m_baseImages;
    std::map<qsizetype, std::optional<PlatformImage>> m_groupMasks;
    std::map<std::pair<qsizetype, QUuid>, std::optional<PlatformImage>> m_chainMasks;
};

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

PlatformImage documentComposite(const ImageEditorDocument& document, const IDs* ids)
{
    Compositor compositor(document, ids);
    Canvas canvas;
    if (compositor.canvasPossible())
        compositor.compositeChildren(canvas, std::nullopt);
    return compositor.platform(canvas);
}

} // namespace

PlatformImage renderedImage(const ImageEditorDocument& document) { return documentComposite(document, nullptr); }

PlatformImage renderedImageLimitedTo(const ImageEditorDocument& document, const ImageEditorLayerIDs& ids)
{
    return documentComposite(document, &ids);
}

PlatformImage renderedImageLimitedTo(const ImageEditorDocument& document, const ImageEditorLayerIDs& ids,
                                     const std::optional<QUuid>& groupID)
{
    if (groupID) {
        const auto group = std::ranges::find_if(document.layers, [&](const ImageEditorLayer& layer) {
            return layer.id == *groupID && layer.isGroup();
        });
        if (group != document.layers.end())
            return compositeGroup(document, *group, ids);
    }
    return documentComposite(document, &ids);
}

PlatformImage compositeLayers(const ImageEditorDocument& document, const std::optional<ImageEditorLayerIDs>& ids)
{
    return documentComposite(document, pointer(ids));
}

PlatformImage compositeGroup(const ImageEditorDocument& document, const ImageEditorLayer& group,
                             const std::optional<ImageEditorLayerIDs>& ids)
{
    Compositor compositor(document, pointer(ids));
    Canvas canvas;
    const auto index = indexOf(document, group);
    if (compositor.canvasPossible() && index)
        canvas = compositor.groupContent(*index);
    return compositor.platform(canvas);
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
    compositor.compositeLayer(index, canvas, stopGroupID);
    if (canvas.bitmap.isNull())
        return backdrop;
    return compositor.platform(canvas);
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

bool isLayerIncluded(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                     const ImageEditorLayerIDs& ids)
{
    return Compositor(document, &ids).isIncluded(layer, ids);
}

std::optional<PlatformImage> enclosingGroupMaskImage(const ImageEditorDocument& document,
                                                     const ImageEditorLayer& layer,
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
    auto base = compositor.clippingBase(index);
    return base ? std::optional(compositor.platform(*base)) : std::nullopt;
}

std::optional<PlatformImage> clippedLayerImage(const ImageEditorDocument& document, qsizetype index)
{
    Compositor compositor(document, nullptr);
    if (!compositor.canvasPossible())
        return std::nullopt;
    auto canvas = compositor.clippedLayer(index);
    return canvas ? std::optional(compositor.platform(*canvas)) : std::nullopt;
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
