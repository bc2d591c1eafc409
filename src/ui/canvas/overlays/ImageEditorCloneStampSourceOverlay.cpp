/*
 * Draws the pixels a sampling brush would lay down and, separately, the marks that show where it
 * samples from. Each overlay's findContent() has a content type work out the geometry for the
 * redraw, and paintContent() turns that into painter calls. The first keeps an inverted copy of
 * the source between redraws; the second keeps nothing.
 */
#include "ui/canvas/overlays/ImageEditorCloneStampSourceOverlay.h"

#include "platform/PainterRowBands.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"
#include "ui/canvas/overlays/ImageEditorOverlayDrawing.h"

#include <QPainter>
#include <QPainterPath>

namespace nilt {
namespace {

// The source pixels, colours inverted when asked (alpha kept, as a colour
// inversion filter does).
QImage invertedColors(const QImage& image)
{
    // This format holds colour that is not multiplied by alpha, so a channel of 200 becomes 55
    // whatever the pixel's alpha.
    QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
    straight.invertPixels(QImage::InvertRgb);
    return straight;
}

// The footprint, tick and crosshair. `grow` widens every stroke and fill by
// that many points each side: the shadow pass draws them grown in black.
void drawIndicatorShapes(QPainter& painter, const ImageEditorSampledBrushSourceIndicatorContent& content,
                         const QColor& color, double grow)
{
    // Widening by grow on both sides adds twice that to the pen: 0.75 turns the 1-point line into
    // 2.5.
    painter.setPen(QPen(color, 1 + 2 * grow));
    painter.setBrush(Qt::NoBrush);
    const QSizeF size = content.footprintSize;
    painter.drawEllipse(QRectF(content.center - QPointF(size.width() / 2, size.height() / 2), size));

    // The same growth for the filled bars: at 0.75 an 11 by 1 bar becomes 12.5 by 2.5.
    const QMarginsF margins(grow, grow, grow, grow);
    painter.save();
    // Turns the tick about the indicator's centre instead of the painter's origin. The restore
    // afterwards keeps the crosshair upright.
    painter.translate(content.center);
    painter.rotate(content.rotationDegrees);
    painter.translate(-content.center);
    painter.fillRect(content.unrotatedTickRect().marginsAdded(margins), color);
    painter.restore();

    painter.fillRect(QRectF(content.center.x() - 5.5, content.center.y() - 0.5, 11, 1).marginsAdded(margins), color);
    painter.fillRect(QRectF(content.center.x() - 0.5, content.center.y() - 5.5, 1, 11).marginsAdded(margins), color);
}

void drawConnector(QPainter& painter, const ImageEditorSampledBrushOverlayGeometry::Connector& connector)
{
    // Black 3 points wide under white 1 point wide leaves a dark edge of a point on both sides.
    // The dashes line up because dashed() takes their lengths in points, whatever the pen's width.
    painter.setPen(ImageEditorCanvasStrokes::dashed(ImageEditorCanvasStrokes::black(0.72), 3, 5, 4));
    painter.drawLine(connector.start, connector.end);
    painter.setPen(ImageEditorCanvasStrokes::dashed(ImageEditorCanvasStrokes::white(0.9), 1, 5, 4));
    painter.drawLine(connector.start, connector.end);
}

} // namespace

std::optional<ImageEditorCloneStampSourceOverlayContent>
ImageEditorCloneStampSourceOverlay::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    return ImageEditorCloneStampSourceOverlayContent::make(context.viewModel, context.state, context.effectiveTool,
                                                           context.viewSize);
}

void ImageEditorCloneStampSourceOverlay::paintContent(QPainter& painter,
                                                      const ImageEditorCloneStampSourceOverlayContent& content,
                                                      const ImageEditorCanvasOverlayContext& context)
{
    // The preview can exist before its source has pixels; nothing is drawn until then.
    if (!content.preview.sourceCanvas.hasBitmap())
        return;
    // Both clips are set before the transform below, so they stay in view coordinates and do not
    // turn with the image. They intersect, so the brush circle can narrow the area but not widen
    // it.
    painter.setClipRect(content.clipRect, Qt::IntersectClip);
    if (content.brushClipRect) {
        QPainterPath circle;
        circle.addEllipse(*content.brushClipRect);
        painter.setClipPath(circle, Qt::IntersectClip);
    }
    painter.setOpacity(content.preview.opacity);
    painter.setCompositionMode(compositingBlendMode(content.preview.blendMode));
    const QImage& source = content.preview.sourceCanvas.bitmap;
    // The cache key changes when the source's pixels do, so the inversion runs once per source
    // image and not at each redraw.
    if (content.preview.invertsColors && invertedSourceKey_ != source.cacheKey()) {
        invertedSource_ = invertedColors(source);
        invertedSourceKey_ = source.cacheKey();
    }
    const QImage& shown = content.preview.invertsColors ? invertedSource_ : source;
    const QTransform transform = content.transform();
    // An image that is not turned can be limited to the part inside both the clip and the view,
    // which saves work when it is zoomed far beyond the window.
    if (transform.isIdentity()) {
        drawStretchedImageVisiblePart(painter, content.imageRect, shown,
                                      content.clipRect.intersected(QRectF(QPointF(0, 0), context.viewSize)));
        return;
    }
    // Combined with the painter's present transform, not put in its place.
    painter.setTransform(transform, true);
    // A turned image draw is a span a row with an antialiased end each side;
    // in bands, the window's thread draws it without Qt's global pool.
    constexpr int turnedImageSpansPerRow = 3;
    paintInRowBands(painter, content.imageRect, turnedImageSpansPerRow,
                    [&] { painter.drawImage(content.imageRect, shown); });
}

std::optional<ImageEditorSampledBrushSourceIndicatorContent>
ImageEditorSampledBrushSourceIndicator::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    return ImageEditorSampledBrushSourceIndicatorContent::make(context.viewModel, context.state, context.effectiveTool,
                                                               context.viewSize);
}

void ImageEditorSampledBrushSourceIndicator::paintContent(QPainter& painter,
                                                          const ImageEditorSampledBrushSourceIndicatorContent& content,
                                                          const ImageEditorCanvasOverlayContext&)
{
    // A tight dark shadow under the white marks keeps them readable on any
    // image: the same shapes a point wider, in black at 0.85.
    if (content.connector)
        drawConnector(painter, *content.connector);
    // The shadow pass must come first, or it would cover the white marks. Both passes follow the
    // connector, so the marks lie on top of its end.
    drawIndicatorShapes(painter, content, QColor::fromRgbF(0, 0, 0, 0.85f), 0.75);
    drawIndicatorShapes(painter, content, QColor::fromRgbF(1, 1, 1, 0.92f), 0);
}

} // namespace nilt
