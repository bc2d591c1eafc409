// Drawing of shape contents: the path of the anchors, the shape's bitmap and
// the vector mask. Shape coordinates are top-left based, as our bitmaps are,
// so the drawing needs no flip.
#include "document/ImageEditorShapeContentDrawing.h"

#include "document/ImageEditorDrawnImages.h"
#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorFillRendering.h"
#include "document/vector/ImageEditorPathComponentMask.h"
#include "document/vector/ImageEditorShapeOutline.h"
#include "pixels/CoveragePathFill.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageRowSpans.h"
#include "platform/ImageLimits.h"
#include "platform/LargeImageBuffer.h"
#include "platform/ParallelRows.h"
#include "platform/RecentImages.h"
#include "platform/WorkingFormat.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>
#include <utility>

namespace nilt {
namespace {

// The most dashes one stroke may hold. A stored pattern of tiny lengths on
// a long outline would otherwise make the stroker produce millions of
// segments; past this count the pattern is stretched evenly, which at such
// densities looks the same.
constexpr double maximumDashRepetitions = 100000;

// A record colour with its alpha replaced, as the shape's colour and opacity
// fields combine; components out of range are clamped so the painter gets
// a valid colour.
QColor drawingColor(const RGBAColor& color, double alpha)
{
    const auto unit = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(color.red)), float(unit(color.green)), float(unit(color.blue)),
                            float(unit(alpha)));
}

Qt::PenCapStyle penCap(ImageEditorStrokeCap cap)
{
    switch (cap) {
    case ImageEditorStrokeCap::butt:
        return Qt::FlatCap;
    case ImageEditorStrokeCap::round:
        return Qt::RoundCap;
    case ImageEditorStrokeCap::square:
        return Qt::SquareCap;
    }
    return Qt::FlatCap;
}

// Past the miter limit a join becomes a bevel, as in PostScript; Qt's plain
// MiterJoin would clip the miter instead. Qt's limit is the same ratio.
Qt::PenJoinStyle penJoin(ImageEditorStrokeJoin join)
{
    switch (join) {
    case ImageEditorStrokeJoin::miter:
        return Qt::SvgMiterJoin;
    case ImageEditorStrokeJoin::round:
        return Qt::RoundJoin;
    case ImageEditorStrokeJoin::bevel:
        return Qt::BevelJoin;
    }
    return Qt::SvgMiterJoin;
}

// The stored dash pattern as QPen wants it: lengths and offset in pen widths
// (the stored ones are in pixels), an even number of entries (an odd pattern
// repeats, as PostScript's does) and a non-negative offset within one period.
void applyDashPattern(QPen& pen, const std::vector<double>& pattern, double offset, double penWidth, double pathLength)
{
    if (pattern.empty() || !(penWidth > 0))
        return;
    std::vector<double> lengths(pattern.begin(), pattern.end());
    if (lengths.size() % 2 != 0)
        lengths.insert(lengths.end(), pattern.begin(), pattern.end());
    double period = 0;
    for (const double length : lengths)
        period += length;
    if (!(period > 0) || !std::isfinite(period))
        return;
    double stretch = 1;
    if (std::isfinite(pathLength) && pathLength / period > maximumDashRepetitions)
        stretch = pathLength / (period * maximumDashRepetitions);
    QList<qreal> dashes;
    for (const double length : lengths)
        dashes.append(length * stretch / penWidth);
    double phase = std::isfinite(offset) ? std::fmod(offset * stretch, period * stretch) : 0;
    if (phase < 0)
        phase += period * stretch;
    pen.setDashPattern(dashes);
    pen.setDashOffset(phase / penWidth);
}

// The gradient image of a shape's fill: the renderer's default colours and
// opacity, centred where the shape says, top row first. It is drawn upright
// on the bitmap, so the gradient lies where the shape's gradient handles
// show it, whether or not the fill goes through a component mask.
PlatformImage gradientImage(const ImageEditorShapeContent& s, QSizeF size)
{
    return renderImage(*s.fillGradient, size.width(), size.height(), ImageEditorGradientRenderDefaults::foregroundColor,
                       ImageEditorGradientRenderDefaults::backgroundColor, s.fillGradientCenter, 1.0);
}

