#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace nilt {

class ImageEditorColorWellControl;
class ImageEditorInspectorValueStepper;
class ImageEditorViewModel;

// The colour stops of the gradient fill controls, edited in place: a track
// whose handles select and drag stops (a double click adds one), add and
// remove buttons, the selected stop's colour well and its opacity, location
// and midpoint steppers. Every edit goes through the fill stop operations,
// which keep the list resolved; no document changes until a fill layer is
// made or updated from the controls.
class ImageEditorGradientFillStopsEditor : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorGradientFillStopsEditor(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    // Reads the stops again and keeps the selected index within them.
    void refresh();
    [[nodiscard]] int selectedIndex() const { return selected_; }
    // Shown again, the editor starts at the first stop.
    void resetSelection();

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class ImageEditorGradientFillStopTrack;
    void select(int index);

    ImageEditorViewModel& viewModel_;
    int selected_ = 0;
    QWidget* track_;
    QLabel* count_;
    QLabel* stopLabel_;
    QToolButton* add_;
    QToolButton* remove_;
    ImageEditorColorWellControl* well_;
    ImageEditorInspectorValueStepper* opacity_;
    ImageEditorInspectorValueStepper* location_;
    ImageEditorInspectorValueStepper* midpoint_;
};

} // namespace nilt
