#pragma once

#include "platform/NumberSetting.h"

// The ranges and steps of the adjustment settings' plain numbers: one entry
// per field of ImageEditorAdjustmentSettings under its name, or per family
// of fields that share one (named after the family). `normalized` clamps to
// `stored`; the adjustment editors' sliders offer `edited` by `step`.
namespace nilt::ImageEditorAdjustmentSettingFields {

inline constexpr NumberSetting hueSaturationHue = numberSetting(-180, 180, 1);
inline constexpr NumberSetting hueSaturationSaturation = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting hueSaturationLightness = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting brightnessContrastBrightness = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting brightnessContrastContrast = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting exposureEV = numberSetting(-5, 5, 0.05);
inline constexpr NumberSetting exposureOffset = numberSetting(-0.5, 0.5, 0.01);
inline constexpr NumberSetting exposureGamma = numberSetting(0.1, 9.99, 0.01);
inline constexpr NumberSetting shadowsHighlightsShadows = numberSetting(0, 1, 0.05);
inline constexpr NumberSetting shadowsHighlightsHighlights = numberSetting(0, 1, 0.05);
inline constexpr NumberSetting vibranceAmount = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting vibranceSaturation = numberSetting(-1, 1, 0.05);

// Families: the twelve curve tone offsets, the nine colour balance shifts,
// the six black and white mixes, the twelve channel mixer weights and their
// four constants, and the photo filter's and gradient map's fractions.
inline constexpr NumberSetting curvesTone = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting colorBalanceShift = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting blackWhiteMix = numberSetting(0, 2, 0.05);
inline constexpr NumberSetting channelMixerWeight = numberSetting(-2, 2, 0.05);
inline constexpr NumberSetting channelMixerConstant = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting fraction = numberSetting(0, 1, 0.05);

} // namespace nilt::ImageEditorAdjustmentSettingFields
