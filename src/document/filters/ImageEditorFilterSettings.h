#pragma once

#include "document/filters/ImageEditorAddNoiseDistribution.h"
#include "document/filters/ImageEditorOffsetUndefinedAreaMode.h"
#include "platform/JsonFields.h"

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
// missing and never clamps. These three are written from the fields' table
// (ImageEditorFilterSettingFields).
QJsonObject toJson(const ImageEditorFilterSettings& settings);
template <>
std::expected<ImageEditorFilterSettings, QString> fromJson<ImageEditorFilterSettings>(const QJsonValue& value);

} // namespace nilt
