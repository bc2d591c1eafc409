#pragma once

#include "document/filters/ImageEditorFilterSettingFields.h"
#include "editor/state/ImageEditorFilterControlsState.h"
#include "platform/NumberSetting.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <variant>

namespace nilt {

// Rounded half away from zero, then the upper bound, then the lower one
// (as std::max(std::min(...)) would).
inline double roundedFilterControl(double value, NumberRange range)
{
    const double whole = std::round(value);
    const double below = range.upper < whole ? range.upper : whole;
    return below < range.lower ? range.lower : below;
}

// The control that holds one stored field: `absent` is what it takes when a
// record leaves its optional field out (a value, or one following the
// strength within the field's range), std::monostate where it takes the
// field as it is; `shown` is what the panels show and write for an override.
template <typename Control, typename Absent = std::monostate>
struct ImageEditorFilterControl {
    Control ImageEditorFilterControlsState::*member;
    Absent absent{};
    ComputedProperty<double> ImageEditorFilterControlsState::*shown = nullptr;
};

namespace ImageEditorFilterControlTable {

using C = ImageEditorFilterControlsState;
using Following = double (*)(double strength, NumberRange stored);

template <typename Control>
constexpr ImageEditorFilterControl<Control> plain(Control C::*member)
{
    return {member};
}
template <typename Control, typename Absent>
constexpr ImageEditorFilterControl<Control, Absent> defaulted(Control C::*member, Absent absent)
{
    return {member, absent};
}
constexpr ImageEditorFilterControl<C::Override> shownAs(C::Override C::*member, ComputedProperty<double> C::*shown)
{
    return {member, {}, shown};
}

// One entry per field of the filter settings table, in its order.
inline constexpr std::tuple controls{
    shownAs(&C::filterGaussianBlurRadius, &C::effectiveFilterGaussianBlurRadius),
    shownAs(&C::filterSharpenAmountPercent, &C::effectiveFilterSharpenAmountPercent),
    defaulted(&C::filterHighPassRadius,
              Following([](double strength, NumberRange r) { return roundedFilterControl(strength * 9 + 1, r); })),
    plain(&C::filterHighPassGainPercent),
    defaulted(&C::filterMorphologyRadius,
              Following([](double strength, NumberRange r) { return roundedFilterControl(strength * 4 + 1, r); })),
    defaulted(&C::filterPixelateCellSize,
              Following([](double strength, NumberRange r) { return roundedFilterControl(strength * 32 + 2, r); })),
    shownAs(&C::filterAddNoiseAmountPercent, &C::effectiveFilterAddNoiseAmountPercent),
    defaulted(&C::filterAddNoiseMonochromatic, true),
    defaulted(&C::filterAddNoiseDistribution, ImageEditorAddNoiseDistribution::uniform),
    defaulted(&C::filterMotionBlurAngleDegrees, 0.0),
    defaulted(&C::filterMotionBlurDistance,
              Following([](double strength, NumberRange r) { return roundedFilterControl(strength * 28, r); })),
    defaulted(&C::filterEmbossAngleDegrees, 135.0),
    defaulted(&C::filterEmbossHeight, 3.0),
    shownAs(&C::filterVignetteAmountPercent, &C::effectiveFilterVignetteAmountPercent),
    defaulted(&C::filterVignetteMidpoint, 0.28),
    defaulted(&C::filterOilPaintRadius,
              Following([](double strength, NumberRange r) { return roundedFilterControl(strength * 5 + 1, r); })),
    defaulted(&C::filterOilPaintTonalLevels,
              Following([](double strength, NumberRange r) { return roundedFilterControl(18 - strength * 10, r); })),
    defaulted(&C::filterOilPaintStylization, 10.0),
    defaulted(&C::filterOilPaintCleanliness, 0.0),
    defaulted(&C::filterOilPaintBristleDetail, 0.0),
    defaulted(&C::filterOilPaintShine, 0.0),
    defaulted(&C::filterOilPaintLightingAngleDegrees, 135.0),
    defaulted(&C::filterOilPaintLightingEnabled, true),
    shownAs(&C::filterUnsharpAmountPercent, &C::effectiveFilterUnsharpAmountPercent),
    shownAs(&C::filterUnsharpRadiusPixels, &C::effectiveFilterUnsharpRadiusPixels),
    shownAs(&C::filterUnsharpThresholdLevels, &C::effectiveFilterUnsharpThresholdLevels),
    plain(&C::filterUnsharpRadius),
    plain(&C::filterUnsharpThreshold),
    shownAs(&C::filterLiquifyPushXPixels, &C::effectiveFilterLiquifyPushXPixels),
    shownAs(&C::filterLiquifyPushYPixels, &C::effectiveFilterLiquifyPushYPixels),
    plain(&C::filterLiquifyPushX),
    plain(&C::filterLiquifyPushY),
    shownAs(&C::filterLiquifyTwirlAngleDegrees, &C::effectiveFilterLiquifyTwirlAngleDegrees),
    plain(&C::filterLiquifyTwirlAngle),
    shownAs(&C::filterLiquifyBulgeAmountPercent, &C::effectiveFilterLiquifyBulgeAmountPercent),
    plain(&C::filterLiquifyBulgeAmount),
    shownAs(&C::filterOffsetXPixels, &C::effectiveFilterOffsetXPixels),
    shownAs(&C::filterOffsetYPixels, &C::effectiveFilterOffsetYPixels),
    plain(&C::filterOffsetX),
    plain(&C::filterOffsetY),
    plain(&C::filterOffsetUndefinedAreaMode),
    shownAs(&C::filterWaveAmplitudePercent, &C::effectiveFilterWaveAmplitudePercent),
    plain(&C::filterWaveAmplitude),
    plain(&C::filterWaveFrequency),
    shownAs(&C::filterRippleAmountPercent, &C::effectiveFilterRippleAmountPercent),
    plain(&C::filterRippleAmount),
    plain(&C::filterRippleFrequency),
    shownAs(&C::filterPinchAmountPercent, &C::effectiveFilterPinchAmountPercent),
    plain(&C::filterPinchAmount),
    shownAs(&C::filterSpherizeAmountPercent, &C::effectiveFilterSpherizeAmountPercent),
    plain(&C::filterSpherizeAmount),
    shownAs(&C::filterLensDistortionAmountPercent, &C::effectiveFilterLensDistortionAmountPercent),
    plain(&C::filterLensDistortion),
};
static_assert(std::tuple_size_v<decltype(controls)> == filterSettingFieldCount);

} // namespace ImageEditorFilterControlTable

// Every stored field of the filter settings with the control that holds it,
// in the record's order: `visit(member, field, control)`. Loading a record,
// reading the panel back, the panels' rows and the automation reader walk
// this list.
template <typename Visit>
void forEachFilterSettingControl(Visit&& visit)
{
    constexpr const auto& fields = ImageEditorFilterSettingTable::fields;
    constexpr const auto& controls = ImageEditorFilterControlTable::controls;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (visit(std::get<I>(fields).member, std::get<I>(fields).field, std::get<I>(controls)), ...);
    }
    (std::make_index_sequence<filterSettingFieldCount>());
}

} // namespace nilt