void drawGradient(QPainter& painter, const ImageEditorShapeContent& s, const QRectF& rect)
{
    const PlatformImage gradient = gradientImage(s, rect.size());
    if (!gradient.hasBitmap())
        return;
    painter.save();
    painter.setOpacity(s.fillOpacity);
    painter.drawImage(rect, gradient.bitmap);
    painter.restore();
}

PlatformImage clearImage(QSizeF size)
{
    if (size.width() > 0 && size.height() > 0) {
        if (auto image = makeWorkingImage(size))
            return *image;
    }
    return PlatformImage(size, QImage());
}

QPen strokePen(const ImageEditorShapeContent& s, double width, double pathLength)
{
    QPen pen(drawingColor(s.strokeColor, s.strokeOpacity), width);
    pen.setCapStyle(penCap(s.strokeCap));
    pen.setJoinStyle(penJoin(s.strokeJoin));
    // The limit is a ratio to the pen width, so a doubled pen keeps it.
    pen.setMiterLimit(s.strokeMiterLimit);
    applyDashPattern(pen, s.strokeDashPattern, s.strokeDashOffset, width, pathLength);
    return pen;
}

// The outline filled with one colour, as the painter fills it: by the
// coverage fill where the painter draws straight onto an image's pixels,
// the same bytes in a fraction of the time.
void fillOutline(QPainter& painter, const QPainterPath& outline, const QColor& color)
{
    QPaintDevice* device = painter.device();
    if (device && device->devType() == QInternal::Image && painter.opacity() == 1
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && !painter.hasClipping()
        && painter.testRenderHint(QPainter::Antialiasing)
        && CoveragePathFill::fill(*static_cast<QImage*>(device), outline, painter.combinedTransform(), color))
        return;
    painter.fillPath(outline, color);
}

// The outline stroked with `pen`, as the painter strokes it. A pen wider
// than a pixel of the device is stroked by filling the outline of its
// stroke, winding, with the fill the painter fills paths with: filled by
// the coverage fill, the same bytes in a fraction of the time. A thinner
// pen the painter draws by a way of its own.
void strokeOutline(QPainter& painter, const QPainterPath& outline, const QPen& pen)
{
    const QTransform transform = painter.combinedTransform();
    const double scale = std::min(std::abs(transform.m11()), std::abs(transform.m22()));
    if (pen.style() != Qt::NoPen && !pen.isCosmetic() && pen.brush().style() == Qt::SolidPattern
        && transform.type() <= QTransform::TxScale && pen.widthF() * scale > 1) {
        QPainterPathStroker stroker(pen);
        fillOutline(painter, stroker.createStroke(outline), pen.color());
        return;
    }
    painter.strokePath(outline, pen);
}

