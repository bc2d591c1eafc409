/*
 * Shows one tab title and reports the size it needs. The setters store the title or the selected
 * flag and request layout and repaint; sizeHint() and paintEvent() then work everything out again
 * from those two values, with no cached measurements to keep valid.
 */
#include "ui/panels/ImageEditorLayerPanelTabNativeLabel.h"

#include "ui/panels/ImageEditorLayerPanelTabAppearance.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace nilt {

ImageEditorLayerPanelTabNativeLabel::ImageEditorLayerPanelTabNativeLabel(QWidget* parent) : QWidget(parent) {}

// The panel writes both on every refresh: only a change lays the strip out
// and repaints it. The selected title is measured in its own weight.
void ImageEditorLayerPanelTabNativeLabel::setTitle(const QString& title)
{
    if (title == title_)
        return;
    title_ = title;
    // Both calls are needed: updateGeometry() has the parent layout ask for the new hint, but a
    // label whose geometry stays the same is repainted only through update().
    updateGeometry();
    update();
}

void ImageEditorLayerPanelTabNativeLabel::setSelected(bool selected)
{
    if (selected == isSelected_)
        return;
    isSelected_ = selected;
    updateGeometry();
    update();
}

QSize ImageEditorLayerPanelTabNativeLabel::sizeHint() const
{
    return ImageEditorLayerPanelTabAppearance::intrinsicSize(
        ImageEditorLayerPanelTabAppearance::measuredTitle(title_, isSelected_));
}

void ImageEditorLayerPanelTabNativeLabel::paintEvent(QPaintEvent*)
{
    const ImageEditorLayerPanelTabTitle attributes =
        ImageEditorLayerPanelTabAppearance::attributedTitle(title_, isSelected_);
    const QSizeF measured = ImageEditorLayerPanelTabAppearance::measuredTitle(title_, isSelected_);
    // Uses the label's actual size, which a layout may make larger or smaller than the hint.
    const QPointF origin = ImageEditorLayerPanelTabAppearance::titleOrigin(QSizeF(size()), measured);
    QPainter painter(this);
    painter.setFont(attributes.font);
    painter.setPen(attributes.foreground);
    painter.setClipRect(rect());
    // The origin already centres the text, so it is aligned top left here; centring belongs to
    // titleOrigin() alone.
    painter.drawText(QRectF(origin, measured), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title_);
}

} // namespace nilt
