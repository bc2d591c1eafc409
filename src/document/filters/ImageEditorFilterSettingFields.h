#pragma once

#include "platform/NumberSetting.h"

// The ranges and steps of the filter settings' numbers, one entry per field
// of ImageEditorFilterSettings under its name: the reader's clamp, the
// controls' write range, the inspector and quick rows and the automation
// schema all read them here.
namespace nilt::ImageEditorFilterSettingFields {

// The controls start above 0: a zero radius is a file's or a script's.
inline constexpr NumberSetting gaussianBlurRadius{{0, 1000}, {0.1, 1000}, 0.1};
inline constexpr NumberSetting sharpenAmountPercent = numberSetting(0, 200);
inline constexpr NumberSetting highPassRadius = numberSetting(1, 1000);
inline constexpr NumberSetting highPassGainPercent = numberSetting(0, 400);
inline constexpr NumberSetting morphologyRadius = numberSetting(1, 256);
inline constexpr NumberSetting pixelateCellSize = numberSetting(2, 200);
inline constexpr NumberSetting addNoiseAmountPercent = numberSetting(0.1, 400, 0.1);
inline constexpr NumberSetting motionBlurAngleDegrees = numberSetting(-180, 180);
inline constexpr NumberSetting motionBlurDistance = numberSetting(1, 999);
inline constexpr NumberSetting embossAngleDegrees = numberSetting(-180, 180);
inline constexpr NumberSetting embossHeight = numberSetting(1, 10);
inline constexpr NumberSetting vignetteAmountPercent = numberSetting(-100, 100);
inline constexpr NumberSetting vignetteMidpoint = numberSetting(0, 0.95, 0.01);
inline constexpr NumberSetting oilPaintRadius = numberSetting(1, 10);
inline constexpr NumberSetting oilPaintTonalLevels = numberSetting(6, 18);
inline constexpr NumberSetting oilPaintStylization = numberSetting(0, 10, 0.1);
inline constexpr NumberSetting oilPaintCleanliness = numberSetting(0, 10, 0.1);
inline constexpr NumberSetting oilPaintBristleDetail = numberSetting(0, 10, 0.1);
inline constexpr NumberSetting oilPaintShine = numberSetting(0, 10, 0.1);
inline constexpr NumberSetting oilPaintLightingAngleDegrees = numberSetting(-180, 180);
inline constexpr NumberSetting unsharpAmountPercent = numberSetting(1, 500);
inline constexpr NumberSetting unsharpRadiusPixels = numberSetting(0.1, 250, 0.1);
inline constexpr NumberSetting unsharpThresholdLevels = numberSetting(0, 255);
inline constexpr NumberSetting unsharpRadius = numberSetting(0.5, 5);
inline constexpr NumberSetting unsharpThreshold = numberSetting(0, 1);
inline constexpr NumberSetting liquifyPushXPixels = numberSetting(-9999, 9999);
inline constexpr NumberSetting liquifyPushYPixels = numberSetting(-9999, 9999);
inline constexpr NumberSetting liquifyPushX = numberSetting(-1, 1);
inline constexpr NumberSetting liquifyPushY = numberSetting(-1, 1);
inline constexpr NumberSetting liquifyTwirlAngleDegrees = numberSetting(-999, 999);
inline constexpr NumberSetting liquifyTwirlAngle = numberSetting(-1, 1);
inline constexpr NumberSetting liquifyBulgeAmountPercent = numberSetting(-100, 100);
inline constexpr NumberSetting liquifyBulgeAmount = numberSetting(-1, 1);
inline constexpr NumberSetting offsetXPixels = numberSetting(-9999, 9999);
inline constexpr NumberSetting offsetYPixels = numberSetting(-9999, 9999);
inline constexpr NumberSetting offsetX = numberSetting(-1, 1);
inline constexpr NumberSetting offsetY = numberSetting(-1, 1);
inline constexpr NumberSetting waveAmplitudePercent = numberSetting(-100, 100);
inline constexpr NumberSetting waveAmplitude = numberSetting(-1, 1);
inline constexpr NumberSetting waveFrequency = numberSetting(0, 1, 0.05);
inline constexpr NumberSetting rippleAmountPercent = numberSetting(-100, 100);
inline constexpr NumberSetting rippleAmount = numberSetting(-1, 1);
inline constexpr NumberSetting rippleFrequency = numberSetting(0, 1, 0.05);
inline constexpr NumberSetting pinchAmountPercent = numberSetting(-100, 100);
inline constexpr NumberSetting pinchAmount = numberSetting(-1, 1);
inline constexpr NumberSetting spherizeAmountPercent = numberSetting(-100, 100);
inline constexpr NumberSetting spherizeAmount = numberSetting(-1, 1);
inline constexpr NumberSetting lensDistortionAmountPercent = numberSetting(-100, 100);
inline constexpr NumberSetting lensDistortion = numberSetting(-1, 1);

} // namespace nilt::ImageEditorFilterSettingFields