// A stroke on one side of a closed outline: the stroke of twice the width
// with the other side cut away. The cut is made on a band image with the
// outline's anti-aliased coverage, so the stroke meets the fill as smoothly
// as the fill meets the transparent pixels; a clip path would cut aliased.
void drawOneSidedStroke(QPainter& painter, const ImageEditorShapeContent& s, const QPainterPath& outline, bool inside)
{
    QPaintDevice* device = painter.device();
    if (!device || device->width() <= 0 || device->height() <= 0)
        return;
    QImage band(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
    if (band.isNull())
        return;
    band.fill(Qt::transparent);
    const QTransform transform = painter.combinedTransform();
    {
        QPainter bandPainter(&band);
        bandPainter.setRenderHint(QPainter::Antialiasing, true);
        bandPainter.setTransform(transform);
        strokeOutline(bandPainter, outline, strokePen(s, 2 * s.strokeWidth, outline.length()));
        // Qt composes only where the source paints, so the side to remove
        // is painted: the outline itself, or everything around it.
        QPainterPath cut = outline;
        if (inside) {
            const QRectF all = transform.inverted().mapRect(QRectF(band.rect())).united(outline.boundingRect());
            cut = QPainterPath();
            cut.addRect(all.adjusted(-1, -1, 1, 1));
            cut.addPath(outline);
        }
        cut.setFillRule(Qt::OddEvenFill);
        bandPainter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        bandPainter.fillPath(cut, Qt::black);
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(0, 0), band);
    painter.restore();
}

// Fill, stroke and end marks of a sanitised content in a bitmap rect. The
// fill covers the outline; the stroke lies on the outline's inside, across
// it or on its outside at its full width, as the stroke position says. An
// open path has no sides: its stroke is centred.
void drawShape(QPainter& painter, const ImageEditorShapeContent& s, const QRectF& rect, bool filledThroughMask)
{
    const QPainterPath outline = outlinePath(s, rect);
    const bool closed = s.kind != ImageEditorShapeKind::path || s.isPathClosed;
    const ImageEditorStrokePosition position = drawnStrokePosition(s);

    if (closed && !filledThroughMask) {
        if (s.fillGradient) {
            painter.save();
            painter.setClipPath(outline, Qt::IntersectClip);
            drawGradient(painter, s, rect);
            painter.restore();
        } else {
            fillOutline(painter, outline, drawingColor(s.fillColor, s.fillOpacity));
        }
    }

    if (s.strokeOpacity > 0 && !outline.isEmpty()) {
        if (position == ImageEditorStrokePosition::center)
            strokeOutline(painter, outline, strokePen(s, s.strokeWidth, outline.length()));
        else
            drawOneSidedStroke(painter, s, outline, position == ImageEditorStrokePosition::inside);
    }

    if (s.kind != ImageEditorShapeKind::path || s.isPathClosed || !(s.strokeOpacity > 0))
        return;
    const RGBAColor markColor = s.strokeColor.withAlpha(s.strokeOpacity);
    const auto unitVector = [](QPointF v) -> std::optional<QPointF> {
        const double length = std::hypot(v.x(), v.y());
        if (!(length > 0.0001))
            return std::nullopt;
        return v / length;
    };
    for (const auto& subpath : s.allSubpaths()) {
        if (subpath.size() < 2)
            continue;
        const auto& first = subpath.front();
        const auto& second = subpath[1];
        const QPointF startReference = first.outControl.value_or(second.inControl.value_or(second.point));
        if (const auto direction = unitVector(first.point - startReference))
            ImageEditorShapeContent::drawStrokeDecoration(painter, s.strokeStartDecoration, markColor, first.point,
                                                          *direction, s);
        const auto& last = subpath.back();
        const auto& beforeLast = subpath[subpath.size() - 2];
        const QPointF endReference = last.inControl.value_or(beforeLast.outControl.value_or(beforeLast.point));
        if (const auto direction = unitVector(last.point - endReference))
            ImageEditorShapeContent::drawStrokeDecoration(painter, s.strokeEndDecoration, markColor, last.point,
                                                          *direction, s);
    }
}

// Fill, stroke and end marks of a sanitised content, its bitmap `rect`
// where the painter draws it.
void drawSanitizedShape(QPainter& painter, const ImageEditorShapeContent& s, const QRectF& rect);

} // namespace

QPainterPath ImageEditorShapeContent::bezierPath() const
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& subpath : allSubpaths()) {
        if (subpath.empty())
            continue;
        path.moveTo(subpath.front().point);
        for (std::size_t i = 1; i < subpath.size(); ++i) {
            const auto& previous = subpath[i - 1];
            const auto& current = subpath[i];
            if (!previous.outControl && !current.inControl)
                path.lineTo(current.point);
            else
                path.cubicTo(previous.outControl.value_or(previous.point), current.inControl.value_or(current.point),
                             current.point);
        }
        if (isPathClosed && subpath.size() >= 3) {
            const auto& first = subpath.front();
            const auto& last = subpath.back();
            if (last.outControl || first.inControl)
                path.cubicTo(last.outControl.value_or(last.point), first.inControl.value_or(first.point), first.point);
            path.closeSubpath();
        }
    }
    return path;
}

