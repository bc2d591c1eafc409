/*
 * Bounds the numbers of a gradient stop and works out how far a position between two stops mixes
 * toward the second. Fields are held and written to JSON as given, so a stop can carry values
 * outside 0...1. The range is imposed only in clamped(), which clampedRGB() and
 * interpolationFraction() call themselves, so their callers need not clamp first.
 */
#include "document/adjustments/ImageEditorGradientColorStop.h"

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

// Infinity takes the fallback, as NaN does, not the nearer bound: 1.5 gives 1, but +infinity as a
// position gives 0.
double clampedUnit(double value, double nonFinite)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : nonFinite;
}

} // namespace

ImageEditorGradientColorStop ImageEditorGradientColorStop::fromColor(double position, const RGBAColor& color,
                                                                     double midpoint)
{
    return {position, color.red, color.green, color.blue, color.alpha, midpoint};
}

RGBAColor ImageEditorGradientColorStop::color() const { return {red, green, blue, alpha}; }

ImageEditorGradientColorStop ImageEditorGradientColorStop::clamped() const
{
    return {clampedUnit(position, 0), clampedUnit(red, 0),   clampedUnit(green, 0),
            clampedUnit(blue, 0),     clampedUnit(alpha, 1), clampedUnit(midpoint, neutralMidpoint)};
}

RGBAColor ImageEditorGradientColorStop::clampedRGB() const
{
    const ImageEditorGradientColorStop c = clamped();
    return {c.red, c.green, c.blue, 1};
}

double ImageEditorGradientColorStop::interpolationFraction(const ImageEditorGradientColorStop& next,
                                                           double position) const
{
    const ImageEditorGradientColorStop left = clamped();
    const ImageEditorGradientColorStop right = next.clamped();
    const double span = right.position - left.position;
    // The negated test also catches a next stop that lies before this one, and it keeps a zero
    // span out of the division below.
    if (!(span > 1e-6))
        return 1;
    double t = (position - left.position) / span;
    t = std::isnan(t) ? 1.0 : std::clamp(t, 0.0, 1.0);
    const double m = left.midpoint;
    // With stops at 0.2 and 0.6 and midpoint 0.25, position 0.3 gives t = 0.25 and the fraction
    // 0.5; position 0.5 gives t = 0.75 and 0.5 + 0.5 × 0.5 / 0.75, about 0.83.
    if (t <= m) {
        // Keeps a midpoint of 0 from dividing 0 by 0: only t = 0 gets here then, and it returns 0.
        if (m > 1e-6)
            return 0.5 * t / m;
        return t == 0 ? 0.0 : 0.5;
    }
    if (m < 0.999999)
        return 0.5 + 0.5 * (t - m) / (1 - m);
    return t == 1 ? 1.0 : 0.5;
}

QJsonObject toJson(const ImageEditorGradientColorStop& stop)
{
    return QJsonObject{
        {QStringLiteral("position"), stop.position}, {QStringLiteral("red"), stop.red},
        {QStringLiteral("green"), stop.green},       {QStringLiteral("blue"), stop.blue},
        {QStringLiteral("alpha"), stop.alpha},       {QStringLiteral("midpoint"), stop.midpoint},
    };
}

template <>
std::expected<ImageEditorGradientColorStop, QString> fromJson<ImageEditorGradientColorStop>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorGradientColorStop stop;
    reader.required(QLatin1String("position"), stop.position);
    reader.required(QLatin1String("red"), stop.red);
    reader.required(QLatin1String("green"), stop.green);
    reader.required(QLatin1String("blue"), stop.blue);
    reader.optional(QLatin1String("alpha"), stop.alpha);
    reader.optional(QLatin1String("midpoint"), stop.midpoint);
    // Tested once after the last read, so a partly filled stop is not returned.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return stop;
}

} // namespace nilt
