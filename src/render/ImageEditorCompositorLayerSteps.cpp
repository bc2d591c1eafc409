#include "render/ImageEditorCompositorEngine.h"

#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "platform/ParallelRows.h"
#include "platform/RectMath.h"
#include "render/AskingThreadRendering.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/ImageEditorImageBlend.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/filters/ImageEditorFilterDispatch.h"

#include <QPainter>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace nilt::compositing {

namespace {

// Isolated groups nest by recursion, each open level holding a canvas of its
// own. Chains deeper than any real document has (from a crafted file) are
// not drawn, rather than exhausting the stack or memory.
constexpr std::size_t maximumIsolationDepth = 64;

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

// Whether a layer's step reads nothing of the canvas beyond where the layer
// lies (no blur of what is under it, no blend-if range on it), its group's
// mask aside.
bool readOnlyWhereItLies(const ImageEditorLayer& layer)
{
    return !hasBackdropBlur(layer) && isFullBlendIfRange(layer.blendIfUnderlyingBlack, layer.blendIfUnderlyingWhite);
}

// Whether a layer's copy holds more than its bitmap as it stands: its
// content drawn, its masks, effects, fill opacity or blend-if range applied.
bool copiesMoreThanItsBitmap(const ImageEditorLayer& layer)
{
    return !isMaskedContentTheLayerImage(layer) || hasVisibleEffect(layer.style) || drawnFillOpacity(layer) < 1
           || !isFullBlendIfRange(layer.blendIfSourceBlack, layer.blendIfSourceWhite);
}

// Whether the layer's step draws a copy made from the layer alone: its
// shape, fill or text (where `textToo`) drawn, its masks, effects, filters
// or fill opacity applied. The copies of many such layers can be made at
// once, on any thread; a layer drawn from its own bitmap as it stands needs
// none.
bool drawsACopyOfItsOwn(const ImageEditorLayer& layer, bool textToo)
{
    using Kind = ImageEditorLayerKind;
    if (layer.isClippingMask || layer.isGroup() || layer.kind.get<Kind::Adjustment>() || layer.kind.get<Kind::Filter>())
        return false;
    if (layer.kind.get<Kind::Text>() && !textToo)
        return false;
    // A scaled layer is laid over the pixels it covers in a copy too.
    return copiesMoreThanItsBitmap(layer) || layer.frame.size() != layer.image.size;
}

// What a layer's copy is expected to hold, for the copies' budget: its
// bitmap's pixels with the effects' margin around them, or those of its
// frame where it is scaled (its copy laid over the pixels the frame covers).
qsizetype expectedCopyBytes(const ImageEditorLayer& layer, double globalLightAngle)
{
    const double margin = hasVisibleEffect(layer.style) ? effectMargin(layer.style, globalLightAngle) : 0;
    const QSizeF frame = layer.frame.size();
    const QSizeF image = layer.image.size;
    const QSizeF larger(std::max(std::abs(frame.width()), image.width()) + 1,
                        std::max(std::abs(frame.height()), image.height()) + 1);
    const auto pixels = pixelSizeForPoints(larger + QSizeF(2 * margin, 2 * margin));
    return pixels ? qsizetype(pixels->width()) * pixels->height() * 4 : 0;
}

// Text and shapes are drawn where they lie, between pixels too; pixel
// content keeps to whole pixels rather than being resampled.
bool isDrawing(const ImageEditorLayer& layer)
{
    return layer.kind.get<ImageEditorLayerKind::Text>() || layer.kind.get<ImageEditorLayerKind::Shape>();
}

// Whether a layer that draws a copy of its own does so only for its
// scale: on a canvas at its own scale such a layer is laid a row at a time
// as it is blended, holding no copy.
bool laidWithoutACopy(const ImageEditorLayer& layer)
{
    return !isDrawing(layer) && !copiesMoreThanItsBitmap(layer) && readOnlyWhereItLies(layer);
}

} // namespace