namespace {

// Qt fills its own byte order three times as fast as ours: into ours each
// span is converted there and back, and spans a few dozen rows' worth are
// split over Qt's pool of threads and waited for, a round trip between
// threads for every few rows of a shape. A fill or stroke of one colour
// treats red and blue alike, so a shape drawn with only those is drawn in
// Qt's order with its colours' red and blue given to each other: where Qt's
// order holds blue, ours holds red, and the bytes come out in ours with no
// pass to swap them after. A gradient or a component mask is an image drawn
// in, which Qt samples differently into each order, so those shapes are
// drawn in ours. `draw` draws the content it is given.
template <typename Draw>
std::optional<PlatformImage> drawnShapeImage(const ImageEditorShapeContent& s, QSizeF size, Draw&& draw)
{
    const bool drawsAnImage =
        s.fillGradient || (s.kind == ImageEditorShapeKind::path && s.isPathClosed && hasPathComponents(s));
    if (drawsAnImage)
        return ImageEditorImageProcessing::renderedImage(
            size, [&](QPainter& painter, const QRectF& rect) { draw(painter, rect, s); });
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    auto image = makeWorkingImage(size);
    if (!image)
        return std::nullopt;
    QImage& bitmap = image->bitmap;
    // Clear is the same bytes in either order.
    bitmap.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    ImageEditorShapeContent swapped = s;
    std::swap(swapped.fillColor.red, swapped.fillColor.blue);
    std::swap(swapped.strokeColor.red, swapped.strokeColor.blue);
    {
        QPainter painter(&bitmap);
        painter.scale(bitmap.width() / size.width(), bitmap.height() / size.height());
        draw(painter, QRectF(QPointF(0, 0), size), swapped);
    }
    bitmap.reinterpretAsFormat(workingFormat);
    return image;
}

// Whether a sanitised content's drawing is its fill alone, of one colour:
// a closed outline with no stroke (so no end marks), gradient or component
// mask.
bool fillsAlone(const ImageEditorShapeContent& s)
{
    const bool closed = s.kind != ImageEditorShapeKind::path || s.isPathClosed;
    return closed && !s.fillGradient && !(s.kind == ImageEditorShapeKind::path && hasPathComponents(s))
           && !(s.strokeOpacity > 0);
}

// The bitmap of a shape drawn as its fill alone, as drawnShapeImage's
// painter draws it into a bitmap of `held` points (the drawing's size,
// moved by its fraction where it lies between pixels), by the coverage fill
// straight into a bitmap it writes whole: no clearing pass, and the spans of
// its rows told by the fill and kept, where a composite read every row
// back to find them. Nothing where the shape draws more, or where the fill
// declines (the painter draws it then).
std::optional<PlatformImage> filledAlone(const ImageEditorDrawnImages::ShapeDrawing& drawing, QSizeF held)
{
    const ImageEditorShapeContent& s = drawing.content;
    if (!fillsAlone(s) || !(drawing.size.width() > 0) || !(drawing.size.height() > 0))
        return std::nullopt;
    const std::optional<QSize> pixels = pixelSizeForPoints(held);
    if (!pixels || !ImageLimits::allows(pixels->width(), pixels->height()))
        return std::nullopt;
    bool clear = false;
    QImage bitmap = largeImageToWrite(*pixels, workingFormat, clear);
    if (bitmap.isNull())
        return std::nullopt;
    const QTransform placed = QTransform::fromTranslate(drawing.fraction.x(), drawing.fraction.y())
                              * QTransform::fromScale(pixels->width() / held.width(), pixels->height() / held.height());
    auto spans = std::make_shared<ImageRowSpans::Spans>();
    if (!CoveragePathFill::fillAlone(bitmap, outlinePath(s, QRectF(QPointF(0, 0), drawing.size)), placed,
                                     drawingColor(s.fillColor, s.fillOpacity), clear, *spans))
        return std::nullopt;
    ImageRowSpans::store(bitmap, std::move(spans), true);
    return PlatformImage(held, std::move(bitmap));
}

// drawnShapeImage, or the bitmap kept from its last draw of the same
// content at the same place.
template <typename Draw>
std::optional<PlatformImage> keptShapeImage(const ImageEditorDrawnImages::ShapeDrawing& drawing, QSizeF held,
                                            Draw&& draw)
{
    return ImageEditorDrawnImages::drawnOnce(drawing, [&]() -> std::optional<PlatformImage> {
        if (auto filled = filledAlone(drawing, held))
            return filled;
        return drawnShapeImage(drawing.content, held, draw);
    });
}

} // namespace

