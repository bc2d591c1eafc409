/*
 * Measures and draws a single line of text with QFontMetricsF, both from the same font so that the
 * two agree.
 */
#include "ui/workspace/ImageEditorAttributedTitle.h"

#include <QFontMetricsF>
#include <QPainter>

namespace nilt {

QSizeF ImageEditorAttributedTitle::size() const
{
    if (text.isEmpty())
        return {0, 0};
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void ImageEditorAttributedTitle::draw(QPainter& painter, const QRectF& rect) const
{
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(font);
    const QString shown = elide == Qt::ElideNone ? text : metrics.elidedText(text, elide, rect.width());
    painter.save();
    painter.setFont(font);
    painter.setPen(foreground);
    // drawText takes the baseline, not the top: with rect.top() 10 and an ascent of 9 the text
    // sits on 19.
    painter.drawText(QPointF(rect.left(), rect.top() + metrics.ascent()), shown);
    painter.restore();
}

} // namespace nilt
