#include "ui/workspace/EditorRoundedFill.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace nilt {

void paintRoundedFill(QWidget& widget, double radius, const QColor& fill)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(widget.rect()), radius, radius);
    painter.fillPath(path, fill);
}

} // namespace nilt
