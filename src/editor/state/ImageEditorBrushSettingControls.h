/*
 * Pairs the fields of the brush setting table with the published members of
 * ImageEditorBrushSettingsState that hold their values, and walks the pairs. The tuple holds
 * member pointers and no values, so one constant table serves any settings object, which the
 * visitor supplies. Its length is checked against ImageEditorBrushSettingTable::fields wherever
 * this header is included, its order once forEachBrushSettingControl is instantiated.
 */
#pragma once

#include "editor/paint/ImageEditorBrushSettingFields.h"
#include "editor/state/ImageEditorBrushSettingsState.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace nilt {

// The editor's published value of a brush setting, with the field it holds
// (checked against the table's order below).
template <typename T>
struct ImageEditorBrushSettingControl {
    T ImageEditorBrushDynamics::*member;
    Published<T> ImageEditorBrushSettingsState::*control;
};

namespace ImageEditorBrushSettingControlTable {

// The value type comes from the field, and the control must be a Published of exactly that type:
// brushScatterCount, a Published<qint64>, can't be paired with a double field.
#define NILT_BRUSH_CONTROL(field, control)                                                                             \
    ImageEditorBrushSettingControl<decltype(ImageEditorBrushDynamics::field)>                                          \
    {                                                                                                                  \
        &ImageEditorBrushDynamics::field, &ImageEditorBrushSettingsState::control                                      \
    }

// In the table's order.
inline constexpr std::tuple controls{
    NILT_BRUSH_CONTROL(pressureControlsSize, brushPressureControlsSize),
    NILT_BRUSH_CONTROL(pressureControlsOpacity, brushPressureControlsOpacity),
    NILT_BRUSH_CONTROL(pressureControlsFlow, brushPressureControlsFlow),
    NILT_BRUSH_CONTROL(pressureSensitivity, brushPressureSensitivity),
    NILT_BRUSH_CONTROL(sizeJitter, brushSizeJitter),
    NILT_BRUSH_CONTROL(angleJitter, brushAngleJitter),
    NILT_BRUSH_CONTROL(angleFollowsStrokeDirection, brushAngleFollowsStrokeDirection),
    NILT_BRUSH_CONTROL(roundnessJitter, brushRoundnessJitter),
    NILT_BRUSH_CONTROL(opacityJitter, brushOpacityJitter),
    NILT_BRUSH_CONTROL(flowJitter, brushFlowJitter),
    NILT_BRUSH_CONTROL(minimumRoundness, brushMinimumRoundness),
    NILT_BRUSH_CONTROL(scatter, brushScatter),
    NILT_BRUSH_CONTROL(scatterBothAxes, brushScatterBothAxes),
    NILT_BRUSH_CONTROL(scatterCount, brushScatterCount),
    NILT_BRUSH_CONTROL(scatterCountJitter, brushScatterCountJitter),
    NILT_BRUSH_CONTROL(noiseEnabled, brushNoiseEnabled),
    NILT_BRUSH_CONTROL(wetEdgesEnabled, brushWetEdgesEnabled),
    NILT_BRUSH_CONTROL(minimumDiameter, brushMinimumDiameter),
    NILT_BRUSH_CONTROL(minimumOpacity, brushMinimumOpacity),
    NILT_BRUSH_CONTROL(minimumFlow, brushMinimumFlow),
    NILT_BRUSH_CONTROL(tiltControlsShape, brushTiltControlsShape),
    NILT_BRUSH_CONTROL(tipRoundness, brushTipRoundness),
    NILT_BRUSH_CONTROL(tipAngleDegrees, brushTipAngleDegrees),
    NILT_BRUSH_CONTROL(smoothing, brushSmoothing),
};

#undef NILT_BRUSH_CONTROL

// The walk below takes its indexes from the fields, so without this check a surplus control at the
// end would be skipped unnoticed.
static_assert(
    std::tuple_size_v<decltype(controls)> == std::tuple_size_v<decltype(ImageEditorBrushSettingTable::fields)>);

} // namespace ImageEditorBrushSettingControlTable

// `visit(field, control)` for every brush setting, in the table's order.
template <typename Visit>
constexpr void forEachBrushSettingControl(Visit&& visit)
{
    constexpr const auto& fields = ImageEditorBrushSettingTable::fields;
    constexpr const auto& controls = ImageEditorBrushSettingControlTable::controls;
    // Entries differ in type, so the walk unpacks compile-time indexes instead of looping. The
    // visitor gets the table's whole field entry and a bare member pointer, and must accept each
    // value type, such as bool, double and qint64.
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        // Swapping two neighbours of equal type, such as brushSizeJitter and brushAngleJitter with
        // their fields, keeps the length and the types; comparing the member pointers still
        // catches it.
        static_assert(((std::get<I>(controls).member == std::get<I>(fields).member) && ...),
                      "each control holds the field of its place in the table");
        (visit(std::get<I>(fields), std::get<I>(controls).control), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>>());
}

} // namespace nilt