PlatformImage ImageEditorShapeContent::renderedImage(QSizeF size) const
{
    auto image = keptShapeImage({.content = sanitized(size), .size = size}, size,
                                [](QPainter& painter, const QRectF& rect, const ImageEditorShapeContent& c) {
                                    drawSanitizedShape(painter, c, rect);
                                });
    return image ? *image : clearImage(size);
}

int ImageEditorShapeContent::renderedAlphaAt(QSizeF size, QPoint pixel) const
{
    const QImage alone = renderedPixelsIn(size, QRect(pixel, QSize(1, 1)));
    return alone.isNull() ? 0 : qAlpha(alone.pixel(0, 0));
}

QImage ImageEditorShapeContent::renderedPixelsIn(QSizeF size, const QRect& pixels) const
{
    const std::optional<QSize> whole = pixelSizeForPoints(size);
    if (!whole || !(size.width() > 0) || !(size.height() > 0) || pixels.isEmpty())
        return {};
    const ImageEditorShapeContent s = sanitized(size);
    // Those pixels of the bitmap, drawn as renderedImage draws them all.
    QImage part(pixels.size(), workingFormat);
    if (part.isNull())
        return {};
    part.fill(Qt::transparent);
    QPainter painter(&part);
    painter.translate(-pixels.x(), -pixels.y());
    painter.scale(whole->width() / size.width(), whole->height() / size.height());
    drawSanitizedShape(painter, s, QRectF(QPointF(0, 0), size));
    painter.end();
    return part;
}

namespace {

// The bitmap of whole pixels that holds a shape of `size` drawn `fraction`
// of a pixel right and down, one unit to a pixel; nothing for a fraction
// out of range.
std::optional<QSizeF> heldBetweenPixels(QSizeF size, QPointF fraction)
{
    if (!(fraction.x() >= 0 && fraction.x() < 1 && fraction.y() >= 0 && fraction.y() < 1))
        return std::nullopt;
    return QSizeF(std::ceil(fraction.x() + size.width()), std::ceil(fraction.y() + size.height()));
}

} // namespace

std::optional<PlatformImage> shapeImageBetweenPixels(const ImageEditorShapeContent& content, QSizeF size,
                                                     QPointF fraction)
{
    // A fill through a component mask is an image, which a painter would
    // place at whole pixels again.
    const std::optional<QSizeF> inPixels = heldBetweenPixels(size, fraction);
    if (!inPixels || (content.kind == ImageEditorShapeKind::path && content.isPathClosed && hasPathComponents(content)))
        return std::nullopt;
    const QSizeF held = *inPixels;
    return keptShapeImage(
        {.content = content.sanitized(size), .size = size, .fraction = fraction, .betweenPixels = true}, held,
        [&](QPainter& painter, const QRectF&, const ImageEditorShapeContent& c) {
            painter.translate(fraction);
            drawSanitizedShape(painter, c, QRectF(QPointF(0, 0), size));
        });
}

std::shared_ptr<const CoveragePathFill::CoverageRows> shapeFillRows(const ImageEditorShapeContent& content, QSizeF size,
                                                                    std::optional<QPointF> betweenPixels)
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return nullptr;
    const ImageEditorShapeContent s = content.sanitized(size);
    if (!fillsAlone(s))
        return nullptr;
    // Placed as drawnShapeImage's painter places it.
    QSize pixels;
    QTransform transform;
    if (betweenPixels) {
        const std::optional<QSizeF> held = heldBetweenPixels(size, *betweenPixels);
        if (!held)
            return nullptr;
        pixels = held->toSize();
        transform.translate(betweenPixels->x(), betweenPixels->y());
    } else {
        const std::optional<QSize> whole = pixelSizeForPoints(size);
        if (!whole)
            return nullptr;
        pixels = *whole;
        transform.scale(pixels.width() / size.width(), pixels.height() / size.height());
    }
    if (!ImageLimits::allows(pixels.width(), pixels.height()))
        return nullptr;
    const ImageEditorDrawnImages::ShapeDrawing drawing{.content = s,
                                                       .size = size,
                                                       .fraction = betweenPixels.value_or(QPointF()),
                                                       .betweenPixels = betweenPixels.has_value(),
                                                       .asRows = true};
    return ImageEditorDrawnImages::rowsDrawnOnce(drawing, [&] {
        return CoveragePathFill::CoverageRows::of(outlinePath(s, QRectF(QPointF(0, 0), size)), transform,
                                                  drawingColor(s.fillColor, s.fillOpacity), pixels, workingFormat);
    });
}

