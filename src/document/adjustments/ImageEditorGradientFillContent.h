#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillPreset.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "platform/JsonFields.h"
#include "platform/RGBAColor.h"

#include <optional>
#include <vector>

namespace nilt {

// The start and end colours of a gradient, alpha 1.
struct ImageEditorGradientEndpointColors {
    RGBAColor start;
    RGBAColor end;

    friend bool operator==(const ImageEditorGradientEndpointColors&,
                           const ImageEditorGradientEndpointColors&) = default;
};

// The content of a gradient fill, also a shape's gradient fill.
struct ImageEditorGradientFillContent {
    ImageEditorGradientFillPreset preset = ImageEditorGradientFillPreset::blueOrange;
    ImageEditorGradientFillStyle style = ImageEditorGradientFillStyle::linear;
    bool reverse = false;
    bool dither = false;
    double angle = 0; // degrees
    double scale = 1; // length or radius factor
    // The colours of the `custom` preset; with stops, normalisation makes
    // them mirror the first and last stop.
    double startRed = 0.12;
    double startGreen = 0.2;
    double startBlue = 0.95;
    double endRed = 1;
    double endGreen = 0.5;
    double endBlue = 0.1;
    std::optional<std::vector<ImageEditorGradientColorStop>> colorStops;

    // The position plus the 4 × 4 ordered-dither offset of pixel (x, y),
    // clamped to 0...1 (NaN gives 1). The offset is within ±0.46875/96.
    static double ditheredPosition(int x, int y, double position);

    friend bool operator==(const ImageEditorGradientFillContent&, const ImageEditorGradientFillContent&) = default;
};

// Angle clamped to -180...180 (NaN 180), scale to 0.25...4 (NaN 4). Fewer than
// two stops: no stops, and the six endpoint components clamped (NaN 1).
// Otherwise the first 16 stops, clamped and stably sorted by position, with
// the endpoint components copied from the first and last stop.
ImageEditorGradientFillContent normalized(const ImageEditorGradientFillContent& content);

// The start and end colours of the normalised content: from its stops when it
// has them, else from the preset (`foregroundBackground` takes the two given
// colours, clamped, NaN 1; `custom` the start and end fields).
ImageEditorGradientEndpointColors endpointColors(const ImageEditorGradientFillContent& content,
                                                 const RGBAColor& foreground, const RGBAColor& background);

// Stored form: every key optional (defaults of the record), written as
// stored; "colorStops" only when present.
QJsonObject toJson(const ImageEditorGradientFillContent& content);
template <>
std::expected<ImageEditorGradientFillContent, QString>
fromJson<ImageEditorGradientFillContent>(const QJsonValue& value);

} // namespace nilt
