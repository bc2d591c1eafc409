#include "ui/canvas/ImageEditorCanvasBaseLayers.h"

#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "canvas/ImageEditorColorSamplerMarkerContent.h"
#include "canvas/ImageEditorDeliveryObjectDrag.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "pixels/GaussianBlur.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "selection/ImageEditorCanvasDisplayImage.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewGeometry.h"
#include "workspace/state/ImageEditorDeliveryDrag.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

QColor grey(double white, double opacity = 1.0)
{
    return ImageEditorTheme::qColor(RGBAColor::gray(white), opacity);
}

QRectF viewBounds(const ImageEditorCanvasOverlayContext& context)
{
    return QRectF(QPointF(0, 0), context.viewSize);
}

qreal devicePixelRatio(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? std::max<qreal>(device->devicePixelRatioF(), 1) : 1;
}

// The drop shadow under the document: black at 0.46 with a blur radius of
// 12 points, 8 points down. A blurred square cut into nine parts, so a frame
// costs nine small draws at any canvas size.
constexpr double shadowOpacity = 0.46;
constexpr double shadowSigma = 6;  // half the radius
constexpr int shadowPad = 18;      // three sigmas
constexpr int shadowCore = 4 * shadowPad;
constexpr QPointF shadowOffset(0, 8);

QImage makeShadowTile()
{
    const int side = shadowCore + 2 * shadowPad;
    QImage square(side, side, QImage::Format_RGBA8888_Premultiplied);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.fillRect(QRect(shadowPad, shadowPad, shadowCore, shadowCore), QColor(0, 0, 0, 255));
    }
    const std::optional<QImage> blurred = gaussianBlurred(square, shadowSigma);
    QImage tile = (blurred ? *blurred : square).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return tile;
}

} // namespace

// --- backdrop ---------------------------------------------------------------

void ImageEditorCanvasBackdropLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    painter.fillRect(viewBounds(context), ImageEditorTheme::qColor(ImageEditorTheme::canvasBackground()));
}

// --- checkerboard -----------------------------------------------------------

void ImageEditorCanvasCheckerboardLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const QRectF rect = context.canvasRect;
    if (!(rect.height() > 0) || !(rect.width() > 0))
        return;
    const QRectF visible = rect.intersected(viewBounds(context));
    if (visible.isEmpty())
        return;
    const qreal ratio = devicePixelRatio(painter);
    if (tile_.isNull() || tileRatio_ != ratio) {
        const double side = ImageEditorCanvasDisplayGeometry::checkerboardSquareSide;
        const int pixels = int(std::ceil(2 * side * ratio));
        QPixmap tile(pixels, pixels);
        tile.setDevicePixelRatio(ratio);
        tile.fill(grey(0.94));
        QPainter tilePainter(&tile);
        tilePainter.fillRect(QRectF(side, 0, side, side), grey(0.72));
        tilePainter.fillRect(QRectF(0, side, side, side), grey(0.72));
        tilePainter.end();
        tile_ = tile;
        tileRatio_ = ratio;
    }
    // The squares start at the rect's corner and are cut by its edges.
    painter.setBrushOrigin(rect.topLeft());
    painter.fillRect(visible, QBrush(tile_));
}

// --- document image -----------------------------------------------------------

