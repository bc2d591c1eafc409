/*
 * Turns whole slider positions into real values and back, leaving the arithmetic to
 * ImageEditorOptionsBarLayout. Range, valueAtPosition and positionOfValue all go through spec with
 * the same three numbers, so they agree on the step grid. A change of position leaves as
 * valueMoved, while setShownValue moves the knob silently.
 */
#include "ui/inspector/ImageEditorInspectorStepSlider.h"

#include "workspace/options/ImageEditorOptionsBarLayout.h"

#include <QSignalBlocker>

namespace nilt {
namespace {

ImageEditorOptionsBarLayout::SliderSpec spec(double minimum, double maximum, double step)
{
    ImageEditorOptionsBarLayout::SliderSpec spec;
    spec.minimum = minimum;
    spec.maximum = maximum;
    spec.step = step;
    return spec;
}

} // namespace

ImageEditorInspectorStepSlider::ImageEditorInspectorStepSlider(double minimum, double maximum, double step,
                                                               QWidget* parent)
    : QSlider(Qt::Horizontal, parent),
      minimum_(minimum),
      maximum_(maximum),
      step_(step)
{
    setFocusPolicy(Qt::NoFocus);
    // Positions start at 0, so a negative or fractional minimum never reaches QSlider, which holds
    // integers only.
    setRange(0, ImageEditorOptionsBarLayout::sliderStepCount(spec(minimum, maximum, step)));
    setSingleStep(1);
    setPageStep(1);
    // valueChanged also fires for a setValue made in code, which is why setShownValue has to block
    // signals.
    connect(this, &QSlider::valueChanged, this, [this](int position) { emit valueMoved(valueAtPosition(position)); });
}

void ImageEditorInspectorStepSlider::setShownValue(double value)
{
    // Blocked, so the nearest step is only shown, never stored.
    const QSignalBlocker blocker(this);
    setValue(positionOfValue(value));
}

double ImageEditorInspectorStepSlider::valueAtPosition(int position) const
{
    return ImageEditorOptionsBarLayout::sliderValue(position, spec(minimum_, maximum_, step_));
}

int ImageEditorInspectorStepSlider::positionOfValue(double value) const
{
    return ImageEditorOptionsBarLayout::sliderPosition(value, spec(minimum_, maximum_, step_));
}

} // namespace nilt
