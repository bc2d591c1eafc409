#pragma once

#include "editor/paint/ImageEditorBrushDynamics.h"
#include "platform/NumberSetting.h"

#include <QLatin1StringView>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <type_traits>

namespace nilt {

// One brush setting past the tip's size, hardness, flow and spacing, declared
// once: its key in a preset and in the saved brush record, its member there,
// the range of a number (the setters and the readers' clamp hold to it),
// whether reading either record needs its key, and how a script sets it. The editor's published value
// of each is in ImageEditorBrushSettingControls.h, in the same order.
// How a script sets a setting (in a stroke's arguments) and reads it (in a
// preset's listing): its key and the schema's description. No key: no script
// sets it.
struct ImageEditorBrushSettingScript {
    QLatin1StringView key{};
    const char* description = nullptr;
};

template <typename T>
struct ImageEditorBrushSettingField {
    QLatin1StringView key;
    T ImageEditorBrushDynamics::*member;
    NumberRange range{};
    bool required = false;
    ImageEditorBrushSettingScript script{};
};

namespace ImageEditorBrushSettingTable {

inline constexpr NumberRange percent{0, 100};

#define NILT_BRUSH_FIELD(name, ...)                                                                                    \
    ImageEditorBrushSettingField<decltype(ImageEditorBrushDynamics::name)>                                             \
    {                                                                                                                  \
        .key = QLatin1StringView(#name), .member = &ImageEditorBrushDynamics::name __VA_OPT__(, ) __VA_ARGS__          \
    }

// In the records' order.
inline constexpr std::tuple fields{
    NILT_BRUSH_FIELD(pressureControlsSize, .required = true,
                     .script = {QLatin1StringView("pressureSize"), "Use point pressure to control brush diameter"}),
    NILT_BRUSH_FIELD(pressureControlsOpacity,
                     .script = {QLatin1StringView("pressureOpacity"),
                                "Use point pressure to control the per-position opacity ceiling"}),
    NILT_BRUSH_FIELD(pressureControlsFlow, .required = true,
                     .script = {QLatin1StringView("pressureFlow"), "Use point pressure to control per-stamp flow"}),
    NILT_BRUSH_FIELD(pressureSensitivity, .range = percent, .required = true,
                     .script = {QLatin1StringView("pressureSensitivity"), "Pressure curve sensitivity from 0 to 100"}),
    NILT_BRUSH_FIELD(sizeJitter, .range = percent),
    NILT_BRUSH_FIELD(angleJitter, .range = percent),
    NILT_BRUSH_FIELD(angleFollowsStrokeDirection),
    NILT_BRUSH_FIELD(roundnessJitter, .range = percent),
    NILT_BRUSH_FIELD(opacityJitter, .range = percent),
    NILT_BRUSH_FIELD(flowJitter, .range = percent),
    NILT_BRUSH_FIELD(minimumRoundness, .range = {1, 100}),
    NILT_BRUSH_FIELD(scatter, .range = {0, 1000}),
    NILT_BRUSH_FIELD(scatterBothAxes),
    NILT_BRUSH_FIELD(scatterCount, .range = {1, 16}),
    NILT_BRUSH_FIELD(scatterCountJitter, .range = percent),
    NILT_BRUSH_FIELD(noiseEnabled),
    NILT_BRUSH_FIELD(wetEdgesEnabled),
    NILT_BRUSH_FIELD(minimumDiameter, .range = percent,
                     .script = {QLatin1StringView("minimumDiameter"),
                                "Minimum pressure-controlled brush diameter from 0 to 100 percent"}),
    NILT_BRUSH_FIELD(
        minimumOpacity, .range = percent,
        .script = {QLatin1StringView("minimumOpacity"), "Minimum pressure-controlled opacity from 0 to 100 percent"}),
    NILT_BRUSH_FIELD(minimumFlow, .range = percent,
                     .script = {QLatin1StringView("minimumFlow"),
                                "Minimum pressure-controlled per-stamp flow from 0 to 100 percent"}),
    NILT_BRUSH_FIELD(tiltControlsShape,
                     .script = {QLatin1StringView("tiltShape"), "Use point tilt to flatten and orient the brush tip"}),
    NILT_BRUSH_FIELD(tipRoundness, .range = {10, 100},
                     .script = {QLatin1StringView("roundness"), "Static brush-tip roundness from 10 to 100 percent"}),
    NILT_BRUSH_FIELD(tipAngleDegrees, .range = {-180, 180},
                     .script = {QLatin1StringView("angle"),
                                "Static brush-tip angle from -180 to 180 degrees; live tilt takes priority"}),
    NILT_BRUSH_FIELD(
        smoothing, .range = percent,
        .script = {QLatin1StringView("smoothing"), "Endpoint-preserving pointer-path smoothing from 0 to 100"}),
};

#undef NILT_BRUSH_FIELD

} // namespace ImageEditorBrushSettingTable

// `visit(field)` for every brush setting, in the table's order.
template <typename Visit>
constexpr void forEachBrushSettingField(Visit&& visit)
{
    std::apply([&](const auto&... field) { (visit(field), ...); }, ImageEditorBrushSettingTable::fields);
}

// A number a record read or a preset holds, in `range`: a NaN, which only a
// value in memory can hold, takes the lower bound.
inline double sanitizedBrushNumber(NumberRange range, double value)
{
    return std::isnan(value) ? range.lower : range.clamped(value);
}

// A setting a record read or a preset holds, in its field's range.
template <typename T>
T sanitizedBrushSetting(const ImageEditorBrushSettingField<T>& field, T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value;
    else if constexpr (std::is_integral_v<T>)
        return std::clamp(value, T(field.range.lower), T(field.range.upper));
    else
        return sanitizedBrushNumber(field.range, value);
}

} // namespace nilt