void ImageEditorCanvasDocumentImageLayer::paintShadow(QPainter& painter, const QRectF& rect, const QRectF& view)
{
    if (shadowTile_.isNull())
        shadowTile_ = makeShadowTile();
    const QRectF shadow = rect.translated(shadowOffset);
    const QRectF outer = shadow.adjusted(-shadowPad, -shadowPad, shadowPad, shadowPad);
    if (!outer.intersects(view))
        return;
    painter.save();
    // Only around the canvas: inside it the document covers its own shadow.
    QPainterPath around;
    around.addRect(outer.intersected(view));
    QPainterPath inside;
    inside.addRect(rect);
    painter.setClipPath(around.subtracted(inside), Qt::IntersectClip);
    painter.setOpacity(painter.opacity() * shadowOpacity);
    const double tileSide = shadowTile_.width();
    const double corner = 2 * shadowPad;
    if (outer.width() < 2 * corner || outer.height() < 2 * corner) {
        painter.drawImage(outer, shadowTile_);
        painter.restore();
        return;
    }
    const double xs[4] = {outer.left(), outer.left() + corner, outer.right() - corner, outer.right()};
    const double ys[4] = {outer.top(), outer.top() + corner, outer.bottom() - corner, outer.bottom()};
    const double us[4] = {0, corner, tileSide - corner, tileSide};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
            if (!target.intersects(view))
                continue;
            const QRectF source(QPointF(us[column], us[row]), QPointF(us[column + 1], us[row + 1]));
            painter.drawImage(target, shadowTile_, source);
        }
    }
    painter.restore();
}

void ImageEditorCanvasDocumentImageLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const QRectF rect = context.canvasRect;
    const QRectF view = viewBounds(context);
    paintShadow(painter, rect, view);
    const PlatformImage display = canvasDisplayImage(context.viewModel);
    if (!display.hasBitmap()) {
        cache_.clear();
        return;
    }
    const QImage& full = display.bitmap;
    const double devicePerImagePixel = rect.width() / full.width() * devicePixelRatio(painter);
    const int level = ImageEditorCanvasDisplayGeometry::reductionLevel(devicePerImagePixel);
    const QImage& image = cache_.image(full, level);
    const std::optional<ImageEditorCanvasDisplayGeometry::VisiblePart> part =
        ImageEditorCanvasDisplayGeometry::visiblePart(rect, context.viewSize, image.size());
    if (!part)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(part->target, image, QRectF(part->source));
}

// --- patch preview ----------------------------------------------------------

bool ImageEditorCanvasPatchPreviewLayer::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return context.effectiveTool == ImageEditorTool::patchTool && context.state.patchPreviewImage
        && context.state.patchPreviewImage->hasBitmap();
}

void ImageEditorCanvasPatchPreviewLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(context.canvasRect, context.state.patchPreviewImage->bitmap);
}

// --- grid --------------------------------------------------------------------

bool ImageEditorCanvasGridLayer::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    return document.areExtrasVisible && document.isGridVisible;
}

void ImageEditorCanvasGridLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    const double spacing = document.gridSpacing;
    const QSizeF canvas = context.canvasSize;
    const QRectF rect = context.canvasRect;
    if (!(spacing > 0) || !std::isfinite(spacing) || !(canvas.width() > 0) || !(canvas.height() > 0))
        return;
    const double stepX = rect.width() / canvas.width() * spacing;
    const double stepY = rect.height() / canvas.height() * spacing;
    // Lines closer than this many points would only grey the canvas over.
    constexpr double minimumStep = 4;
    if (!(stepX >= minimumStep) || !(stepY >= minimumStep))
        return;
    const QRectF visible = rect.intersected(viewBounds(context));
    if (visible.isEmpty())
        return;
    QPainterPath lines;
    const double firstX = rect.left() + std::ceil((visible.left() - rect.left()) / stepX) * stepX;
    for (double x = firstX; x <= visible.right(); x += stepX) {
        lines.moveTo(x, visible.top());
        lines.lineTo(x, visible.bottom());
    }
    const double firstY = rect.top() + std::ceil((visible.top() - rect.top()) / stepY) * stepY;
    for (double y = firstY; y <= visible.bottom(); y += stepY) {
        lines.moveTo(visible.left(), y);
        lines.lineTo(visible.right(), y);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(128, 128, 128, 110), 0));
    painter.drawPath(lines);
}

// --- guides ------------------------------------------------------------------

