#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

namespace nilt {

class ImageEditorTypedValueField;

// The inspector's one stepper: a value text and a minus and a plus button.
// It holds no value of its own beyond the one shown; a click (and each
// repeat while a button is held) asks for clamp(value ± step), not snapped
// to a grid, through `stepRequested`, and so does a number typed into the
// value text (clamped into the range). Setting the shown value never emits,
// so a refresh can never write back. Not a spin box: those round to their
// decimals and emit on programmatic sets.
class ImageEditorInspectorValueStepper : public QWidget {
    Q_OBJECT
public:
    // `titleKey` is a format filled with the value; `showsInteger` rounds
    // the value for the title (halves away from zero).
    ImageEditorInspectorValueStepper(QString titleKey, double minimum, double maximum, double step, bool showsInteger,
                                     QWidget* parent = nullptr);

    // A title made another way than filling the key (a label and a value
    // text side by side, a mixed-value note).
    void setTitleFormatter(std::function<QString(double)> formatter);
    void setShownValue(double value);
    [[nodiscard]] double shownValue() const { return value_; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QToolButton* decrementButton() const { return decrement_; }
    [[nodiscard]] QToolButton* incrementButton() const { return increment_; }
    [[nodiscard]] ImageEditorTypedValueField* valueField() const { return label_; }
    void setRange(double minimum, double maximum);
    [[nodiscard]] double minimum() const { return minimum_; }
    [[nodiscard]] double maximum() const { return maximum_; }
    [[nodiscard]] double step() const { return step_; }

    // The value one step up (+1) or down (-1) from `value`, as a click asks
    // for it.
    [[nodiscard]] static double steppedValue(double value, double step, int direction, double minimum, double maximum);

signals:
    void stepRequested(double newValue);

private:
    void stepBy(int direction);
    void request(double value);
    void updateButtons();

    QString titleKey_;
    std::function<QString(double)> titleFormatter_;
    double minimum_;
    double maximum_;
    double step_;
    bool showsInteger_;
    double value_ = 0;
    ImageEditorTypedValueField* label_;
    QToolButton* decrement_;
    QToolButton* increment_;
};

} // namespace nilt
