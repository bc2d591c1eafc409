#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace nilt::layerStylePresetSheets {

// The small builders the layer style preset sheets share, so the manager
// and the import preview look alike.
QString text(const char* key);
QColor secondaryColor();
QLabel* makeLabel(const QString& content, int points, QFont::Weight weight, QWidget* parent, bool secondary = false);
// A button that takes no focus and is never cut: the sheet widens instead.
QPushButton* makeButton(const QString& title, const QString& identifier, QWidget* parent);
QFrame* makeDivider(QWidget* parent, bool vertical = false);
// The bundled symbols lack a few shapes these sheets use; a text glyph in
// the same colour stands in for those.
void setSymbol(QAbstractButton& button, QStringView symbol, const QString& glyph, const QColor& color);
void setSymbol(QLabel& label, QStringView symbol, const QString& glyph, const QColor& color, int points);

inline const QColor favoriteYellow{255, 204, 0, 230};

} // namespace nilt::layerStylePresetSheets
