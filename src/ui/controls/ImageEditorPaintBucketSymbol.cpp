/*
 * Draws the paint bucket icon from vector paths in a 15 by 15 box. The static draw serves both
 * this widget's paintEvent and callers that scale the box, such as the hint card; colour and
 * origin come from the caller.
 */
#include "ui/controls/ImageEditorPaintBucketSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace nilt {

ImageEditorPaintBucketSymbol::ImageEditorPaintBucketSymbol(QWidget* parent) : QWidget(parent)
{
    setFixedSize(15, 15);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
}

void ImageEditorPaintBucketSymbol::draw(QPainter& painter, const QColor& color)
{
    // Saved and restored, so the caller gets its pen, brush and render hints back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath bucket;
    bucket.moveTo(2.5, 6);
    bucket.lineTo(8.5, 1.5);
    bucket.lineTo(13, 7.5);
    bucket.lineTo(7, 12);
    bucket.closeSubpath();
    bucket.moveTo(4.5, 10.5);
    bucket.lineTo(10.5, 6);
    painter.drawPath(bucket);

    QPainterPath drop;
    drop.moveTo(12, 11.5);
    drop.cubicTo(10.8, 12.8, 11.2, 14, 12, 14);
    drop.cubicTo(12.8, 14, 13.2, 12.8, 12, 11.5);
    // The drop is filled without a pen: the 1.5 wide stroke would fatten so small a shape.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(drop);
    painter.restore();
}

void ImageEditorPaintBucketSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate((width() - 15) / 2.0, (height() - 15) / 2.0);
    draw(painter, palette().color(QPalette::WindowText));
}

} // namespace nilt