namespace {

void drawGuideLine(QPainter& painter, const ImageEditorCanvasOverlayContext& context,
                   ImageEditorGuideOrientation orientation, double position)
{
    if (!std::isfinite(position))
        return;
    const QRectF view = viewBounds(context);
    if (orientation == ImageEditorGuideOrientation::vertical) {
        const double x = context.viewPoint(QPointF(position, 0)).x();
        painter.drawLine(QPointF(x, view.top()), QPointF(x, view.bottom()));
    } else {
        const double y = context.viewPoint(QPointF(0, position)).y();
        painter.drawLine(QPointF(view.left(), y), QPointF(view.right(), y));
    }
}

void drawSpacingSegment(QPainter& painter, const ImageEditorCanvasOverlayContext& context,
                        const ImageEditorSpacingGuide& guide)
{
    const QPointF start = context.viewPoint(guide.start);
    const QPointF end = context.viewPoint(guide.end);
    painter.drawLine(start, end);
    // End ticks across the segment.
    const bool alongX = guide.orientation == ImageEditorGuideOrientation::horizontal;
    const QPointF tick = alongX ? QPointF(0, 4) : QPointF(4, 0);
    painter.drawLine(start - tick, start + tick);
    painter.drawLine(end - tick, end + tick);
    const double length = alongX ? std::abs(guide.end.x() - guide.start.x()) : std::abs(guide.end.y() - guide.start.y());
    const QString text = QLocale().toString(std::round(length), 'f', 0);
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text) + 8, metrics.height() + 2);
    const QPointF middle = (start + end) / 2;
    const QRectF label(middle - QPointF(size.width() / 2, size.height() / 2), size);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ImageEditorTheme::qColor(ImageEditorTheme::accent()));
    painter.drawRoundedRect(label, 3, 3);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, text);
    painter.restore();
}

} // namespace

void ImageEditorCanvasGuidesLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (document.areExtrasVisible && document.areGuidesVisible && !document.guides.empty()) {
        painter.setPen(QPen(RGBAColor::systemCyan().toQColor(), 1));
        for (const ImageEditorGuide& guide : document.guides)
            drawGuideLine(painter, context, guide.orientation, guide.position);
    }
    if (const auto& drag = context.state.activeGuideDrag) {
        painter.setPen(QPen(RGBAColor::systemYellow().toQColor(), 1));
        drawGuideLine(painter, context, drag->orientation, drag->position);
    }
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
    const auto& alignment = context.viewModel.liveEdit.activeAlignmentGuides.get();
    if (!alignment.empty()) {
        painter.setPen(QPen(accent, 1));
        for (const ImageEditorAlignmentGuide& guide : alignment)
            drawGuideLine(painter, context, guide.orientation, guide.position);
    }
    const auto& spacing = context.viewModel.liveEdit.activeSpacingGuides.get();
    if (!spacing.empty()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(accent, 1));
        for (const ImageEditorSpacingGuide& guide : spacing)
            drawSpacingSegment(painter, context, guide);
    }
}

// --- guide handles ------------------------------------------------------------

namespace {

std::optional<ImageEditorGuide> guideAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    // The topmost (last added) guide wins where strips overlap.
    for (auto it = document.guides.rbegin(); it != document.guides.rend(); ++it) {
        const bool vertical = it->orientation == ImageEditorGuideOrientation::vertical;
        const QPointF onView = context.viewPoint(QPointF(it->position, it->position));
        const double distance = vertical ? std::abs(viewPoint.x() - onView.x()) : std::abs(viewPoint.y() - onView.y());
        if (distance <= ImageEditorCanvasGuideHandlesLayer::halfStripWidth)
            return *it;
    }
    return std::nullopt;
}

} // namespace

bool ImageEditorCanvasGuideHandlesLayer::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    return document.areExtrasVisible && document.areGuidesVisible && !document.areGuidesLocked;
}

