#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace nilt {

// The parts the slices and hotspots panels share: the rounded row, its
// clickable header, and the labelled frame fields.
namespace ImageEditorDeliveryPanelRows {

// A row of the two panels: rounded, the dark row colour or the accent when
// selected, with a cyan outline. Its layout is a vertical stack.
QWidget* makeRow(const QString& objectName, bool selected, QVBoxLayout** layout);

// The header: the target or dashed-rectangle symbol, the title and the
// delete button. A click anywhere on it but the button selects.
QWidget* makeHeader(const QString& objectName, bool selected, const QString& title, const QString& deleteHelp,
                    std::function<void()> onSelect, std::function<void()> onDelete);

QToolButton* makeSymbolButton(QStringView symbol, const QString& help, const QString& objectName);

// A text field that reports each typed text and Return.
QLineEdit* makeField(const QString& text, const QString& placeholder, const QString& objectName, int fontSize,
                     std::function<void(const QString&)> onEdited, std::function<void()> onReturn);

// The four frame columns x, y, width, height.
struct FrameTexts {
    QString x, y, width, height;
};
QWidget* makeFrameFields(const QString& objectNamePrefix, const FrameTexts& texts, const char* const labelKeys[4],
                         std::function<void(int column, const QString&)> onEdited, std::function<void()> onReturn);

QLabel* makeMessage(const QString& text, int fontSize, const QString& objectName);
// Gives each wrapping message directly in `body` the height its lines need
// at the body's width: the dock sizes its sections by their plain size
// hints, which assume one line.
void fitWrappedMessages(QWidget* body);

QWidget* makeSaveButton(const QString& title, const QString& objectName, std::function<void()> onSave);

} // namespace ImageEditorDeliveryPanelRows

} // namespace nilt