const std::optional<Canvas>& Compositor::clippingBase(qsizetype index)
{
    static const std::optional<Canvas> none;
    const auto base = m_document.clippingBaseIndex(index);
    if (!base)
        return none;
    auto found = m_baseImages.find(*base);
    if (found == m_baseImages.end()) {
        // The layers clipped to a base lie right above it: once another
        // base is asked for, the walk has left the last one's behind.
        m_baseImages.clear();
        const ImageEditorLayer& baseLayer = layer(*base);
        const double angle = m_document.globalLightAngle;
        found = m_baseImages
                    .emplace(*base, placed(renderedImage(baseLayer, angle), renderedBounds(baseLayer, angle),
                                           isDrawing(baseLayer)))
                    .first;
    }
    return found->second;
}

std::optional<Canvas> Compositor::clippedLayer(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_document.layers.size()))
        return std::nullopt;
    const auto& base = clippingBase(index);
    if (!base)
        return std::nullopt;
    const ImageEditorLayer& clipped = layer(index);
    const double angle = m_document.globalLightAngle;
    auto canvas = placed(renderedImage(clipped, angle), renderedBounds(clipped, angle), isDrawing(clipped));
    if (!canvas)
        return std::nullopt;
    Canvas baseCanvas = *base;
    intersect(*canvas, platform(baseCanvas));
    canvas->dirty &= base->dirty;
    return canvas;
}

std::optional<PlatformImage> Compositor::effectMask(qsizetype index, const std::optional<PlatformImage>& own,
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

void Compositor::compositeChildren(Canvas& canvas, const std::optional<qsizetype>& group)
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
            renderAhead(i, stop);
            compositeLayer(i, canvas, stop, &pending);
        }
    }
    blendPending(canvas, pending);
}

bool Compositor::isLayerStep(qsizetype index, const std::optional<QUuid>& stop) const
{
    const ImageEditorLayer& current = layer(index);
    if (stop && (current.id == *stop || !hasAsEnclosingGroup(current, *stop)))
        return false;
    return !current.isGroup() && rendersLayer(current) && !isolatingGroup(current, stop);
}

void Compositor::renderAhead(qsizetype index, const std::optional<QUuid>& stop)
{
    // The window's thread draws text through bands of its own, to within a
    // level of what other threads draw: there a label is drawn at its own
    // step, so that its pixels do not hang on which thread made them.
    const AskingThreadRendering asked;
    const bool textToo = !asked.isTheWindowsThread();
    if (!drawsACopyOfItsOwn(layer(index), textToo) || madeAhead(index))
        return;
    // Looked for a few hundred steps past the last one found at most: such
    // layers far apart are made one at a time, as before, without a search
    // each. Among many side by side all are made in one turn: 3,000 scaled
    // layers made in turns of 512 paid six wakings of the helpers.
    constexpr qsizetype lookedAhead = 512;
    const double angle = m_document.globalLightAngle;
    std::vector<qsizetype> ahead;
    // They share the budget with the copies waiting to be blended: counted
    // apart, the two held twice the budget between them.
    qsizetype bytes = m_heldBytes;
    const qsizetype layers = qsizetype(m_document.layers.size());
    for (qsizetype j = index; j < std::min(layers, (ahead.empty() ? index : ahead.back()) + lookedAhead); ++j) {
        const ImageEditorLayer& next = layer(j);
        if (!drawsACopyOfItsOwn(next, textToo) || madeAhead(j) || !isLayerStep(j, stop))
            continue;
        // Counted as copies, the layers laid a row at a time were worked
        // out in several turns on every core, and each turn's helpers
        // reached it a tenth of a millisecond after it began. One that
        // cannot be laid so is no copy of our helpers' either: the same
        // draw lays both, and the painter places the layer at its step.
        if (m_scaleX != 1 || m_scaleY != 1 || !laidWithoutACopy(next))
            bytes += expectedCopyBytes(next, angle);
        if (!ahead.empty() && bytes > copiesBudget)
            break;
        ahead.push_back(j);
    }
    if (ahead.size() < 2)
        return;
    if (m_renderedAhead.size() < m_document.layers.size())
        m_renderedAhead.resize(m_document.layers.size());
    // Claimed a few at a time where there are many for each thread: a scaled
    // layer's draw is worked out in about a microsecond, and each claim is
    // a write to a count every thread takes from (3,000 such layers made
    // ahead on 13 cores in 1.24 ms against 1.31 claimed one at a time).
    // Eight claims a thread at least still share out layers of uneven cost.
    const QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool ? std::max(1, pool->maxThreadCount()) : 1;
    const int count = int(ahead.size());
    const int perClaim = std::max(1, count / (8 * threads));
    parallelItems((count + perClaim - 1) / perClaim, [&](int claim) {
        const AskingThreadRendering::InPlace inPlace(asked);
        for (int k = claim * perClaim; k < std::min(count, (claim + 1) * perClaim); ++k)
            m_renderedAhead[std::size_t(ahead[std::size_t(k)])] = renderedCopy(ahead[std::size_t(k)]);
    });
    // Under a reading's stop some are skipped; their steps make them.
}

