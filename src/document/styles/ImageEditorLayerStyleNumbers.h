#pragma once

#include "platform/NumberSetting.h"

#include <limits>

// The ranges and steps of the layer style's numbers that the editing
// operations keep in range, one entry per field of ImageEditorLayerStyle
// under its name: `edited` is what the setters clamp to, and its upper end
// times the largest effect scale bounds what is rendered; `stored` is what
// opening a file clamps to, unbounded where a file's value is kept as it is.
namespace nilt::ImageEditorLayerStyleNumbers {

inline constexpr NumberRange keptAsStored{-std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::infinity()};

constexpr NumberSetting editedOnly(double lower, double upper, double step)
{
    return {keptAsStored, {lower, upper}, step};
}

inline constexpr NumberSetting strokeWidth = editedOnly(1, 24, 1);
inline constexpr NumberSetting strokeOpacity = numberSetting(0.05, 1, 0.05);
inline constexpr NumberSetting strokePatternScale = numberSetting(6, 64, 2);
inline constexpr NumberSetting strokePatternOffset = numberSetting(-128, 128, 1);
inline constexpr NumberSetting shadowOpacity = editedOnly(0.05, 1, 0.05);
inline constexpr NumberSetting shadowBlur = editedOnly(0, 30, 1);
inline constexpr NumberSetting shadowSpread = numberSetting(0, 24, 1);
inline constexpr NumberSetting shadowNoise = numberSetting(0, 1, 0.05);
inline constexpr NumberSetting shadowDistance = numberSetting(0, 80, 1);
inline constexpr NumberSetting innerShadowOpacity = editedOnly(0.05, 1, 0.05);
inline constexpr NumberSetting innerShadowBlur = editedOnly(0, 40, 1);
inline constexpr NumberSetting innerShadowChoke = numberSetting(0, 24, 1);
inline constexpr NumberSetting innerShadowNoise = numberSetting(0, 1, 0.05);
inline constexpr NumberSetting innerShadowDistance = editedOnly(0, 48, 1);
inline constexpr NumberSetting outerGlowOpacity = editedOnly(0.05, 1, 0.05);
inline constexpr NumberSetting outerGlowBlur = editedOnly(0, 40, 1);
inline constexpr NumberSetting outerGlowSpread = editedOnly(0, 24, 1);
inline constexpr NumberSetting outerGlowNoise = numberSetting(0, 1, 0.05);
inline constexpr NumberSetting outerGlowRange = numberSetting(0.01, 1, 0.05);
inline constexpr NumberSetting outerGlowJitter = numberSetting(0, 1, 0.05);
inline constexpr NumberSetting innerGlowOpacity = editedOnly(0.05, 1, 0.05);
inline constexpr NumberSetting innerGlowBlur = editedOnly(0, 40, 1);
inline constexpr NumberSetting innerGlowChoke = editedOnly(0, 24, 1);
inline constexpr NumberSetting innerGlowNoise = numberSetting(0, 1, 0.05);
inline constexpr NumberSetting innerGlowRange = numberSetting(0.01, 1, 0.05);
inline constexpr NumberSetting innerGlowJitter = numberSetting(0, 1, 0.05);
inline constexpr NumberSetting colorOverlayOpacity = editedOnly(0.05, 1, 0.05);
inline constexpr NumberSetting gradientOverlayOpacity = editedOnly(0.05, 1, 0.05);
inline constexpr NumberSetting gradientOverlayScale = numberSetting(0.25, 4, 0.05);
inline constexpr NumberSetting patternOverlayOpacity = editedOnly(0.05, 1, 0.05);
inline constexpr NumberSetting patternOverlayScale = editedOnly(6, 64, 2);
inline constexpr NumberSetting patternOverlayOffset = numberSetting(-128, 128, 1);
inline constexpr NumberSetting satinOpacity = editedOnly(0.05, 1, 0.05);
inline constexpr NumberSetting satinDistance = editedOnly(1, 48, 1);
inline constexpr NumberSetting satinSize = editedOnly(0, 40, 1);
inline constexpr NumberSetting bevelOpacity = editedOnly(0.05, 1, 0.05);
inline constexpr NumberSetting bevelSize = editedOnly(1, 24, 1);
inline constexpr NumberSetting bevelSoften = numberSetting(0, 24, 1);

} // namespace nilt::ImageEditorLayerStyleNumbers
