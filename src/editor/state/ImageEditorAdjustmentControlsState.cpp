/*
 * Gives the levels, curves and selective colour controls one set of values that follows the
 * channel or colour range selected at the moment. The routed properties hold no value themselves:
 * a read or write looks up the current channel, finds the published control of that channel's
 * setting and goes to it. Numbers are limited to their range on the way in. Selective colour is
 * one record for its ranges, so setting a component reads the record, changes one range and
 * publishes the whole again.
 */
#include "editor/state/ImageEditorAdjustmentControlsState.h"

#include "document/adjustments/ImageEditorAdjustmentSettingFields.h"
#include "document/adjustments/ImageEditorCurveControlPointRules.h"

#include <algorithm>
#include <type_traits>

namespace nilt {

namespace {

// Built on the first call and shared by later ones; the reference stays valid until the program
// ends.
const ImageEditorAdjustmentSettings& adjustmentControlsInitial()
{
    static const ImageEditorAdjustmentSettings defaults;
    return defaults;
}

// max(lo, min(hi, v)) where min(hi, NaN) is hi: a value that is not a number
// takes the upper end before the lower bound applies.
double clampedUpperFirst(double value, double lower, double upper)
{
    // The comparison is negated because NaN compares false with everything: with an upper end of
    // 4, NaN becomes 4, while `value > upper` would let it through.
    if (!(value <= upper))
        value = upper;
    if (value < lower)
        value = lower;
    return value;
}

// The control of the selective colour record, the one of its type.
template <typename Controls>
auto& selectiveColorRecordControl(Controls& controls)
{
    using Control = Published<ImageEditorSelectiveColorSettings> ImageEditorAdjustmentControlsState::*;
    // The visited controls differ in type, and `if constexpr` drops the assignment for the others,
    // where it would not compile. The search relies on exactly one control having this type: with
    // none the pointer stays null, with two the last would win.
    Control found = nullptr;
    forEachAdjustmentSettingControl([&found](auto, auto control) {
        if constexpr (std::is_same_v<decltype(control), Control>)
            found = control;
    });
    return controls.*found;
}

} // namespace

// Out of line: built inline, every file that includes the view model would
// instantiate each published member's machinery again.
ImageEditorAdjustmentControlsState::ImageEditorAdjustmentControlsState(ObservableObject* owner)
    : owner_(owner),
      initial_(adjustmentControlsInitial())
{}

Published<double>& ImageEditorAdjustmentControlsState::levelsControl(LevelsValue value,
                                                                     ImageEditorLevelsChannel channel)
{
    using P = ImageEditorAdjustmentChannelValue;
    // Indexed by the number of the LevelsValue case, so the list has to keep that enum's order.
    // Swapped entries would still compile, but route a value to another setting.
    constexpr P values[] = {P::blackPoint, P::gamma, P::whitePoint, P::outputBlackPoint, P::outputWhitePoint};
    return adjustmentControl(*this, adjustmentSettingAt<double>({settingsChannel(channel), values[int(value)]}));
}

ImageEditorAdjustmentControlsState::CurveControls
ImageEditorAdjustmentControlsState::curveControls(ImageEditorLevelsChannel channel)
{
    const ImageEditorAdjustmentCurveFields fields = adjustmentCurveFields(settingsChannel(channel));
    return {adjustmentControl(*this, fields.shadows), adjustmentControl(*this, fields.midtones),
            adjustmentControl(*this, fields.highlights), adjustmentControl(*this, fields.points)};
}

Published<double>& ImageEditorAdjustmentControlsState::CurveControls::anchor(ImageEditorCurvesAnchor which) const
{
    // Shadows leaves the switch for the final return, which also gives a value outside the three
    // cases a valid reference.
    switch (which) {
    case ImageEditorCurvesAnchor::shadows:
        break;
    case ImageEditorCurvesAnchor::midtones:
        return midtones;
    case ImageEditorCurvesAnchor::highlights:
        return highlights;
    }
    return shadows;
}

// Both closures keep a plain pointer to this object, so the returned property must not be used
// after the object is gone.
ComputedProperty<double> ImageEditorAdjustmentControlsState::routedLevels(LevelsValue value)
{
    // The channel is read at every access, never captured.
    auto getter = [this, value] { return levelsControl(value, levelsChannel.get()).get(); };
    auto setter = [this, value](double v) {
        // Read once for the whole write, so the opposite output point that sets the limit and the
        // control written belong to the same channel.
        const ImageEditorLevelsChannel channel = levelsChannel.get();
        switch (value) {
        case LevelsValue::blackPoint:
            levelsControl(value, channel).set(clampedUpperFirst(v, 0, 0.98));
            return;
        case LevelsValue::gamma:
            levelsControl(value, channel).set(clampedUpperFirst(v, 0.1, 4));
            return;
        case LevelsValue::whitePoint:
            levelsControl(value, channel).set(clampedUpperFirst(v, 0.02, 1));
            return;
        case LevelsValue::outputBlackPoint: {
            // Kept at or below the output white point, which itself stays.
            const double clamped = clampedUpperFirst(v, 0, 1);
            const double white = levelsControl(LevelsValue::outputWhitePoint, channel).get();
            // With the white point at 0.6, a black point of 0.8 is stored as 0.6.
            levelsControl(value, channel).set(std::min(white, clamped));
            return;
        }
        case LevelsValue::outputWhitePoint: {
            const double clamped = clampedUpperFirst(v, 0, 1);
            const double black = levelsControl(LevelsValue::outputBlackPoint, channel).get();
            // The mirror case: with the black point at 0.4, a white point of 0.3 is stored as 0.4.
            // The two may be equal.
            levelsControl(value, channel).set(black <= clamped ? clamped : black);
            return;
        }
        }
    };
    return {getter, setter};
}

ComputedProperty<double> ImageEditorAdjustmentControlsState::routedCurvesAnchor(ImageEditorCurvesAnchor anchor)
{
    return {[this, anchor] { return curveControls(curvesChannel.get()).anchor(anchor).get(); },
            [this, anchor](double v) {
                // The range is the same for the three anchors; a NaN is stored as 1.
                curveControls(curvesChannel.get()).anchor(anchor).set(clampedUpperFirst(v, -1, 1));
            }};
}

ComputedProperty<ImageEditorAdjustmentControlsState::CurvePoints>
ImageEditorAdjustmentControlsState::routedCurvesControlPoints()
{
    return {[this] { return curveControls(curvesChannel.get()).points.get(); },
            [this](CurvePoints points) {
                // Normalised before the set, so observers of the control never see the raw points
                // from this setter.
                curveControls(curvesChannel.get()).points.set(ImageEditorCurveControlPointRules::normalized(points));
            }};
}

double ImageEditorAdjustmentControlsState::selectiveColorComponent(ImageEditorSelectiveColorComponent component) const
{
    const ImageEditorSelectiveColorValues& v =
        selectiveColorRecordControl(*this).get().valuesForRange(selectedSelectiveColorRange.get());
    switch (component) {
    case ImageEditorSelectiveColorComponent::cyan:
        return v.cyan;
    case ImageEditorSelectiveColorComponent::magenta:
        return v.magenta;
    case ImageEditorSelectiveColorComponent::yellow:
        return v.yellow;
    case ImageEditorSelectiveColorComponent::black:
        return v.black;
    }
    // Reached only by a value outside the four cases.
    return 0.0;
}

void ImageEditorAdjustmentControlsState::setSelectiveColorComponent(ImageEditorSelectiveColorComponent component,
                                                                    double value)
{
    const ImageEditorSelectiveColorRange range = selectedSelectiveColorRange.get();
    Published<ImageEditorSelectiveColorSettings>& control = selectiveColorRecordControl(*this);
    // Works on a copy, so the change is published once, by the set at the end, and the other
    // ranges go back as they were read.
    ImageEditorSelectiveColorSettings settings = control.get();
    ImageEditorSelectiveColorValues values = settings.valuesForRange(range);
    const double clamped = clampedUpperFirst(value, -1, 1);
    switch (component) {
    case ImageEditorSelectiveColorComponent::cyan:
        values.cyan = clamped;
        break;
    case ImageEditorSelectiveColorComponent::magenta:
        values.magenta = clamped;
        break;
    case ImageEditorSelectiveColorComponent::yellow:
        values.yellow = clamped;
        break;
    case ImageEditorSelectiveColorComponent::black:
        values.black = clamped;
        break;
    }
    // Takes the four components together, which is why the current ones were read first. Setting
    // cyan to 1.5 writes 1 for cyan and the old magenta, yellow and black.
    settings.setValuesForRange(range, values.cyan, values.magenta, values.yellow, values.black);
    control.set(std::move(settings));
}

} // namespace nilt
