#pragma once

#include "document/filters/ImageEditorAddNoiseDistribution.h"
#include "document/filters/ImageEditorOffsetUndefinedAreaMode.h"
#include "platform/JsonFields.h"
#include "platform/NumberSetting.h"

#include <optional>

namespace nilt {

// The parameters of every filter kind; each kind reads its own fields.
// Several parameters exist twice: a precise optional form (pixels, percent,
// degrees, levels) that renderers prefer when present, and an always-present
// normalised fraction they fall back on. Neither is derived from the other.
// Nothing here clamps; consumers render from `normalized(settings)`.
struct ImageEditorFilterSettings {
    // Multiplies the pixel-valued parameters when a smart filter runs on
    // pixels of another density. Never stored.
    double renderingScale = 1;
    std::optional<double> gaussianBlurRadius;
    std::optional<double> sharpenAmountPercent;
    std::optional<double> highPassRadius;
    std::optional<double> highPassGainPercent;
    std::optional<double> morphologyRadius;
    std::optional<double> pixelateCellSize;
    std::optional<double> addNoiseAmountPercent;
    std::optional<bool> addNoiseMonochromatic;
    std::optional<ImageEditorAddNoiseDistribution> addNoiseDistribution;
    std::optional<double> motionBlurAngleDegrees;
    std::optional<double> motionBlurDistance;
    std::optional<double> embossAngleDegrees;
    std::optional<double> embossHeight;
    std::optional<double> vignetteAmountPercent;
    std::optional<double> vignetteMidpoint;
    std::optional<double> oilPaintRadius;
    std::optional<double> oilPaintTonalLevels;
    std::optional<double> oilPaintStylization;
    std::optional<double> oilPaintCleanliness;
    std::optional<double> oilPaintBristleDetail;
    std::optional<double> oilPaintShine;
    std::optional<double> oilPaintLightingAngleDegrees;
    std::optional<bool> oilPaintLightingEnabled;
    std::optional<double> unsharpAmountPercent;
    std::optional<double> unsharpRadiusPixels;
    std::optional<double> unsharpThresholdLevels;
    double unsharpRadius = 1;
    double unsharpThreshold = 0;
    std::optional<double> liquifyPushXPixels;
    std::optional<double> liquifyPushYPixels;
    double liquifyPushX = 0.25;
    double liquifyPushY = 0;
    std::optional<double> liquifyTwirlAngleDegrees;
    double liquifyTwirlAngle = 0.5;
    std::optional<double> liquifyBulgeAmountPercent;
    double liquifyBulgeAmount = 0.5;
    std::optional<double> offsetXPixels;
    std::optional<double> offsetYPixels;
    double offsetX = 0.25;
    double offsetY = 0;
    ImageEditorOffsetUndefinedAreaMode offsetUndefinedAreaMode = ImageEditorOffsetUndefinedAreaMode::wrapAround;
    std::optional<double> waveAmplitudePercent;
    double waveAmplitude = 0.5;
    double waveFrequency = 0.25;
    std::optional<double> rippleAmountPercent;
    double rippleAmount = 0.5;
    double rippleFrequency = 0.25;
    std::optional<double> pinchAmountPercent;
    double pinchAmount = 0.5;
    std::optional<double> spherizeAmountPercent;
    double spherizeAmount = 0.5;
    std::optional<double> lensDistortionAmountPercent;
    double lensDistortion = 0.35;

    // All 54 fields, renderingScale included; NaN equals nothing.
    friend bool operator==(const ImageEditorFilterSettings&, const ImageEditorFilterSettings&) = default;
};

// Every number in its range (upper bound first, so NaN and +∞ take the upper
// bound, −∞ the lower); absent values stay absent. renderingScale is kept when
// finite, positive and at most 67,108,864, else 1. Idempotent.
ImageEditorFilterSettings normalized(const ImageEditorFilterSettings& settings);

// Stored form: fields 2 to 54 under their names; absent optionals write no
// key; renderingScale is never written or read. Reading treats null as
// missing and never clamps.
QJsonObject toJson(const ImageEditorFilterSettings& settings);
template <>
std::expected<ImageEditorFilterSettings, QString> fromJson<ImageEditorFilterSettings>(const QJsonValue& value);

} // namespace nilt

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
