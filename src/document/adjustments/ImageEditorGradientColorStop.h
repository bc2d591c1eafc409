#pragma once

#include "platform/JsonFields.h"
#include "platform/RGBAColor.h"

namespace nilt {

// One colour stop of a gradient (fill layers, shapes, layer styles).
struct ImageEditorGradientColorStop {
    double position = 0;
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    // Where between this stop and the next the colour is the even mix, as a
    // fraction of the distance; the last stop's is never used.
    double midpoint = 0.5;

    static constexpr double neutralMidpoint = 0.5;
    static constexpr double defaultAlpha = 1;
    static constexpr int maximumCount = 16;

    // The components stored as they come, unclamped.
    static ImageEditorGradientColorStop fromColor(double position, const RGBAColor& color,
                                                  double midpoint = neutralMidpoint);

    // The four stored components, unclamped.
    [[nodiscard]] RGBAColor color() const;

    // Every field clamped to 0...1; a non-finite value becomes 0 for position
    // and colour, 1 for alpha, 0.5 for the midpoint.
    [[nodiscard]] ImageEditorGradientColorStop clamped() const;
    // The red, green and blue of the clamped stop (alpha 1).
    [[nodiscard]] RGBAColor clampedRGB() const;

    // The fraction (0...1) by which `position`, between this stop and `next`,
    // mixes toward `next`: piecewise linear through 0.5 at this stop's
    // midpoint, plain linear at the neutral midpoint, 1 for coincident stops.
    [[nodiscard]] double interpolationFraction(const ImageEditorGradientColorStop& next, double position) const;

    friend bool operator==(const ImageEditorGradientColorStop&, const ImageEditorGradientColorStop&) = default;
};

// Stored form: "position", "red", "green", "blue" required; "alpha" (1) and
// "midpoint" (0.5) optional; written as stored.
QJsonObject toJson(const ImageEditorGradientColorStop& stop);
template <>
std::expected<ImageEditorGradientColorStop, QString> fromJson<ImageEditorGradientColorStop>(const QJsonValue& value);

} // namespace nilt
