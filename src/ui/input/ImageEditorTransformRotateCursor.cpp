#include "ui/input/ImageEditorTransformRotateCursor.h"

#include "platform/ClearLayerPainting.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include <cmath>
#include <functional>
#include <numbers>

namespace nilt {
namespace {

// An open circle of three quarters with an arrow head at its clockwise end,
// white over a dark outline so it reads on any canvas.
QPainterPath rotateGlyph()
{
    const QPointF center(17, 17);
    const double radius = 9;
    QPainterPath arc;
    const QRectF circle(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(circle, 120);
    arc.arcTo(circle, 120, -270);
    return arc;
}

QPolygonF arrowHead()
{
    // The arc ends at 210 degrees (counter-clockwise from +x, y up), heading
    // clockwise; the head points along that heading.
    const QPointF center(17, 17);
    const double radius = 9;
    const double end = -150.0 * std::numbers::pi / 180;
    const QPointF tip(center.x() + radius * std::cos(end), center.y() - radius * std::sin(end));
    const QPointF heading(-std::sin(end), -std::cos(end)); // clockwise tangent, y down
    const QPointF normal(-heading.y(), heading.x());
    return QPolygonF{tip + heading * 5, tip + normal * 4.5, tip - normal * 4.5};
}

QCursor makeCursor()
{
    QImage image(34, 34, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPainterPath arc = rotateGlyph();
    QPainterPath head;
    head.addPolygon(arrowHead());
    head.closeSubpath();
    // Each shape through a clear layer: the arc's strokes alone held more
    // spans than Qt draws without its global pool, and the window waited.
    QImage layer;
    const auto draw = [&](const std::function<void(QPainter&)>& shape) {
        drawOverThroughClearLayer(image, layer, QTransform(), shape);
    };
    const QColor dark(0, 0, 0, 220);
    draw([&](QPainter& p) { p.strokePath(arc, QPen(dark, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); });
    draw([&](QPainter& p) { p.fillPath(head, dark); });
    draw([&](QPainter& p) { p.strokePath(head, QPen(dark, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); });
    draw([&](QPainter& p) { p.strokePath(arc, QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); });
    draw([&](QPainter& p) { p.fillPath(head, Qt::white); });
    return QCursor(QPixmap::fromImage(image), 17, 17);
}

} // namespace

const QCursor& transformRotateCursor()
{
    static const QCursor cursor = makeCursor();
    return cursor;
}

} // namespace nilt
