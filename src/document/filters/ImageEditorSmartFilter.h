#pragma once

#include "document/ImageEditorSelectionMask.h"
#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "platform/JsonFields.h"

#include <QUuid>

#include <optional>

namespace nilt {

// A filter kept on a layer and run again at every render.
// `make` and decoding keep opacity and mask density in 0...1, the feather in
// 0...80 and the blend mode other than passThrough; plain field writes do
// not. Intensity and pixelSamplingScale are never clamped in the record.
struct ImageEditorSmartFilter {
    QUuid id;
    ImageEditorFilter kind = ImageEditorFilter::gaussianBlur;
    double intensity = 0;
    ImageEditorFilterSettings settings;
    bool isEnabled = true;
    double opacity = 1;
    ImageEditorBlendMode blendMode = ImageEditorBlendMode::normal;
    bool appliesToBackdrop = false;
    std::optional<ImageEditorSelectionMask> mask;
    bool isMaskEnabled = true;
    double maskDensity = 1;
    double maskFeather = 0; // pixels
    bool isMaskInverted = false;
    // Multiplies the pixel-valued parameters and the mask feather when the
    // filter runs on the layer's own pixels; absent counts as 1.
    std::optional<double> pixelSamplingScale;

    static constexpr double maximumMaskFeather = 80;

    // The initialiser: clamps opacity (NaN 1), mask density and feather
    // (non-finite: 1 and 0) and turns passThrough into normal.
    static ImageEditorSmartFilter
    make(const QUuid& id, ImageEditorFilter kind, double intensity, const ImageEditorFilterSettings& settings,
         bool isEnabled = true, double opacity = 1, ImageEditorBlendMode blendMode = ImageEditorBlendMode::normal,
         bool appliesToBackdrop = false, std::optional<ImageEditorSelectionMask> mask = std::nullopt,
         bool isMaskEnabled = true, double maskDensity = 1, double maskFeather = 0, bool isMaskInverted = false);

    // Intensity and opacity clamped to 0...1, upper bound first (NaN gives 1).
    [[nodiscard]] double clampedIntensity() const;
    [[nodiscard]] double clampedOpacity() const;
    [[nodiscard]] ImageEditorBlendMode effectiveBlendMode() const;
    [[nodiscard]] double clampedMaskDensity() const;
    [[nodiscard]] double clampedMaskFeather() const;
    // Normalised settings at document scale (renderingScale 1).
    [[nodiscard]] ImageEditorFilterSettings resolvedSettings() const;
    // Normalised settings for a run on the layer's own pixels: renderingScale
    // is the sampling scale of pixelSamplingScale (1 for backdrop filters).
    [[nodiscard]] ImageEditorFilterSettings renderingSettings() const;

    friend bool operator==(const ImageEditorSmartFilter&, const ImageEditorSmartFilter&) = default;
};

// Stored form, keys in writing order: id, kind, intensity, settings,
// isEnabled, opacity, blendMode (passThrough written as normal),
// appliesToBackdrop, pixelSamplingScale and mask (only when present),
// isMaskEnabled, maskDensity and maskFeather (clamped), isMaskInverted.
QJsonObject toJson(const ImageEditorSmartFilter& filter);
// "kind" and "intensity" are required; a missing id is a new one; opacity,
// density, feather and passThrough are repaired as by `make`.
template <>
std::expected<ImageEditorSmartFilter, QString> fromJson<ImageEditorSmartFilter>(const QJsonValue& value);

} // namespace nilt