namespace {

void drawSanitizedShape(QPainter& painter, const ImageEditorShapeContent& s, const QRectF& rect)
{
    const QSizeF size = rect.size();
    painter.setRenderHint(QPainter::Antialiasing, true);
    bool filledThroughMask = false;
    if (s.kind == ImageEditorShapeKind::path && s.isPathClosed && hasPathComponents(s)) {
        if (const auto mask = pathComponentMaskImage(s, false, size.width(), size.height())) {
            if (s.fillGradient)
                drawGradient(painter, s, rect);
            else
                painter.fillRect(rect, drawingColor(s.fillColor, s.fillOpacity));
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.drawImage(rect, mask->bitmap);
            painter.restore();
            filledThroughMask = true;
        }
    }
    ImageEditorImageProcessing::drawVerticallyFlipped(painter, rect.height(),
                                                      [&] { drawShape(painter, s, rect, filledThroughMask); });
}

} // namespace

namespace {

std::optional<PlatformImage> rasterisedVectorMask(const ImageEditorShapeContent& content, bool inverted, QSizeF size)
{
    if (hasPathComponents(content))
        return pathComponentMaskImage(content, inverted, size.width(), size.height());
    return ImageEditorImageProcessing::renderedImage(size, [&](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path = content.bezierPath();
        if (inverted) {
            QPainterPath outside;
            outside.addRect(rect);
            outside.addPath(path);
            path = outside;
        }
        path.setFillRule(Qt::OddEvenFill);
        painter.fillPath(path, Qt::white);
    });
}

// Every composite of a layer with a vector mask rasterised its path again,
// and an edit anywhere in the document paid for it. The coverage reads the
// content (every field compared, as the path, its components and the
// closing all play in it), the inversion and the layer bitmap's size in
// points (its pixels follow from that alone); the path lies in the bitmap's
// own coordinates, so a layer moved on the canvas keeps its mask. Kept as
// the feathered masks are: most recent first, a few within a memory budget,
// the newest always kept; layers render from worker threads too. A mask is
// kept from its second rasterisation on, as a drawn shape is: a composite
// of sixteen groups, each masked over the whole canvas, held a canvas for
// each where it holds those of one chain otherwise, and most masks made
// once (an export's, an import's) are never asked for again.
struct VectorMaskInputs {
    ImageEditorShapeContent content;
    bool inverted = false;
    QSizeF size;
};
RecentImages<VectorMaskInputs>& keptVectorMasks()
{
    static RecentImages<VectorMaskInputs> kept(8, qsizetype(256) << 20);
    return kept;
}
// The masks rasterised once and not kept, their pictures left out.
constexpr std::size_t seenVectorMaskCount = 32;
std::mutex seenVectorMasksMutex;
std::deque<VectorMaskInputs> seenVectorMasks;
std::atomic<std::uint64_t> vectorMasksMade = 0;

bool sameVectorMask(const VectorMaskInputs& kept, const ImageEditorShapeContent& content, bool inverted, QSizeF size)
{
    return kept.inverted == inverted && kept.size.width() == size.width() && kept.size.height() == size.height()
           && kept.content == content;
}

} // namespace

