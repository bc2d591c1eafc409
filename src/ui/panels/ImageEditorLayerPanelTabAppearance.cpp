#include "ui/panels/ImageEditorLayerPanelTabAppearance.h"

#include <QApplication>

namespace nilt::ImageEditorLayerPanelTabAppearance {

// Function-local statics: made once, on first use, safely from any thread.
const QColor& selectedTitleColor()
{
    static const QColor color(Qt::white);
    return color;
}

const QColor& titleColor()
{
    static const QColor color = QColor::fromRgbF(0.88f, 0.88f, 0.88f, 1.0f);
    return color;
}

ImageEditorLayerPanelTabTitle attributedTitle(const QString& title, bool isSelected)
{
    QFont font = QApplication::font();
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    return {.text = title,
            .foreground = isSelected ? selectedTitleColor() : titleColor(),
            .font = font,
            .alignment = Qt::AlignCenter,
            .elideMode = Qt::ElideNone};
}

} // namespace nilt::ImageEditorLayerPanelTabAppearance