bool Compositor::shiftsBetweenPixels(const PlatformImage& image, const QRectF& bounds, bool spread) const
{
    // A layer of its own pixel size placed between pixels keeps its exact
    // place.
    const QRectF target = RectMath::standardized(bounds);
    return spread && m_scaleX == 1 && m_scaleY == 1 && image.hasBitmap() && target.size() == QSizeF(image.bitmap.size())
           && std::abs(target.x()) < 1e9 && std::abs(target.y()) < 1e9
           && (std::floor(target.x()) != target.x() || std::floor(target.y()) != target.y());
}

std::optional<std::pair<QImage, QPoint>> Compositor::shiftedBetweenPixels(const PlatformImage& image,
                                                                          const QRectF& bounds, bool spread) const
{
    if (!shiftsBetweenPixels(image, bounds, spread))
        return std::nullopt;
    const QRectF target = RectMath::standardized(bounds);
    const QPointF origin(std::floor(target.x()), std::floor(target.y()));
    QImage shifted = subpixelShiftedImage(image.bitmap, target.x() - origin.x(), target.y() - origin.y());
    if (shifted.isNull())
        return std::nullopt;
    return std::pair(std::move(shifted), origin.toPoint());
}

std::optional<QPoint> Compositor::pixelOffset(const PlatformImage& image, const QRectF& bounds,
                                              bool spreadBetweenPixels) const
{
    if (const auto origin = exactOffset(image, bounds); origin || spreadBetweenPixels)
        return origin;
    // Pixels moved by a fraction are copied to the rounded place, as the
    // painter copies them (qRound, its rounding), their own size.
    if (m_scaleX != 1 || m_scaleY != 1 || !image.hasBitmap() || bounds.width() != image.bitmap.width()
        || bounds.height() != image.bitmap.height() || !(std::abs(bounds.x()) < 1e9) || !(std::abs(bounds.y()) < 1e9))
        return std::nullopt;
    const QPoint origin(qRound(bounds.x()), qRound(bounds.y()));
    if (qRound(bounds.x() + bounds.width()) - origin.x() != image.bitmap.width()
        || qRound(bounds.y() + bounds.height()) - origin.y() != image.bitmap.height())
        return std::nullopt;
    return origin;
}

std::optional<std::pair<QImage, QPoint>> Compositor::placedCopy(const PlatformImage& image, const QRectF& bounds,
                                                                bool spreadBetweenPixels) const
{
    if (auto shifted = shiftedBetweenPixels(image, bounds, spreadBetweenPixels))
        return shifted;
    const std::optional<HelpersDraw> draw = helpersDraw(image, bounds);
    // One larger than the copies' budget would never wait: placed() lays it
    // on a canvas the pool keeps.
    if (!draw || qsizetype(draw->covered.width()) * draw->covered.height() * 4 > copiesBudget)
        return std::nullopt;
    std::optional<QImage> part = makeWorkingBitmap(draw->covered.size());
    if (!part
        || !drewTransformedIntoPartOf(m_pixels, *part, draw->covered.topLeft(), image.bitmap, draw->world, draw->target,
                                      draw->smooth))
        return std::nullopt;
    return std::pair(std::move(*part), draw->covered.topLeft());
}

