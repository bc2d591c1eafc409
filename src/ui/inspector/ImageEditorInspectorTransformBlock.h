#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QToolButton;

namespace nilt {

class ImageEditorInspectorValueStepper;
class ImageEditorView;

// The selected layers' X, Y, width and height as steppers, with the lock
// that keeps the width-to-height ratio. Each click is one transform edit
// and one undo step.
class ImageEditorInspectorTransformBlock : public QWidget {
    Q_OBJECT
public:
    enum Field { x, y, width, height };

    explicit ImageEditorInspectorTransformBlock(ImageEditorView& view, QWidget* parent = nullptr);

    // Shown while the selection has transform bounds.
    void refreshFromViewModel();
    [[nodiscard]] ImageEditorInspectorValueStepper* stepper(Field field) const { return steppers_[field]; }

private:
    void apply(Field field, double value);

    ImageEditorView& view_;
    QToolButton* aspectLock_;
    std::array<ImageEditorInspectorValueStepper*, 4> steppers_{};
    QLabel* info_;
};

} // namespace nilt
