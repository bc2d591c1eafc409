#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSize>
#include <QSizeF>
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

// The label's natural size from the measured title: whole points, never
// lower than the minimum label height, so an empty title still has a row.
inline constexpr int minimumLabelHeight = 16;
[[nodiscard]] QSize intrinsicSize(QSizeF measuredTitle);
// Where the title starts in the label's bounds: centred, but never left of
// or above the origin, so a title wider than the label is clipped on the
// right only.
[[nodiscard]] QPointF titleOrigin(QSizeF bounds, QSizeF measuredTitle);
// The measured size of a title as the label draws it.
[[nodiscard]] QSizeF measuredTitle(const QString& title, bool isSelected);

} // namespace ImageEditorLayerPanelTabAppearance

} // namespace nilt