std::optional<Compositor::HelpersDraw> Compositor::helpersDraw(const PlatformImage& image, const QRectF& bounds) const
{
    HelpersDraw draw;
    draw.target = RectMath::standardized(bounds);
    draw.covered = image.hasBitmap() ? pixelBounds(draw.target) : QRect();
    if (draw.covered.isEmpty())
        return std::nullopt;
    draw.world.scale(m_scaleX, m_scaleY);
    draw.smooth = draw.world.mapRect(draw.target) != QRectF(draw.covered) || draw.covered.size() != image.bitmap.size();
    return draw;
}

std::optional<std::pair<std::shared_ptr<const TransformedRows>, QRect>>
Compositor::rowsToLay(const PlatformImage& image, const QRectF& bounds, bool spreadBetweenPixels) const
{
    if (shiftsBetweenPixels(image, bounds, spreadBetweenPixels))
        return std::nullopt;
    const std::optional<HelpersDraw> draw = helpersDraw(image, bounds);
    if (!draw)
        return std::nullopt;
    auto rows = TransformedRows::of(m_pixels, draw->covered, image.bitmap, draw->world, draw->target, draw->smooth);
    if (!rows)
        return std::nullopt;
    return std::pair(std::make_shared<const TransformedRows>(std::move(*rows)), draw->covered);
}

void Compositor::deferLaidBlend(DirectBlends& pending, std::shared_ptr<const TransformedRows> rows,
                                const QRect& covered, ImageEditorBlendMode mode, double opacity) const
{
    if (std::isnan(opacity) || !rows)
        return;
    const double o = std::clamp(opacity, 0.0, 1.0);
    const QRect area = covered.intersected(wholeRect());
    if (o == 0 || area.isEmpty())
        return;
    pending.push_back({QImage(), area.topLeft(), area, mode, o, 0, std::move(rows)});
}

LayerCopy Compositor::renderedCopy(qsizetype index, bool asImage) const
{
    const ImageEditorLayer& current = layer(index);
    if (m_scaleX == 1 && m_scaleY == 1) {
        // A shape filled with one colour is laid from its runs a row at a
        // time: drawn, its bitmap went to memory and came back for the
        // blend, and was searched for its spans, which the runs tell.
        if (!asImage && m_laysShapeFills) {
            if (auto fill = shapeLayerFillRows(current)) {
                auto& [rows, origin] = *fill;
                const QRect covered(origin, rows->size());
                LayerCopy copy{PlatformImage(), QRectF(covered)};
                copy.rows = std::make_shared<const TransformedRows>(TransformedRows::ofFill(std::move(rows), origin));
                copy.covered = covered;
                return copy;
            }
        }
        // A shape between pixels is drawn there, not moved or resampled.
        if (auto between = shapeLayerImageBetweenPixels(current))
            return {std::move(between->first), between->second};
    }
    const double angle = m_document.globalLightAngle;
    LayerCopy copy{renderedImage(current, angle), renderedBounds(current, angle)};
    if (m_scaleX != 1 || m_scaleY != 1 || pixelOffset(copy.image, copy.bounds, isDrawing(current)))
        return copy;
    // A layer whose step reads only where it lies is laid a row at a time in
    // the band that blends it: its draw is worked out here, with others
    // on every core.
    if (readOnlyWhereItLies(current)) {
        if (auto rows = rowsToLay(copy.image, copy.bounds, isDrawing(current))) {
            copy.rows = std::move(rows->first);
            copy.covered = rows->second;
            return copy;
        }
    }
    // Laid over the pixels it covers here, where it may be made ahead with
    // others on every core, rather than at its step on the compositing
    // thread alone.
    if (auto placed = placedCopy(copy.image, copy.bounds, isDrawing(current))) {
        const QRectF covered(QPointF(placed->second), QSizeF(placed->first.size()));
        return {PlatformImage(covered.size(), std::move(placed->first)), covered};
    }
    return copy;
}

LayerCopy Compositor::takeRendered(qsizetype index)
{
    if (madeAhead(index)) {
        std::optional<LayerCopy>& made = m_renderedAhead[std::size_t(index)];
        LayerCopy copy = std::move(*made);
        made.reset();
        return copy;
    }
    return renderedCopy(index);
}

