#pragma once

class QString;
class QToolButton;
class QWidget;

namespace nilt {

// A borderless tool button showing a glyph, that never takes the keyboard
// focus: the panels' small action buttons. `help`, when given, is its tool
// tip and its accessible name.
QToolButton* glyphButton(const QString& glyph, const QString& help, const QString& objectName,
                         QWidget* parent = nullptr);
// The same button checkable: one segment of a row of choices.
QToolButton* glyphSegmentButton(const QString& glyph, const QString& help, const QString& objectName,
                                QWidget* parent = nullptr);

} // namespace nilt
