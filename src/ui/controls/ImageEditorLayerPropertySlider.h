#pragma once

#include "editor/layers/ImageEditorLayerPropertyTransactionState.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace nilt {

class ImageEditorViewModel;

// What a slider gesture hands its control: the live value and the end.
struct ImageEditorLayerPropertyGestureCallbacks {
    std::function<void(double)> update;
    std::function<void()> finish;
};

// A horizontal slider over doubles (QSlider only knows integers) whose
// every mouse drag and every arrow key is one gesture: the gesture begins
// before the knob moves, so a slider with nothing to edit never moves, and
// ends after the release. While it tracks, values from outside do not move
// the knob.
class ImageEditorLayerPropertyNativeSlider : public QWidget {
    Q_OBJECT
public:
    using BeginGesture = std::function<std::optional<ImageEditorLayerPropertyGestureCallbacks>()>;

    explicit ImageEditorLayerPropertyNativeSlider(QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    [[nodiscard]] double minimum() const { return minimum_; }
    [[nodiscard]] double maximum() const { return maximum_; }
    void setStep(double step) { step_ = step; }
    [[nodiscard]] double step() const { return step_; }
    void setBeginGesture(BeginGesture beginGesture) { beginGesture_ = std::move(beginGesture); }
    // The shown value; ignored while a drag is tracked.
    void setValue(double value);
    [[nodiscard]] double value() const { return value_; }
    [[nodiscard]] bool isTracking() const { return trackingCallbacks_.has_value(); }

    // Snaps the shown value to the step grid and hands it to the running
    // gesture, or makes it a gesture of its own when none runs.
    void applyNativeValue();

    // The value on the step grid anchored at the minimum (half away from
    // zero), then kept within the range; nothing for a step that is not a
    // finite number above 0 or a value that is not finite.
    [[nodiscard]] static std::optional<double> snappedValue(double value, double minimum, double maximum, double step);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] double valueAt(double x) const;
    [[nodiscard]] double knobX() const;
    void endTracking();

    double minimum_ = 0;
    double maximum_ = 1;
    double step_ = 1;
    double value_ = 0;
    BeginGesture beginGesture_;
    std::optional<ImageEditorLayerPropertyGestureCallbacks> trackingCallbacks_;
};

// A labelled row binding one slider-editable layer property of the view
// model: label, minimum text, the slider, maximum text.
class ImageEditorLayerPropertySlider : public QWidget {
    Q_OBJECT
public:
    // The property's range and step are its own: every panel that shows
    // one property's slider shows the same one.
    ImageEditorLayerPropertySlider(ImageEditorViewModel& viewModel, ImageEditorLayerGestureProperty property,
                                   const QString& label, const QString& minimumText, const QString& maximumText,
                                   QWidget* parent = nullptr);

    // The property's current value, and whether it may be edited.
    void refresh(double value, bool enabled);
    // The same, read from the selected layers.
    void refresh(const ImageEditorViewModel& viewModel);
    [[nodiscard]] ImageEditorLayerPropertyNativeSlider* slider() const { return slider_; }
    [[nodiscard]] ImageEditorLayerGestureProperty property() const { return property_; }

private:
    QPointer<ImageEditorViewModel> viewModel_;
    ImageEditorLayerGestureProperty property_;
    ImageEditorLayerPropertyNativeSlider* slider_;
};

// The accessibility title key of each property's slider.
[[nodiscard]] QString layerPropertySliderTitleKey(ImageEditorLayerGestureProperty property);

} // namespace nilt