bool ImageEditorCanvasGuideHandlesLayer::pointerPressed(const ImageEditorCanvasPointerEvent& event,
                                                        const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<ImageEditorGuide> guide = guideAt(event.viewPoint, context);
    if (!guide)
        return false;
    draggedGuideID_ = guide->id;
    context.editorView.updateState([&](ImageEditorViewState& state) {
        state.activeGuideDrag = ImageEditorGuideDrag{guide->orientation, guide->position};
    });
    return true;
}

void ImageEditorCanvasGuideHandlesLayer::pointerDragged(const ImageEditorCanvasPointerEvent& event,
                                                        const ImageEditorCanvasOverlayContext& context)
{
    if (!draggedGuideID_ || !context.state.activeGuideDrag)
        return;
    const QPointF image = context.clampedImagePoint(event.viewPoint);
    const bool vertical = context.state.activeGuideDrag->orientation == ImageEditorGuideOrientation::vertical;
    const double position = std::round(vertical ? image.x() : image.y());
    context.editorView.updateState([&](ImageEditorViewState& state) {
        if (state.activeGuideDrag)
            state.activeGuideDrag->position = position;
    });
}

void ImageEditorCanvasGuideHandlesLayer::pointerReleased(const ImageEditorCanvasPointerEvent&,
                                                         const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<QUuid> id = std::exchange(draggedGuideID_, std::nullopt);
    const std::optional<ImageEditorGuideDrag> drag = context.state.activeGuideDrag;
    context.editorView.updateState([](ImageEditorViewState& state) { state.activeGuideDrag.reset(); });
    if (id && drag)
        moveGuide(context.viewModel, *id, drag->position);
}

void ImageEditorCanvasGuideHandlesLayer::pointerCancelled(const ImageEditorCanvasOverlayContext& context)
{
    draggedGuideID_.reset();
    context.editorView.updateState([](ImageEditorViewState& state) { state.activeGuideDrag.reset(); });
}

std::optional<QCursor> ImageEditorCanvasGuideHandlesLayer::cursorAt(QPointF viewPoint,
                                                                    const ImageEditorCanvasOverlayContext& context) const
{
    const std::optional<ImageEditorGuide> guide = guideAt(viewPoint, context);
    if (!guide)
        return std::nullopt;
    return QCursor(guide->orientation == ImageEditorGuideOrientation::vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
}

// --- slice and hotspot tap targets ---------------------------------------------------

bool ImageEditorCanvasDeliveryObjectTapTargetsLayer::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return context.effectiveTool == ImageEditorTool::move;
}

bool ImageEditorCanvasDeliveryObjectTapTargetsLayer::pointerTapped(const ImageEditorCanvasPointerEvent& event,
                                                                   const ImageEditorCanvasOverlayContext& context)
{
    // The hit order of a drag, so a click selects what a drag would move.
    const std::optional<ImageEditorDeliveryObjectReference> reference =
        ImageEditorDeliveryObjectDrag::deliveryObjectReference(context.viewModel,
                                                              context.imagePoint(event.viewPoint));
    if (!reference)
        return false;
    if (reference->kind == ImageEditorDeliveryObjectReference::Kind::hotspot)
        selectHotspot(context.viewModel, reference->id);
    else
        selectSlice(context.viewModel, reference->id);
    return true;
}

// --- colour sampler markers ---------------------------------------------------------

