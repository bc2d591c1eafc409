/*
 * Sizes a spacing guide's label from its text, offsets it from the segment's midpoint and then
 * limits it to the canvas, each axis on its own.
 */
#include "canvas/ImageEditorSpacingGuideLabelLayout.h"

#include <algorithm>

namespace nilt::ImageEditorSpacingGuideLabelLayout {

// One character gives 14, raised to 18; two give 20.
QSizeF size(const QString& text) { return QSizeF(std::max(6.0 * double(text.size()) + 8, 18.0), height); }

QPointF preferredCenter(ImageEditorGuideOrientation orientation, QPointF start, QPointF end)
{
    const QPointF middle((start.x() + end.x()) / 2, (start.y() + end.y()) / 2);
    return orientation == ImageEditorGuideOrientation::vertical ? middle + QPointF(12, 0) : middle - QPointF(0, 10);
}

QPointF center(const QString& text, ImageEditorGuideOrientation orientation, QPointF start, QPointF end,
               const QRectF& canvasRect)
{
    // Puts left before right and top before bottom, which the limits below rely on.
    const QRectF r = canvasRect.normalized();
    const QSizeF s = size(text);
    const QPointF preferred = preferredCenter(orientation, start, end);
    // std::clamp needs its lower limit not above the upper one, which the width test ensures. For
    // a rect from 0 to 100 and a label 20 wide, the centre stays within 10 to 90.
    const double x = r.width() >= s.width()
                         ? std::clamp(preferred.x(), r.left() + s.width() / 2, r.right() - s.width() / 2)
                         : r.center().x();
    const double y = r.height() >= s.height()
                         ? std::clamp(preferred.y(), r.top() + s.height() / 2, r.bottom() - s.height() / 2)
                         : r.center().y();
    return QPointF(x, y);
}

QRectF box(const QString& text, QPointF center)
{
    const QSizeF s = size(text);
    return QRectF(center.x() - s.width() / 2, center.y() - s.height() / 2, s.width(), s.height());
}

} // namespace nilt::ImageEditorSpacingGuideLabelLayout
