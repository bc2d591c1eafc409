#include "editor/state/ImageEditorAdjustmentControlsState.h"

#include "document/adjustments/ImageEditorCurveControlPointRules.h"

#include <algorithm>

namespace nilt {

// Out of line: built inline, every file that includes the view model would
// instantiate each published member's machinery again.
ImageEditorAdjustmentControlsState::ImageEditorAdjustmentControlsState(ObservableObject* owner) : owner_(owner) {}

namespace {

// max(lo, min(hi, v)) where min(hi, NaN) is hi: a value that is not a number
// takes the upper end before the lower bound applies.
double clampedUpperFirst(double value, double lower, double upper)
{
    if (!(value <= upper))
        value = upper;
    if (value < lower)
        value = lower;
    return value;
}

template <typename T>
Published<T>& byChannel(ImageEditorLevelsChannel channel, Published<T>& rgb, Published<T>& red, Published<T>& green,
                        Published<T>& blue)
{
    switch (channel) {
    case ImageEditorLevelsChannel::rgb:
        return rgb;
    case ImageEditorLevelsChannel::red:
        return red;
    case ImageEditorLevelsChannel::green:
        return green;
    case ImageEditorLevelsChannel::blue:
        return blue;
    }
    return rgb;
}

} // namespace

Published<double>& ImageEditorAdjustmentControlsState::levelsControl(LevelsValue value,
                                                                     ImageEditorLevelsChannel channel)
{
    switch (value) {
    case LevelsValue::blackPoint:
        return byChannel(channel, levelsBlackPoint, levelsRedBlackPoint, levelsGreenBlackPoint, levelsBlueBlackPoint);
    case LevelsValue::gamma:
        return byChannel(channel, levelsGamma, levelsRedGamma, levelsGreenGamma, levelsBlueGamma);
    case LevelsValue::whitePoint:
        return byChannel(channel, levelsWhitePoint, levelsRedWhitePoint, levelsGreenWhitePoint, levelsBlueWhitePoint);
    case LevelsValue::outputBlackPoint:
        return byChannel(channel, levelsOutputBlackPoint, levelsRedOutputBlackPoint, levelsGreenOutputBlackPoint,
                         levelsBlueOutputBlackPoint);
    case LevelsValue::outputWhitePoint:
        return byChannel(channel, levelsOutputWhitePoint, levelsRedOutputWhitePoint, levelsGreenOutputWhitePoint,
                         levelsBlueOutputWhitePoint);
    }
    return levelsBlackPoint;
}

Published<double>& ImageEditorAdjustmentControlsState::curvesAnchorControl(ImageEditorCurvesAnchor anchor,
                                                                           ImageEditorLevelsChannel channel)
{
    switch (anchor) {
    case ImageEditorCurvesAnchor::shadows:
        return byChannel(channel, curvesShadows, curvesRedShadows, curvesGreenShadows, curvesBlueShadows);
    case ImageEditorCurvesAnchor::midtones:
        return byChannel(channel, curvesMidtones, curvesRedMidtones, curvesGreenMidtones, curvesBlueMidtones);
    case ImageEditorCurvesAnchor::highlights:
        return byChannel(channel, curvesHighlights, curvesRedHighlights, curvesGreenHighlights, curvesBlueHighlights);
    }
    return curvesShadows;
}

Published<ImageEditorAdjustmentControlsState::CurvePoints>&
ImageEditorAdjustmentControlsState::curvesControlPoints(ImageEditorLevelsChannel channel)
{
    return byChannel(channel, curvesRGBControlPoints, curvesRedControlPoints, curvesGreenControlPoints,
                     curvesBlueControlPoints);
}

ComputedProperty<double> ImageEditorAdjustmentControlsState::routedLevels(LevelsValue value)
{
    // The channel is read at every access, never captured.
    auto getter = [this, value] { return levelsControl(value, levelsChannel.get()).get(); };
    auto setter = [this, value](double v) {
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
            levelsControl(value, channel).set(std::min(white, clamped));
            return;
        }
        case LevelsValue::outputWhitePoint: {
            const double clamped = clampedUpperFirst(v, 0, 1);
            const double black = levelsControl(LevelsValue::outputBlackPoint, channel).get();
            levelsControl(value, channel).set(black <= clamped ? clamped : black);
            return;
        }
        }
    };
    return {getter, setter};
}

ComputedProperty<double> ImageEditorAdjustmentControlsState::routedCurvesAnchor(ImageEditorCurvesAnchor anchor)
{
    return {[this, anchor] { return curvesAnchorControl(anchor, curvesChannel.get()).get(); },
            [this, anchor](double v) {
                curvesAnchorControl(anchor, curvesChannel.get()).set(clampedUpperFirst(v, -1, 1));
            }};
}

ComputedProperty<ImageEditorAdjustmentControlsState::CurvePoints>
ImageEditorAdjustmentControlsState::routedCurvesControlPoints()
{
    return {[this] { return curvesControlPoints(curvesChannel.get()).get(); },
            [this](CurvePoints points) {
                curvesControlPoints(curvesChannel.get()).set(ImageEditorCurveControlPointRules::normalized(points));
            }};
}

void ImageEditorAdjustmentControlsState::setSelectiveColorComponent(ImageEditorSelectiveColorComponent component,
                                                                    double value)
{
    const ImageEditorSelectiveColorRange range = selectedSelectiveColorRange.get();
    ImageEditorSelectiveColorSettings settings = selectiveColorSettings.get();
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
    settings.setValuesForRange(range, values.cyan, values.magenta, values.yellow, values.black);
    selectiveColorSettings.set(std::move(settings));
}

} // namespace nilt
