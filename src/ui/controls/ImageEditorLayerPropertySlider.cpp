/*
 * Draws and drives a horizontal slider over doubles and wires it to one property of the selected
 * layers. A press asks the begin callback for a gesture, moves snap the pointer position to a step
 * and pass it to that gesture, and the release applies the last position before finishing it.
 * Arrow keys take the same path through applyNativeValue, but begin, update and finish in one go.
 * The labelled row supplies the range, the step and the callbacks that forward to the view model,
 * and its refresh brings the model's value back to the knob.
 */
#include "ui/controls/ImageEditorLayerPropertySlider.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "platform/L10n.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The knob's radius; the track runs between the knob centres at both ends.
constexpr double knobRadius = 6;

} // namespace

ImageEditorLayerPropertyNativeSlider::ImageEditorLayerPropertyNativeSlider(QWidget* parent) : QWidget(parent)
{
    // Clicking and tabbing both give the slider focus, which it needs before arrow keys reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(40);
    setFixedHeight(20);
}

// A maximum below the minimum collapses the range to the minimum, so the clamp gets ordered
// bounds: (5, 2) becomes 5 to 5. The shown value is pulled into the new range without telling any
// gesture.
void ImageEditorLayerPropertyNativeSlider::setRange(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    value_ = std::clamp(value_, minimum_, maximum_);
    update();
}

// The value is clamped but not snapped, so one that lies between two steps is shown where it is.
// No callback runs from here, which keeps a refresh from being written back as an edit.
void ImageEditorLayerPropertyNativeSlider::setValue(double value)
{
    if (isTracking() || !std::isfinite(value))
        return;
    value_ = std::clamp(value, minimum_, maximum_);
    update();
}

std::optional<double> ImageEditorLayerPropertyNativeSlider::snappedValue(double value, double minimum, double maximum,
                                                                         double step)
{
    if (!std::isfinite(value) || !std::isfinite(step) || !(step > 0))
        return std::nullopt;
    // With minimum 0 and step 0.05, a value of 0.52 lies 10.4 steps up, rounds to 10 and gives
    // 0.5. The final clamp matters when the range is not a whole number of steps: on 0 to 1 with
    // step 0.6, a value of 1 rounds to 2 steps, or 1.2, and is brought back to 1.
    const double n = std::round((value - minimum) / step);
    return std::min(std::max(minimum + n * step, minimum), maximum);
}

void ImageEditorLayerPropertyNativeSlider::applyNativeValue()
{
    if (!isEnabled())
        return;
    const std::optional<double> snapped = snappedValue(value_, minimum_, maximum_, step_);
    if (!snapped)
        return;
    // The snapped value is stored before any callback runs, so code called from there that reads
    // value() already sees the new one.
    value_ = *snapped;
    update();
    // During a drag the value goes to the gesture opened by the press, so the whole drag stays a
    // single gesture however many moves it has.
    if (trackingCallbacks_) {
        trackingCallbacks_->update(*snapped);
        return;
    }
    // A change outside a drag (keyboard, accessibility) is a gesture of its
    // own.
    if (!beginGesture_)
        return;
    if (std::optional<ImageEditorLayerPropertyGestureCallbacks> callbacks = beginGesture_()) {
        callbacks->update(*snapped);
        callbacks->finish();
    }
}

QSize ImageEditorLayerPropertyNativeSlider::sizeHint() const { return {120, 20}; }

// Maps a widget x to an unsnapped value. For a width of 112 the knob centre travels 100 pixels,
// from 6 to 106, so x = 56 is halfway and gives 40 on a range of 0 to 80. The clamp holds a
// pointer dragged past either end at that end's value.
double ImageEditorLayerPropertyNativeSlider::valueAt(double x) const
{
    const double span = width() - 2 * knobRadius;
    // A widget no wider than the knob has no travel; leaving here avoids dividing by zero or by a
    // negative span.
    if (!(span > 0))
        return minimum_;
    const double fraction = std::clamp((x - knobRadius) / span, 0.0, 1.0);
    return minimum_ + fraction * (maximum_ - minimum_);
}

// The inverse of valueAt: with a width of 112 and a range of 0 to 80, the value 40 lands at x =
// 56. The two must keep the same knobRadius inset, or the knob would jump away from the pointer.
// An empty range puts the knob at the left end.
double ImageEditorLayerPropertyNativeSlider::knobX() const
{
    const double range = maximum_ - minimum_;
    const double fraction = range > 0 ? (value_ - minimum_) / range : 0;
    return knobRadius + std::clamp(fraction, 0.0, 1.0) * (width() - 2 * knobRadius);
}

void ImageEditorLayerPropertyNativeSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const double y = height() / 2.0;
    const double knob = knobX();
    const QColor track = colors.color(QPalette::Disabled, QPalette::WindowText);
    // A disabled slider uses the track colour for the filled part and the knob too, so no
    // highlight suggests that it can be moved.
    const QColor fill = isEnabled() ? colors.color(QPalette::Highlight) : track;
    painter.setPen(QPen(track, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(knobRadius, y), QPointF(width() - knobRadius, y));
    painter.setPen(QPen(fill, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(knobRadius, y), QPointF(knob, y));
    painter.setPen(QPen(colors.color(QPalette::Mid), 1));
    // A light knob reads on the dark panels.
    painter.setBrush(isEnabled() ? colors.color(QPalette::WindowText) : track);
    // The radius is half a pixel short because the 1-pixel outline is centred on the edge: 5.5
    // plus 0.5 gives the full 6.
    painter.drawEllipse(QPointF(knob, y), knobRadius - 0.5, knobRadius - 0.5);
    if (hasFocus()) {
        painter.setPen(QPen(colors.color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(knob, y), knobRadius + 1, knobRadius + 1);
    }
}

void ImageEditorLayerPropertyNativeSlider::mousePressEvent(QMouseEvent* event)
{
    // A press during a running drag is refused, since a second gesture would replace the callbacks
    // of the first before its finish had run.
    if (event->button() != Qt::LeftButton || !isEnabled() || !beginGesture_ || isTracking()) {
        event->ignore();
        return;
    }
    // No gesture, no tracking: the knob stays where the document has it.
    std::optional<ImageEditorLayerPropertyGestureCallbacks> callbacks = beginGesture_();
    if (!callbacks) {
        event->ignore();
        return;
    }
    // The callbacks are stored before the value is applied. Otherwise applyNativeValue would see
    // no tracking and open another gesture for the same press. The press itself already moves the
    // knob to the pointer and reports that value.
    trackingCallbacks_ = std::move(callbacks);
    value_ = valueAt(event->position().x());
    applyNativeValue();
    event->accept();
}

void ImageEditorLayerPropertyNativeSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!isTracking()) {
        event->ignore();
        return;
    }
    value_ = valueAt(event->position().x());
    applyNativeValue();
    event->accept();
}

void ImageEditorLayerPropertyNativeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isTracking() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The release position is applied while the gesture is still open, so it belongs to the drag;
    // endTracking must come after it.
    value_ = valueAt(event->position().x());
    applyNativeValue();
    endTracking();
    event->accept();
}

void ImageEditorLayerPropertyNativeSlider::endTracking()
{
    // The member is emptied before finish runs, so isTracking() is already false inside it and a
    // refresh triggered from there can move the knob. Without a running gesture nothing happens.
    if (std::optional<ImageEditorLayerPropertyGestureCallbacks> callbacks = std::exchange(trackingCallbacks_, {}))
        callbacks->finish();
}

void ImageEditorLayerPropertyNativeSlider::keyPressEvent(QKeyEvent* event)
{
    int direction = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        direction = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        direction = 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrow keys are accepted even when a drag is running, so they do not travel on to the parent,
    // but they change nothing then.
    event->accept();
    if (!isEnabled() || isTracking())
        return;
    // One step is added first and the sum is snapped afterwards, so a value between steps returns
    // to the grid: 0.52 with step 0.05 goes up to 0.57 and snaps to 0.55.
    value_ = std::clamp(value_ + direction * step_, minimum_, maximum_);
    applyNativeValue();
}

// Returns the key itself, not the translated text; the row's constructor looks it up. The switch
// has no default, which lets a compiler warn when a new property lacks a case, and a value outside
// the enum yields an empty string.
QString layerPropertySliderTitleKey(ImageEditorLayerGestureProperty property)
{
    using P = ImageEditorLayerGestureProperty;
    switch (property) {
    case P::opacity:
        return QStringLiteral("imageEditor.option.opacity");
    case P::fillOpacity:
        return QStringLiteral("imageEditor.option.fillOpacity");
    case P::sourceBlack:
        return QStringLiteral("imageEditor.option.blendIfBlack");
    case P::sourceWhite:
        return QStringLiteral("imageEditor.option.blendIfWhite");
    case P::underlyingBlack:
        return QStringLiteral("imageEditor.option.blendIfUnderlyingBlack");
    case P::underlyingWhite:
        return QStringLiteral("imageEditor.option.blendIfUnderlyingWhite");
    case P::maskDensity:
        return QStringLiteral("imageEditor.option.maskDensity");
    case P::maskFeather:
        return QStringLiteral("imageEditor.option.maskFeather");
    }
    return {};
}