void ImageEditorCanvasColorSamplerMarkersLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    using Marker = ImageEditorColorSamplerMarkerContent;
    const auto& points = context.viewModel.colors.colorSamplerPoints.get();
    if (points.empty())
        return;
    QFont numberFont = painter.font();
    numberFont.setPixelSize(10);
    numberFont.setBold(true);
    QFont readoutFont = painter.font();
    readoutFont.setPixelSize(10);
    readoutFont.setWeight(QFont::Medium);
    readoutFont.setStyleHint(QFont::Monospace);
    readoutFont.setFixedPitch(true);
    const QFontMetricsF readoutMetrics(readoutFont);
    const auto toView = [&](QPointF point) { return context.viewPoint(point); };
    // Later markers are drawn over earlier ones, each label over its marker.
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Marker marker = Marker::make(index, points[index], context.state.colorSamplerDrag,
                                           context.state.pendingColorSamplerRemovalID, toView);
        const QPointF c = marker.center;
        const double r = Marker::discDiameter / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(marker.color.withAlpha(marker.color.alpha * marker.discOpacity()).toQColor());
        painter.drawEllipse(c, r, r);
        painter.setFont(numberFont);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, marker.number);
        painter.setBrush(Qt::NoBrush);
        if (marker.isPending) {
            QPen dashed(QColor::fromRgbF(1, 1, 1, 0.76f), 1, Qt::CustomDashLine, Qt::FlatCap);
            dashed.setDashPattern({3, 2});
            painter.setPen(dashed);
            painter.drawEllipse(c, Marker::pendingRingDiameter / 2, Marker::pendingRingDiameter / 2);
        }
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.7f), 1));
        painter.drawEllipse(c, r, r);

        const QSizeF text(readoutMetrics.horizontalAdvance(marker.readout), readoutMetrics.height());
        const QSizeF box(text.width() + 10, text.height() + 6);
        const QRectF label(marker.labelCenter() - QPointF(box.width() / 2, box.height() / 2), box);
        painter.save();
        painter.setOpacity(marker.labelOpacity());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.68f));
        painter.drawRoundedRect(label, 3, 3);
        painter.setFont(readoutFont);
        painter.setPen(Qt::white);
        painter.drawText(label, Qt::AlignCenter, marker.readout);
        painter.restore();
    }
}

// --- eyedropper sampling ring --------------------------------------------------------

namespace {

constexpr double ringSide = 48;

const QImage& ringShadow()
{
    // Black at 0.72, radius 3, 2 points down: a blurred disc made once.
    static const QImage shadow = [] {
        constexpr int pad = 6;
        const int side = int(ringSide) + 2 * pad;
        QImage disc(side, side, QImage::Format_RGBA8888_Premultiplied);
        disc.fill(Qt::transparent);
        {
            QPainter painter(&disc);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.72f));
            painter.drawEllipse(QRectF(pad, pad, ringSide, ringSide));
        }
        const std::optional<QImage> blurred = gaussianBlurred(disc, 1.5);
        return (blurred ? *blurred : disc).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }();
    return shadow;
}

} // namespace

bool ImageEditorCanvasSamplingRingLayer::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return context.viewModel.colors.eyedropperShowsSamplingRing.get() && context.state.eyedropperSamplingRing;
}

void ImageEditorCanvasSamplingRingLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorEyedropperSamplingRingState& ring = *context.state.eyedropperSamplingRing;
    const QPointF center =
        ImageEditorViewGeometry::eyedropperSamplingRingCenter(context.viewPoint(ring.canvasPoint), context.viewSize);
    const QRectF frame(center - QPointF(ringSide / 2, ringSide / 2), QSizeF(ringSide, ringSide));

    const QImage& shadow = ringShadow();
    const double pad = (shadow.width() - ringSide) / 2;
    painter.drawImage(frame.topLeft() + QPointF(-pad, -pad + 2), shadow);

    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.29));
    painter.drawEllipse(frame);
    painter.save();
    QPainterPath circle;
    circle.addEllipse(frame);
    painter.setClipPath(circle, Qt::IntersectClip);
    const QRectF left(frame.topLeft(), QSizeF(ringSide / 2, ringSide));
    painter.fillRect(left, ring.sampledColor.toQColor());
    painter.fillRect(left.translated(ringSide / 2, 0), ring.originalColor.toQColor());
    painter.restore();
    painter.fillRect(QRectF(center.x() - 0.5, center.y() - 20, 1, 40), QColor::fromRgbF(1, 1, 1, 0.9f));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.86f), 4));
    painter.drawEllipse(frame);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.96f), 1));
    painter.drawEllipse(frame.adjusted(1.5, 1.5, -1.5, -1.5));
}

} // namespace nilt
