/*
 * Paints a short text centred on a rounded plate of a size the caller has chosen, and restores the
 * painter afterwards.
 */
#include "ui/canvas/overlays/ImageEditorCanvasReadoutLabel.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace nilt {
namespace {

const QFont& readoutFont()
{
    // Built on the first call and reused, so repaints do not ask the font database again.
    static const QFont font = [] {
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPixelSize(10);
        f.setWeight(QFont::Medium);
        return f;
    }();
    return font;
}

} // namespace

void drawCanvasReadoutLabel(QPainter& painter, const QString& text, QPointF center, QSizeF size)
{
    const QRectF plate(center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(), size.height());
    QPainterPath rounded;
    rounded.addRoundedRect(plate, 5, 5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(rounded, QColor::fromRgbF(0, 0, 0, 0.78f));
    // The line is centred on the plate's edge, so half of its 0.5 points falls outside the given
    // size.
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.16f), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded);
    painter.setFont(readoutFont());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.94f));
    const QFontMetricsF metrics(readoutFont());
    // Text wider than the plate is cut with an ellipsis at its end instead of running over the
    // edge.
    painter.drawText(plate, Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, plate.width()));
    painter.restore();
}

} // namespace nilt
