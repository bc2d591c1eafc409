#pragma once

#include <QLineEdit>

#include <functional>

class QColor;

namespace nilt {

// A value's text that can be typed into. It reads as a plain label until it
// is clicked or tabbed to; it then holds the bare number, selected, to type
// over. Return applies, as does leaving the field; Escape puts the shown
// value back. A typed number is clamped into the range; text that is no
// number applies nothing. A value shown while the user types leaves the
// draft alone. A shown text wider than the field loses its middle, never its
// end, so a long name still ends in its value; the whole text is the tooltip.
class ImageEditorTypedValueField : public QLineEdit {
public:
    explicit ImageEditorTypedValueField(QWidget* parent = nullptr);

    // What the field adds around its text: a width chosen for a label's
    // text takes this more as a field.
    static constexpr int textPadding = 4;

    void setRange(double minimum, double maximum);
    // The digits after the point the number is edited with.
    void setDecimals(int decimals) { decimals_ = decimals; }
    // How the value is typed: a 0...1 fraction shown as a percentage is
    // typed as 0...100 with a scale of 100.
    void setScale(double scale) { scale_ = scale > 0 ? scale : 1; }
    void setTextColor(const QColor& color);
    // What the field reads while not edited, and the value it edits.
    void setShown(const QString& text, double value);
    [[nodiscard]] const QString& shownText() const { return shownText_; }
    [[nodiscard]] double shownValue() const { return value_; }
    [[nodiscard]] bool isEditing() const { return isEditing_; }

    // Runs with the clamped value the user applied.
    std::function<void(double)> onValueTyped;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void beginEditing();
    void finishEditing(bool applies);
    void showShownText();

    QString shownText_;
    double value_ = 0;
    double minimum_ = -1e12;
    double maximum_ = 1e12;
    int decimals_ = 2;
    double scale_ = 1;
    bool isEditing_ = false;
};

} // namespace nilt
