/*
 * Decides how a layers-panel tab title looks, how large it is and where it starts. measuredTitle()
 * takes its font from attributedTitle(), so measuring and drawing agree, and its result is what
 * intrinsicSize() and titleOrigin() expect.
 */
#include "ui/panels/ImageEditorLayerPanelTabAppearance.h"

#include <QApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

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

// Rounds up so no fraction of a glyph is lost: 40.2 by 13.1 becomes 41 by 16.
QSize intrinsicSize(QSizeF measuredTitle)
{
    return QSize(int(std::ceil(measuredTitle.width())),
                 std::max(int(std::ceil(measuredTitle.height())), minimumLabelHeight));
}

// In bounds 100 wide, a title of 40 starts at 30; one of 120 would start at -10 and is held at 0.
QPointF titleOrigin(QSizeF bounds, QSizeF measuredTitle)
{
    return QPointF(std::max(0.0, (bounds.width() - measuredTitle.width()) * 0.5),
                   std::max(0.0, (bounds.height() - measuredTitle.height()) * 0.5));
}

// The height is the font's line height, whatever the text; an empty title is zero wide.
QSizeF measuredTitle(const QString& title, bool isSelected)
{
    const QFontMetricsF metrics(attributedTitle(title, isSelected).font);
    return QSizeF(metrics.horizontalAdvance(title), metrics.height());
}

} // namespace nilt::ImageEditorLayerPanelTabAppearance
