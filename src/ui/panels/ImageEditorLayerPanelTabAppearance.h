#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

namespace nilt {

// The text attributes a layers-panel tab title is drawn with: the colour
// alone tells the selected tab from the others.
struct ImageEditorLayerPanelTabTitle {
    QString text;
    QColor foreground;
    QFont font;
    Qt::Alignment alignment = Qt::AlignCenter;
    Qt::TextElideMode elideMode = Qt::ElideNone; // clipped, never an ellipsis
};

namespace ImageEditorLayerPanelTabAppearance {

[[nodiscard]] const QColor& selectedTitleColor();
[[nodiscard]] const QColor& titleColor();
// A new value on every call.
[[nodiscard]] ImageEditorLayerPanelTabTitle attributedTitle(const QString& title, bool isSelected);

} // namespace ImageEditorLayerPanelTabAppearance

} // namespace nilt
