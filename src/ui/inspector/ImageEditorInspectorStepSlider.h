#pragma once

#include <QSlider>

namespace nilt {

// A real-valued slider of the inspector: a QSlider over whole steps, where
// position i stands for minimum + i × step. Showing a stored value puts the
// knob on the nearest step but never writes that step back; only a move by
// the user emits `valueMoved`, with the value of the step it landed on.
class ImageEditorInspectorStepSlider : public QSlider {
    Q_OBJECT
public:
    ImageEditorInspectorStepSlider(double minimum, double maximum, double step, QWidget* parent = nullptr);

    void setShownValue(double value);
    [[nodiscard]] double valueAtPosition(int position) const;
    [[nodiscard]] int positionOfValue(double value) const;
    [[nodiscard]] double minimumValue() const { return minimum_; }
    [[nodiscard]] double maximumValue() const { return maximum_; }
    [[nodiscard]] double step() const { return step_; }

signals:
    void valueMoved(double value);

private:
    double minimum_;
    double maximum_;
    double step_;
};

} // namespace nilt
