/*
 * Draws a line as a widget one pixel thick that stretches along its length and is filled with a
 * single stored colour.
 */
#include "ui/workspace/EditorDivider.h"

#include "workspace/ImageEditorTheme.h"

#include <QPainter>

namespace nilt {

EditorDivider::EditorDivider(Qt::Orientation orientation, QColor color, QWidget* parent)
    : QWidget(parent),
      color_(color)
{
    // The size is fixed across the line and expanding along it, so a layout can lengthen the
    // divider but never thicken it.
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

EditorDivider* EditorDivider::workspaceDivider(Qt::Orientation orientation, QWidget* parent)
{
    // Over the window's backdrop, as the platform's separator tinted grey.
    const QColor backdrop = ImageEditorTheme::qColor(ImageEditorTheme::canvasBackground());
    const QColor tint = ImageEditorTheme::qColor(ImageEditorTheme::border());
    const double alpha = 0.65;
    // Mixed per channel: border 0.4 over backdrop 0.2 gives 0.4 * 0.65 + 0.2 * 0.35 = 0.33. Alpha
    // is left at its default of 1, so nothing behind the divider shows through.
    const QColor mixed = QColor::fromRgbF(float(tint.redF() * alpha + backdrop.redF() * (1 - alpha)),
                                          float(tint.greenF() * alpha + backdrop.greenF() * (1 - alpha)),
                                          float(tint.blueF() * alpha + backdrop.blueF() * (1 - alpha)));
    return new EditorDivider(orientation, mixed, parent);
}

void EditorDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
}

} // namespace nilt
