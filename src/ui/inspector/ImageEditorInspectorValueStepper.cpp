/*
 * Turns clicks on two repeating buttons, and numbers typed into the value field, into requests for
 * a new value. Both routes meet in `request`, which drops an unchanged value, shows a new one and
 * then emits it. The owner answers through `setShownValue`, which redraws the title and re-enables
 * or disables the buttons without emitting. Title, buttons and the next step all work from
 * `value_`.
 */
#include "ui/inspector/ImageEditorInspectorValueStepper.h"

#include "ui/controls/ImageEditorTypedValueField.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"
#include "workspace/options/ImageEditorOptionsBarLayout.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace nilt {
namespace {

// A held button repeats at the platform's usual pace; each repeat is one
// step and one edit.
constexpr int repeatDelayMs = 400;
constexpr int repeatIntervalMs = 80;

QToolButton* makeStepButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    // Without focus of its own, a clicked button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(repeatDelayMs);
    button->setAutoRepeatInterval(repeatIntervalMs);
    button->setFixedSize(20, 18);
    return button;
}

} // namespace

ImageEditorInspectorValueStepper::ImageEditorInspectorValueStepper(QString titleKey, double minimum, double maximum,
                                                                   double step, bool showsInteger, QWidget* parent)
    : QWidget(parent),
      titleKey_(std::move(titleKey)),
      minimum_(minimum),
      maximum_(maximum),
      step_(step),
      showsInteger_(showsInteger),
      label_(new ImageEditorTypedValueField(this)),
      decrement_(makeStepButton(QStringLiteral("\u2212"), this)),
      increment_(makeStepButton(QStringLiteral("+"), this))
{
    setFocusPolicy(Qt::NoFocus);
    label_->setDecimals(showsInteger ? 0 : 2);
    label_->setRange(minimum, maximum);
    label_->onValueTyped = [this](double typed) { request(typed); };
    label_->setFont(inspectorValueFont());
    label_->setPalette(inspectorPrimaryTextPalette(label_->palette()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(label_, 1);
    row->addWidget(decrement_);
    row->addWidget(increment_);
    connect(decrement_, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(increment_, &QToolButton::clicked, this, [this] { stepBy(1); });
    // Comes last because it needs the field and both buttons; zero is shown even where the range
    // excludes it.
    setShownValue(0);
}

double ImageEditorInspectorValueStepper::steppedValue(double value, double step, int direction, double minimum,
                                                      double maximum)
{
    // NaN or infinity would survive the addition, so stepping starts from the minimum instead:
    // with range 0 to 100 and step 10, NaN steps up to 10, while 95 steps up to 100.
    return ImageEditorOptionsBarLayout::steppedValue(std::isfinite(value) ? value : minimum, step, direction, minimum,
                                                     maximum);
}

void ImageEditorInspectorValueStepper::setShownValue(double value)
{
    // Stored first, since `titleText` and `updateButtons` both read it.
    value_ = value;
    label_->setShown(titleText(), value);
    updateButtons();
}

void ImageEditorInspectorValueStepper::setRange(double minimum, double maximum)
{
    // The shown value is not clamped: 50 under a new range of 0 to 20 stays 50, and a minus click
    // then asks for 20.
    minimum_ = minimum;
    maximum_ = maximum;
    label_->setRange(minimum, maximum);
    updateButtons();
}

void ImageEditorInspectorValueStepper::setTitleFormatter(std::function<QString(double)> formatter)
{
    titleFormatter_ = std::move(formatter);
    label_->setShown(titleText(), value_);
}

QString ImageEditorInspectorValueStepper::titleText() const
{
    if (titleFormatter_)
        return titleFormatter_(value_);
    return ImageEditorInspectorNumbers::stepperTitle(titleKey_, value_, showsInteger_);
}

void ImageEditorInspectorValueStepper::stepBy(int direction)
{
    request(steppedValue(value_, step_, direction, minimum_, maximum_));
}

void ImageEditorInspectorValueStepper::request(double next)
{
    // Stops a step already clamped at a limit from becoming an edit.
    if (next == value_)
        return;
    // Shown at once, so a repeat before the next refresh steps on from it;
    // the refresh shows what the edit really stored.
    setShownValue(next);
    // Emitted last, so a value a slot shows in response is not overwritten here.
    emit stepRequested(next);
}

void ImageEditorInspectorValueStepper::updateButtons()
{
    // A value outside the range (set elsewhere) can still be stepped back in.
    const bool finite = std::isfinite(value_);
    // Comparisons with NaN are false, so without the `finite` test both buttons would be disabled.
    decrement_->setEnabled(!finite || value_ > minimum_);
    increment_->setEnabled(!finite || value_ < maximum_);
}

} // namespace nilt