namespace {

// The defaults are the range of the opacity, fill opacity and mask density sliders: 0 to 1 in 20
// steps of 0.05.
struct SliderRange {
    double minimum = 0;
    double maximum = 1;
    double step = 0.05;
};

// Gives the ends and step for a property, in the unit in which its value is passed to the gesture.
// A threshold of 0.25 is 63.75 levels, so the slider snaps it to 64/255, about 0.251.
SliderRange sliderRange(ImageEditorLayerGestureProperty property)
{
    using P = ImageEditorLayerGestureProperty;
    switch (property) {
    case P::sourceBlack:
    case P::sourceWhite:
    case P::underlyingBlack:
    case P::underlyingWhite:
        return {0, 1, 1.0 / 255.0}; // exactly one level of 255
    case P::maskFeather:
        return {0, 80, 1};
    case P::opacity:
    case P::fillOpacity:
    case P::maskDensity:
        break;
    }
    return {};
}

// Opacity needs no check of the model, and the mask sliders depend on whether the selected layer's
// mask can be edited. Fill opacity shares its condition with the four blend-if thresholds.
bool canEdit(const ImageEditorViewModel& viewModel, ImageEditorLayerGestureProperty property)
{
    using P = ImageEditorLayerGestureProperty;
    switch (property) {
    case P::opacity:
        return true;
    case P::maskDensity:
    case P::maskFeather:
        return viewModel.canEditSelectedLayerMask();
    case P::fillOpacity:
    case P::sourceBlack:
    case P::sourceWhite:
    case P::underlyingBlack:
    case P::underlyingWhite:
        break;
    }
    return viewModel.canEditSelectedLayerBlendIf();
}

} // namespace

ImageEditorLayerPropertySlider::ImageEditorLayerPropertySlider(ImageEditorViewModel& viewModel,
                                                               ImageEditorLayerGestureProperty property,
                                                               const QString& label, const QString& minimumText,
                                                               const QString& maximumText, QWidget* parent)
    : QWidget(parent),
      viewModel_(&viewModel),
      property_(property),
      slider_(new ImageEditorLayerPropertyNativeSlider(this))
{
    setObjectName(QStringLiteral("image-editor-layer-property-") + toString(property));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QFont font = this->font();
    font.setPointSizeF(10);
    font.setWeight(QFont::Medium);
    for (const QString& text : {label, minimumText}) {
        auto* view = new QLabel(text, this);
        view->setFont(font);
        row->addWidget(view, 0, Qt::AlignVCenter);
    }
    slider_->setObjectName(objectName() + QStringLiteral("-slider"));
    const SliderRange range = sliderRange(property);
    slider_->setRange(range.minimum, range.maximum);
    slider_->setStep(range.step);
    slider_->setAccessibleName(L10n::string(layerPropertySliderTitleKey(property)));
    // The callbacks hold the view model weakly: a slider may outlive it in
    // a closing window.
    slider_->setBeginGesture([this]() -> std::optional<ImageEditorLayerPropertyGestureCallbacks> {
        if (!viewModel_)
            return std::nullopt;
        // Beginning can fail, and the empty result then makes the slider refuse the press. A
        // gesture that did begin is copied into both callbacks, so update and finish refer to the
        // same one.
        const std::optional<ImageEditorLayerPropertyGesture> gesture =
            beginLayerPropertyGesture(*viewModel_, property_);
        if (!gesture)
            return std::nullopt;
        // The callbacks capture this pointer copy instead of the row, and each checks it before
        // use, so a model destroyed during a drag turns them into no-ops.
        QPointer<ImageEditorViewModel> model = viewModel_;
        return ImageEditorLayerPropertyGestureCallbacks{
            .update =
                [model, gesture = *gesture](double value) {
                    if (model)
                        updateLayerPropertyGesture(*model, gesture, value);
                },
            .finish =
                [model, gesture = *gesture] {
                    if (model)
                        endLayerPropertyGesture(*model, gesture);
                },
        };
    });
    row->addWidget(slider_, 1, Qt::AlignVCenter);
    auto* maximumView = new QLabel(maximumText, this);
    maximumView->setFont(font);
    row->addWidget(maximumView, 0, Qt::AlignVCenter);
}

// During a drag the slider ignores the value passed here, so refreshes caused by the drag's own
// updates do not pull the knob away from the pointer. The enabled state is applied regardless.
void ImageEditorLayerPropertySlider::refresh(double value, bool enabled)
{
    slider_->setEnabled(enabled);
    slider_->setValue(value);
}

void ImageEditorLayerPropertySlider::refresh(const ImageEditorViewModel& viewModel)
{
    refresh(selectedLayerPropertyValue(viewModel, property_), canEdit(viewModel, property_));
}

} // namespace nilt
