/*
 * Brings a pattern fill's numbers into range, derives its motif colour and converts the record to
 * and from JSON. color() and toJson() both work on a normalised copy, leaving the record itself
 * untouched. Reading does not normalise, so code that uses a freshly read record's numbers
 * directly has to call normalized() first.
 */
#include "document/adjustments/ImageEditorPatternFillContent.h"

#include "document/adjustments/ImageEditorFillContentClamping.h"

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

// Non-finite gives `fallback`, otherwise clamped.
double clampedFinite(double value, double lo, double hi, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

} // namespace

ImageEditorPatternFillContent normalized(const ImageEditorPatternFillContent& content)
{
    // Starting from a copy carries over the kind, repeat mode, flips and link flag, none of which
    // has a range to enforce.
    ImageEditorPatternFillContent result = content;
    result.red = clampedOrNaN(content.red, 0, 1, 1);
    result.green = clampedOrNaN(content.green, 0, 1, 1);
    result.blue = clampedOrNaN(content.blue, 0, 1, 1);
    // The lower bound is above zero, so an opacity of 0 becomes 0.05 and the pattern stays faintly
    // visible.
    result.opacity = clampedOrNaN(content.opacity, 0.05, 1, 1);
    result.scale = clampedOrNaN(content.scale, 6, 64, 64);
    // The axis scales are bounded independently; `linksAxisScales` does not make them equal here.
    // Their fallback of 1 is neutral, as 0 is for the angle and offsets below.
    result.scaleX = clampedFinite(content.scaleX, 0.25, 4, 1);
    result.scaleY = clampedFinite(content.scaleY, 0.25, 4, 1);
    // An angle of 270 becomes 180, not the equivalent -90, so wrapping has to happen before this
    // call if it is wanted.
    result.angle = clampedFinite(content.angle, -180, 180, 0);
    result.offsetX = clampedFinite(content.offsetX, -128, 128, 0);
    result.offsetY = clampedFinite(content.offsetY, -128, 128, 0);
    return result;
}

RGBAColor ImageEditorPatternFillContent::color() const
{
    const ImageEditorPatternFillContent n = normalized(*this);
    return {n.red, n.green, n.blue, 1};
}

QJsonObject toJson(const ImageEditorPatternFillContent& content)
{
    // Normalising first means a round trip can change the record: a scale of 100 is written as 64
    // and comes back as 64.
    const ImageEditorPatternFillContent n = normalized(content);
    return QJsonObject{
        {QStringLiteral("kind"), toString(n.kind)},
        {QStringLiteral("repeatMode"), toString(n.repeatMode)},
        {QStringLiteral("red"), n.red},
        {QStringLiteral("green"), n.green},
        {QStringLiteral("blue"), n.blue},
        {QStringLiteral("opacity"), n.opacity},
        {QStringLiteral("scale"), n.scale},
        {QStringLiteral("scaleX"), n.scaleX},
        {QStringLiteral("scaleY"), n.scaleY},
        {QStringLiteral("linksAxisScales"), n.linksAxisScales},
        {QStringLiteral("angle"), n.angle},
        {QStringLiteral("flipsHorizontally"), n.flipsHorizontally},
        {QStringLiteral("flipsVertically"), n.flipsVertically},
        {QStringLiteral("offsetX"), n.offsetX},
        {QStringLiteral("offsetY"), n.offsetY},
    };
}

template <>
std::expected<ImageEditorPatternFillContent, QString> fromJson<ImageEditorPatternFillContent>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorPatternFillContent content;
    // The required and optional reads are interleaved. An object with just the six required keys
    // is accepted and keeps the defaults for the rest, such as `tile`, axis scales of 1 and no
    // flips.
    reader.required(QLatin1String("kind"), content.kind);
    reader.optional(QLatin1String("repeatMode"), content.repeatMode);
    reader.required(QLatin1String("red"), content.red);
    reader.required(QLatin1String("green"), content.green);
    reader.required(QLatin1String("blue"), content.blue);
    reader.required(QLatin1String("opacity"), content.opacity);
    reader.required(QLatin1String("scale"), content.scale);
    reader.optional(QLatin1String("scaleX"), content.scaleX);
    reader.optional(QLatin1String("scaleY"), content.scaleY);
    reader.optional(QLatin1String("linksAxisScales"), content.linksAxisScales);
    reader.optional(QLatin1String("angle"), content.angle);
    reader.optional(QLatin1String("flipsHorizontally"), content.flipsHorizontally);
    reader.optional(QLatin1String("flipsVertically"), content.flipsVertically);
    reader.optional(QLatin1String("offsetX"), content.offsetX);
    reader.optional(QLatin1String("offsetY"), content.offsetY);
    // One failed field rejects the whole record; values already read into `content` are dropped.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return content;
}

} // namespace nilt
