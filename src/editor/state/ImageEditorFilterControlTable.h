#pragma once

#include "document/filters/ImageEditorFilterSettingFields.h"
#include "editor/state/ImageEditorFilterControlsState.h"
#include "platform/NumberSetting.h"

#include <tuple>
#include <utility>
#include <variant>

namespace nilt {

// Marks a control that takes its field's stand-in when a record leaves the
// field out.
struct ImageEditorFilterControlStandIn {};

// The control that holds one stored field: `absent` says what it takes when
// a record leaves its optional field out (the field's stand-in), or is
// std::monostate where it takes the field as it is; `shown` is what the
// panels show and write for an override.
template <typename Control, typename Absent = std::monostate>
struct ImageEditorFilterControl {
    Control ImageEditorFilterControlsState::*member;
    Absent absent{};
    ComputedProperty<double> ImageEditorFilterControlsState::*shown = nullptr;
};

namespace ImageEditorFilterControlTable {

using C = ImageEditorFilterControlsState;

template <typename Control>
constexpr ImageEditorFilterControl<Control> plain(Control C::*member)
{
    return {member};
}
template <typename Control>
constexpr ImageEditorFilterControl<Control, ImageEditorFilterControlStandIn> standIn(Control C::*member)
{
    return {member};
}
constexpr ImageEditorFilterControl<C::Override> shownAs(C::Override C::*member, ComputedProperty<double> C::*shown)
{
    return {member, {}, shown};
}

// One entry per field of the filter settings table, in its order.
inline constexpr std::tuple controls{
    shownAs(&C::filterGaussianBlurRadius, &C::effectiveFilterGaussianBlurRadius),
    shownAs(&C::filterSharpenAmountPercent, &C::effectiveFilterSharpenAmountPercent),
    standIn(&C::filterHighPassRadius),
    plain(&C::filterHighPassGainPercent),
    standIn(&C::filterMorphologyRadius),
    standIn(&C::filterPixelateCellSize),
    shownAs(&C::filterAddNoiseAmountPercent, &C::effectiveFilterAddNoiseAmountPercent),
    standIn(&C::filterAddNoiseMonochromatic),
    standIn(&C::filterAddNoiseDistribution),
    standIn(&C::filterMotionBlurAngleDegrees),
    standIn(&C::filterMotionBlurDistance),
    standIn(&C::filterEmbossAngleDegrees),
    standIn(&C::filterEmbossHeight),
    shownAs(&C::filterVignetteAmountPercent, &C::effectiveFilterVignetteAmountPercent),
    standIn(&C::filterVignetteMidpoint),
    standIn(&C::filterOilPaintRadius),
    standIn(&C::filterOilPaintTonalLevels),
    standIn(&C::filterOilPaintStylization),
    standIn(&C::filterOilPaintCleanliness),
    standIn(&C::filterOilPaintBristleDetail),
    standIn(&C::filterOilPaintShine),
    standIn(&C::filterOilPaintLightingAngleDegrees),
    standIn(&C::filterOilPaintLightingEnabled),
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