Canvas Compositor::groupContent(qsizetype group)
{
    Canvas canvas;
    m_openGroups.push_back(group);
    compositeChildren(canvas, group);
    m_openGroups.pop_back();
    return canvas;
}

void Compositor::compositeIsolatedGroup(qsizetype group, Canvas& backdrop, const std::optional<QUuid>& stop)
{
    // A group already being composited further up closes a cycle of
    // group ids.
    if (std::ranges::find(m_openGroups, group) != m_openGroups.end() || m_openGroups.size() >= maximumIsolationDepth)
        return;
    Canvas content = groupContent(group);
    if (content.dirty.isEmpty())
        return;
    const ImageEditorLayer& groupLayer = layer(group);
    keepMasksOfChain(groupLayer, group);
    const std::optional<PlatformImage> own = groupOwnMask(group);
    const std::optional<PlatformImage> enclosingMask = enclosingGroupMask(groupLayer, stop);
    std::optional<PlatformImage> mask = own && enclosingMask ? maskIntersection(*own, *enclosingMask)
                                        : own                ? own
                                                             : enclosingMask;
    if (mask)
        intersect(content, *mask);
    const double opacity = groupLayer.opacity * groupsOpacity(groupLayer, stop);
    blendOnto(backdrop, content.bitmap, QPoint(0, 0), content.dirty, groupLayer.blendMode, opacity);
}

void Compositor::compositeLayer(qsizetype index, Canvas& backdrop, const std::optional<QUuid>& stop,
                                DirectBlends* pending)
{
    DirectBlends none;
    DirectBlends& waiting = pending ? *pending : none;
    const ImageEditorLayer& current = layer(index);
    const double opacity = groupsOpacity(current, stop) * current.opacity;
    keepMasksOfChain(current);
    const std::optional<PlatformImage> groupMask = enclosingGroupMask(current, stop);

    if (const auto* adjustment = current.kind.get<ImageEditorLayerKind::Adjustment>()) {
        const auto mask = effectMask(index, cutoutLimitedMaskImage(current), groupMask);
        if (!canvasPossible())
            return;
        blendPending(backdrop, waiting);
        auto result = applyAdjustmentLayer(platform(backdrop), adjustment->adjustment, current.adjustmentSettings, mask,
                                           adjustment->amount, opacity);
        if (result)
            replaceBackdrop(backdrop, *result);
        return;
    }
    if (const auto* filter = current.kind.get<ImageEditorLayerKind::Filter>()) {
        const auto mask = effectMask(index, cutoutLimitedMaskImage(current), groupMask);
        if (!canvasPossible())
            return;
        blendPending(backdrop, waiting);
        auto result = applyBlended(platform(backdrop), filter->filter, current.filterSettings, filter->amount, opacity,
                                   ImageEditorBlendMode::normal, mask);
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
        // The common case: nothing reads the placed layer as a whole, so
        // its pixels go straight from the layer image onto the backdrop, or
        // from the part of a placed canvas they cover.
        const bool onlyWhereItLiesRead = !groupMask && readOnlyWhereItLies(current);
        LayerCopy rendered = takeRendered(index);
        // Rows alone wait to be laid; a step that cannot wait draws the image.
        if (rendered.rows && !rendered.image.hasBitmap() && !(pending && onlyWhereItLiesRead))
            rendered = renderedCopy(index, true);
        const PlatformImage& image = rendered.image;
        const QRectF& bounds = rendered.bounds;
        if (onlyWhereItLiesRead) {
            if (const auto origin = pixelOffset(image, bounds, isDrawing(current))) {
                // The layer's own bitmap waits, as does a shape's drawing
                // within the drawings' budget; a rendered copy (a mask,
                // effects) waits while the copies waiting stay within their
                // budget.
                const bool own = image.bitmap.cacheKey() == current.image.bitmap.cacheKey();
                const bool shapeDrawing = !own && boundByTheDrawings(current, image.bitmap);
                if (pending && image.bitmap.format() == workingFormat
                    && (own || shapeDrawing || mayWait(backdrop, *pending, image.bitmap.sizeInBytes()))) {
                    deferBlend(*pending, image.bitmap, *origin, QRect(*origin, image.bitmap.size()), current.blendMode,
                               opacity, !own, shapeDrawing);
                    return;
                }
                blendPending(backdrop, waiting);
                blendOnto(backdrop, image.bitmap, *origin, QRect(*origin, image.bitmap.size()), current.blendMode,
                          opacity);
                return;
            }
            // A scaled layer waits as its draw, each row laid in
            // the band that blends it, holding no copy.
            if (pending && rendered.rows) {
                deferLaidBlend(*pending, rendered.rows, rendered.covered, current.blendMode, opacity);
                return;
            }
            if (pending) {
                if (auto rows = rowsToLay(image, bounds, isDrawing(current))) {
                    deferLaidBlend(*pending, std::move(rows->first), rows->second, current.blendMode, opacity);
                    return;
                }
            }
            // A layer between pixels or scaled is laid over the pixels it
            // covers and waits as a copy does. Placed on a canvas of its own,
            // each such layer had the waiting layers blended first and was
            // then blended alone, on one thread.
            if (const auto copy = placedCopy(image, bounds, isDrawing(current))) {
                const auto& [bitmap, origin] = *copy;
                const QRect area(origin, bitmap.size());
                if (pending && mayWait(backdrop, *pending, bitmap.sizeInBytes())) {
                    deferBlend(*pending, bitmap, origin, area, current.blendMode, opacity, true);
                    return;
                }
                blendPending(backdrop, waiting);
                blendOnto(backdrop, bitmap, origin, area, current.blendMode, opacity);
                return;
            }
        }
        content = placed(image, bounds, isDrawing(current), onlyWhereItLiesRead);
        if (!content)
            return;
    }
    blendPending(backdrop, waiting);
    if (groupMask)
        intersect(*content, *groupMask);
    if (!clipped)
        blurBackdrop(current, *content, backdrop);
    if (!isFullBlendIfRange(current.blendIfUnderlyingBlack, current.blendIfUnderlyingWhite)) {
        auto limited = applyBlendIfUnderlying(platform(*content), platform(backdrop), current.blendIfUnderlyingBlack,
                                              current.blendIfUnderlyingWhite);
        if (limited && limited->bitmap.size() == m_pixels)
            content->bitmap = limited->bitmap;
    }
    blendOnto(backdrop, content->bitmap, QPoint(0, 0), content->dirty, current.blendMode, opacity);
}

