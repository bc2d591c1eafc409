/*
 * Clamps the four corrections of one colour range and converts them to and from a JSON object.
 * Decoding keeps the numbers as read, so a stored 1.5 stays 1.5 until normalized turns it into 1.
 */
#include "document/adjustments/ImageEditorSelectiveColorValues.h"

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

// NaN needs its own test because it compares false with both limits and would come out of the
// clamp unchanged. The infinities need none: they end at -1 and 1.
double clampedCorrection(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, -1.0, 1.0); }

} // namespace

ImageEditorSelectiveColorValues normalized(const ImageEditorSelectiveColorValues& values)
{
    return {clampedCorrection(values.cyan), clampedCorrection(values.magenta), clampedCorrection(values.yellow),
            clampedCorrection(values.black)};
}

QJsonObject toJson(const ImageEditorSelectiveColorValues& values)
{
    return QJsonObject{
        {QStringLiteral("cyan"), values.cyan},
        {QStringLiteral("magenta"), values.magenta},
        {QStringLiteral("yellow"), values.yellow},
        {QStringLiteral("black"), values.black},
    };
}

template <>
std::expected<ImageEditorSelectiveColorValues, QString>
fromJson<ImageEditorSelectiveColorValues>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorSelectiveColorValues values;
    reader.required(QLatin1String("cyan"), values.cyan);
    reader.required(QLatin1String("magenta"), values.magenta);
    reader.required(QLatin1String("yellow"), values.yellow);
    reader.required(QLatin1String("black"), values.black);
    // One check covers the four fields above, so a partly read record is not returned.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return values;
}

} // namespace nilt
