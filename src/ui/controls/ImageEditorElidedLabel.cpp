/*
 * Paints its text itself, cut to the contents width, and claims no minimum width, while
 * textWidth() tells a row how much the whole text would need.
 */
#include "ui/controls/ImageEditorElidedLabel.h"

#include <QPainter>

namespace nilt {

ImageEditorElidedLabel::ImageEditorElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setMinimumWidth(0);
    // Ignored makes a layout disregard the hinted width, which QLabel derives from its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ImageEditorElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

int ImageEditorElidedLabel::textWidth() const
{
    // The negative start value forces a first measurement even if the text is empty and so equals
    // the empty cache.
    if (measuredAdvance_ < 0 || measuredText_ != text() || measuredFont_ != font()) {
        measuredText_ = text();
        measuredFont_ = font();
        measuredAdvance_ = fontMetrics().horizontalAdvance(measuredText_);
    }
    const QMargins margins = contentsMargins();
    // An advance of 80 with margins of 2 on each side gives 85.
    return measuredAdvance_ + margins.left() + margins.right() + 1;
}

void ImageEditorElidedLabel::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    setProperty("shownText", shown);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, int(alignment() & Qt::AlignVertical_Mask) | Qt::AlignLeading | Qt::TextSingleLine, shown);
}

} // namespace nilt