void Compositor::blurBackdrop(const ImageEditorLayer& current, Canvas& content, Canvas& backdrop)
{
    for (const ImageEditorSmartFilter& filter : current.smartFilters) {
        if (!filter.isEnabled || !filter.appliesToBackdrop || filter.kind != ImageEditorFilter::gaussianBlur)
            continue;
        auto result = applyBlended(platform(backdrop), ImageEditorFilter::gaussianBlur, filter.resolvedSettings(),
                                   filter.clampedIntensity(), filter.clampedOpacity(), filter.effectiveBlendMode(),
                                   platform(content));
        if (result)
            replaceBackdrop(backdrop, *result);
    }
}

void Compositor::replaceBackdrop(Canvas& backdrop, const PlatformImage& image) const
{
    if (image.hasBitmap() && image.bitmap.size() == m_pixels && image.bitmap.cacheKey() != backdrop.bitmap.cacheKey())
        backdrop = {toWorkingFormat(image.bitmap), wholeRect()};
}

void Compositor::intersect(Canvas& canvas, const PlatformImage& mask) const
{
    if (!mask.hasBitmap() || canvas.dirty.isEmpty() || !ensure(canvas))
        return;
    const QRectF target(QPointF(0, 0), m_document.canvasSize);
    // By our own helpers, in bands a lent reading's stop is heard between,
    // where the painter would fill the whole canvas on Qt's pool.
    if (keptByMaskAlphaInPlace(canvas.bitmap, mask.bitmap, QTransform::fromScale(m_scaleX, m_scaleY), target))
        return;
    QPainter painter(&canvas.bitmap);
    painter.scale(m_scaleX, m_scaleY);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(target, mask.bitmap, QRectF(mask.bitmap.rect()));
}

} // namespace nilt::compositing
