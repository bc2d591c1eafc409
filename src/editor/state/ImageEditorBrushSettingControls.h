#pragma once

#include "editor/paint/ImageEditorBrushSettingFields.h"
#include "editor/state/ImageEditorBrushSettingsState.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace nilt {

namespace ImageEditorBrushSettingControlTable {

using S = ImageEditorBrushSettingsState;

// The editor's published value of each brush setting, in the table's order.
inline constexpr std::tuple controls{
    &S::brushPressureControlsSize,
    &S::brushPressureControlsOpacity,
    &S::brushPressureControlsFlow,
    &S::brushPressureSensitivity,
    &S::brushSizeJitter,
    &S::brushAngleJitter,
    &S::brushAngleFollowsStrokeDirection,
    &S::brushRoundnessJitter,
    &S::brushOpacityJitter,
    &S::brushFlowJitter,
    &S::brushMinimumRoundness,
    &S::brushScatter,
    &S::brushScatterBothAxes,
    &S::brushScatterCount,
    &S::brushScatterCountJitter,
    &S::brushNoiseEnabled,
    &S::brushWetEdgesEnabled,
    &S::brushMinimumDiameter,
    &S::brushMinimumOpacity,
    &S::brushMinimumFlow,
    &S::brushTiltControlsShape,
    &S::brushTipRoundness,
    &S::brushTipAngleDegrees,
    &S::brushSmoothing,
};

static_assert(
    std::tuple_size_v<decltype(controls)> == std::tuple_size_v<decltype(ImageEditorBrushSettingTable::fields)>);

// The type of the control of a field of type T, for the check below.
template <typename T>
Published<T> S::*controlOf(T ImageEditorBrushDynamics::*);

} // namespace ImageEditorBrushSettingControlTable

// `visit(field, control)` for every brush setting, in the table's order.
template <typename Visit>
constexpr void forEachBrushSettingControl(Visit&& visit)
{
    constexpr const auto& fields = ImageEditorBrushSettingTable::fields;
    constexpr const auto& controls = ImageEditorBrushSettingControlTable::controls;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        static_assert((std::is_same_v<std::remove_cvref_t<decltype(std::get<I>(controls))>,
                                      decltype(ImageEditorBrushSettingControlTable::controlOf(
                                          std::get<I>(fields).member))> && ...),
                      "each control holds its field's type");
        (visit(std::get<I>(fields), std::get<I>(controls)), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>>());
}

} // namespace nilt
