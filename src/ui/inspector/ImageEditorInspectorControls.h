#pragma once

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>

class QCheckBox;
class QVBoxLayout;
class QWidget;

namespace nilt {

class EditorButtonSurface;

// The shared forms of the inspector's sections: titles, dividers, captions,
// text buttons and check boxes. Every text is set as plain text: layer
// names and filter titles come from documents.

// Values and value labels: the fixed font, whose figures all have one
// width, so a number changing does not shift its row.
[[nodiscard]] QFont inspectorValueFont();
[[nodiscard]] QPalette inspectorPrimaryTextPalette(QPalette palette);
[[nodiscard]] QPalette inspectorSecondaryTextPalette(QPalette palette);

// Bold 11 point, secondary text colour.
[[nodiscard]] QLabel* makeInspectorSectionTitle(const QString& key, QWidget* parent);
// The column of a section's rows: no margins, `spacing` between rows.
QVBoxLayout* makeInspectorColumn(QWidget* widget, int spacing);
// A line in the separator grey at 0.65.
[[nodiscard]] QWidget* makeInspectorSectionDivider(QWidget* parent);
// Medium 10 point, secondary text colour.
[[nodiscard]] QLabel* makeInspectorCaption(QWidget* parent);
// A caption titled by the key's text and its control side by side; the
// caption keeps its whole text. The control either takes the rest of the row
// or keeps its own width at the right edge.
enum class InspectorRowControlWidth { fill, natural };
[[nodiscard]] QWidget* makeInspectorLabelledRow(const QString& key, QWidget* control, QWidget* parent,
                                                InspectorRowControlWidth width);
// A text button titled by the key's text.
[[nodiscard]] EditorButtonSurface* makeInspectorTextButton(const QString& key, const QString& identifier,
                                                           QWidget* parent);
// A check box titled by the key's text; it never takes focus.
[[nodiscard]] QCheckBox* makeInspectorCheckBox(const QString& key, const QString& identifier, QWidget* parent);

// A one-line plain-text label that elides its text to its width (again on
// each resize); the whole text stays in its tool tip, escaped, since tool
// tips detect rich text on their own.
class ImageEditorInspectorElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ImageEditorInspectorElidedLabel(QWidget* parent = nullptr);
    void setFullText(const QString& text);
    // Where the text gives way: the end unless set (ids keep both ends).
    void setElideMode(Qt::TextElideMode mode);
    [[nodiscard]] const QString& fullText() const { return fullText_; }
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString fullText_;
    Qt::TextElideMode elideMode_ = Qt::ElideRight;
};

} // namespace nilt
