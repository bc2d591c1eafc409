#include "ui/workspace/EditorRoundedFill.h"

#include "platform/PainterRowBands.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QWidget>

namespace nilt {
namespace {

QPainterPath rectPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

} // namespace

void paintRoundedFill(QWidget& widget, double radius, const QColor& fill)
{
    QPainter painter(&widget);
    paintRoundedRect(painter, QRectF(widget.rect()), radius, fill);
}

void paintRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& stroke)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    const bool stroked = stroke.alpha() > 0;
    QPainterPath outline;
    if (stroked) {
        QPainterPathStroker stroker;
        stroker.setWidth(1);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        outline = stroker.createStroke(shape);
    }
    paintRoundedInRowBands(painter, rect.adjusted(-1, -1, 1, 1), radius, 3, [&](const RoundedRowBand& band) {
        if (band.throughCorners) {
            painter.fillPath(shape, fill);
            if (stroked)
                painter.fillPath(outline, stroke);
            return;
        }
        // Between the corners the shape is the rectangle's middle and the
        // outline two hairlines down its sides: the same pixels, made from
        // the band's rows alone. Past the band's rows, the clip cuts them.
        const double top = band.rows.top() - 1;
        const double height = band.rows.height() + 2;
        painter.fillPath(rectPath(QRectF(rect.left(), top, rect.width(), height)), fill);
        if (!stroked)
            return;
        painter.fillPath(rectPath(QRectF(rect.left() - 0.5, top, 1, height)), stroke);
        painter.fillPath(rectPath(QRectF(rect.right() - 0.5, top, 1, height)), stroke);
    });
    painter.restore();
}

} // namespace nilt
