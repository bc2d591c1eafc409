#include "ui/panels/ImageEditorLayerPanelTabNativeLabel.h"

#include "ui/panels/ImageEditorLayerPanelTabAppearance.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace nilt {

ImageEditorLayerPanelTabNativeLabel::ImageEditorLayerPanelTabNativeLabel(QWidget* parent)
    : QWidget(parent)
{
}

void ImageEditorLayerPanelTabNativeLabel::setTitle(const QString& title)
{
    title_ = title;
    updateGeometry();
    update();
}

void ImageEditorLayerPanelTabNativeLabel::setSelected(bool selected)
{
    isSelected_ = selected;
    update();
}

QSize ImageEditorLayerPanelTabNativeLabel::sizeHint() const
{
    const ImageEditorLayerPanelTabTitle attributes =
        ImageEditorLayerPanelTabAppearance::attributedTitle(title_, isSelected_);
    const QFontMetricsF metrics(attributes.font);
    return QSize(int(std::ceil(metrics.horizontalAdvance(title_))), int(std::ceil(metrics.height())));
}

void ImageEditorLayerPanelTabNativeLabel::paintEvent(QPaintEvent*)
{
    const ImageEditorLayerPanelTabTitle attributes =
        ImageEditorLayerPanelTabAppearance::attributedTitle(title_, isSelected_);
    QPainter painter(this);
    painter.setFont(attributes.font);
    painter.setPen(attributes.foreground);
    painter.setClipRect(rect());
    painter.drawText(rect(), int(attributes.alignment) | Qt::TextSingleLine, title_);
}

} // namespace nilt