std::optional<PlatformImage> ImageEditorShapeContent::vectorMaskImage(bool inverted, QSizeF size, bool keep) const
{
    if (kind != ImageEditorShapeKind::path || !isPathClosed)
        return std::nullopt;
    if (resolvedPathAnchors().size() < 3 || !(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    const auto same = [&](const VectorMaskInputs& kept) { return sameVectorMask(kept, *this, inverted, size); };
    if (std::optional<PlatformImage> kept = keptVectorMasks().take(same))
        return kept;
    vectorMasksMade.fetch_add(1, std::memory_order_relaxed);
    std::optional<PlatformImage> made = rasterisedVectorMask(*this, inverted, size);
    // Made for a reading asked to stop, or refused its bitmap, the mask is
    // not one to keep.
    if (!made || !keep || ParallelRowsStop::isAsked())
        return made;
    {
        const std::lock_guard lock(seenVectorMasksMutex);
        const auto seen = std::ranges::find_if(seenVectorMasks, same);
        if (seen == seenVectorMasks.end()) {
            seenVectorMasks.push_front({*this, inverted, size});
            if (seenVectorMasks.size() > seenVectorMaskCount)
                seenVectorMasks.pop_back();
            return made;
        }
        seenVectorMasks.erase(seen);
    }
    keptVectorMasks().keep({*this, inverted, size}, *made);
    return made;
}

std::uint64_t vectorMaskImagesMade() { return vectorMasksMade.load(std::memory_order_relaxed); }

std::optional<std::uint8_t> ImageEditorShapeContent::vectorMaskAlphaAt(bool inverted, QSizeF size, QPoint pixel) const
{
    if (kind != ImageEditorShapeKind::path || !isPathClosed || resolvedPathAnchors().size() < 3 || !(size.width() > 0)
        || !(size.height() > 0))
        return 255;
    const std::optional<QSize> pixels = pixelSizeForPoints(size);
    if (!pixels || !ImageLimits::allows(pixels->width(), pixels->height())
        || !QRect(QPoint(0, 0), *pixels).contains(pixel))
        return std::nullopt;
    if (hasPathComponents(*this))
        return pathComponentMaskAlphaAt(*this, inverted, size, *pixels, pixel);
    // Filled as vectorMaskImage fills it, shifted by whole pixels: the
    // rasteriser's coverage of that pixel stays as it was.
    QImage bitmap(1, 1, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.translate(-pixel.x(), -pixel.y());
    painter.scale(pixels->width() / size.width(), pixels->height() / size.height());
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path = bezierPath();
    if (inverted) {
        QPainterPath outside;
        outside.addRect(QRectF(QPointF(0, 0), size));
        outside.addPath(path);
        path = outside;
    }
    path.setFillRule(Qt::OddEvenFill);
    painter.fillPath(path, Qt::white);
    painter.end();
    return bitmap.constScanLine(0)[3];
}

void ImageEditorShapeContent::drawStrokeDecoration(QPainter& painter, ImageEditorStrokeDecoration decoration,
                                                   const RGBAColor& color, QPointF endPoint, QPointF direction,
                                                   const ImageEditorShapeContent& content)
{
    if (decoration == ImageEditorStrokeDecoration::none)
        return;
    const double w = content.strokeWidth;
    const double r = std::max(0.5 * w + 2.5, 2.5); // half the mark's width
    const double length = std::max(4 * w, 6.0);
    const QPointF& t = endPoint;
    const QPointF& d = direction;
    const QPointF n(-d.y(), d.x());
    const QPointF base = t - length * d;
    const QColor markColor = drawingColor(color, color.alpha);

    QPainterPath mark;
    switch (decoration) {
    case ImageEditorStrokeDecoration::none:
        return;
    case ImageEditorStrokeDecoration::openArrow: {
        mark.moveTo(base + r * n);
        mark.lineTo(t);
        mark.lineTo(base - r * n);
        QPen pen(markColor, std::max(w, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        strokeOutline(painter, mark, pen);
        return;
    }
    case ImageEditorStrokeDecoration::filledArrow:
        mark.moveTo(t);
        mark.lineTo(base + r * n);
        mark.lineTo(t - 0.72 * length * d); // the notch
        mark.lineTo(base - r * n);
        mark.closeSubpath();
        break;
    case ImageEditorStrokeDecoration::filledTriangle:
        mark.moveTo(t + r * n);
        mark.lineTo(t - r * n);
        mark.lineTo(base);
        mark.closeSubpath();
        break;
    case ImageEditorStrokeDecoration::filledDiamond:
        mark.moveTo(t);
        mark.lineTo(t - (length / 2) * d + r * n);
        mark.lineTo(base);
        mark.lineTo(t - (length / 2) * d - r * n);
        mark.closeSubpath();
        break;
    case ImageEditorStrokeDecoration::filledCircle:
        mark.addEllipse(t - r * d, r, r);
        break;
    }
    fillOutline(painter, mark, markColor);
}

} // namespace nilt
